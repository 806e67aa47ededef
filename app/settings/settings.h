// The program's persisted options: one process-wide record whose fields are
// named after their registry values under HKEY_CURRENT_USER
// "\SOFTWARE\Kelvarin\Tolvane", read once at start and written back at exit
// and after every memory cleanup.
#pragma once

#include <windows.h>

// Index of each colour in Settings.Colors (the order themes and the colour
// picker use).
enum {
  COLOR_INDEX_BK1 = 0,
  COLOR_INDEX_BK2 = 1,
  COLOR_INDEX_LINE = 2,
  COLOR_INDEX_TEXT_NORMAL = 3,
  COLOR_INDEX_TEXT_SELECT = 4,
  COLOR_INDEX_SELECT1 = 5,
  COLOR_INDEX_SELECT2 = 6,
  SETTINGS_COLOR_COUNT = 7
};

// Values of ViewData and DefaultView: the two views of the main list.
#define VIEW_PROCESSES 0
#define VIEW_WINDOWS 1

typedef struct SettingsRecord {
  LONG ViewData;
  LONG DefaultView;
  DWORD SaveViewOnClose;
  DWORD ShowIcon;
  DWORD RefreshOnActivate;
  DWORD RefreshOnTime;
  DWORD RefreshTime;
  DWORD CloseRunningProgram;
  LONG MainPriority;
  DWORD ShowMemStatus;
  DWORD SoundPlay;
  DWORD UseStdView;
  LONG GradientType;
  DWORD BoldFontOnSelect;
  DWORD WarningOnChangePriority;
  DWORD ShowDesktop;
  DWORD MinimizeToTray;
  DWORD WarningOnClose;
  DWORD BigItemsProcess;
  DWORD BigItemsWindows;
  DWORD ShowLines;
  LONG Theme;
  DWORD ShowChar;
  union {
    struct {
      COLORREF BkColor1, BkColor2, LineColor, TextNormalColor, TextSelectColor, SelectColor1, SelectColor2;
    };
    COLORREF Colors[SETTINGS_COLOR_COUNT];
  };
} SettingsRecord;

// Every field is 0 until LoadSettings runs.
extern SettingsRecord Settings;

// Layout version written as "SettingsVersion" by every save.
#define SETTINGS_VERSION 1

// Fills Settings from the registry, deleting a key of another layout version
// first; a value that cannot be read gives its field the default. 1 when the
// key was opened or created, 0 (no field touched) when it cannot be created.
int LoadSettings(void);

// Writes every field (and "SettingsVersion") back. 1 when the key was opened
// or created, 0 when nothing could be written.
int SaveSettings(void);

// -1: the key cannot be opened for reading; 1: "SettingsVersion" reads as
// `expected`; 0: it is missing, unreadable or different.
int CheckSettingsVersion(int expected);

// What a change of the options asks of the main window once they are
// stored. The main window applies the changes it is handed in this order:
// the timed refresh started again as RefreshOnTime and RefreshTime say, the
// tray icon shown or hidden as MinimizeToTray says, the list's background set
// from the look (UseStdView, BkColor2), and then the list's rows rebuilt
// (SETTINGS_CHANGED_ROWS) or else, after a change of colours or of the look,
// painted again.
#define SETTINGS_CHANGED_TIMER 0x01
#define SETTINGS_CHANGED_TRAY 0x02
#define SETTINGS_CHANGED_COLOURS 0x04
#define SETTINGS_CHANGED_LOOK 0x08
#define SETTINGS_CHANGED_ROWS 0x10

// The main window registers its handler of changes as it is created; before
// that, nothing shows the options and a change asks nothing.
typedef void (*SettingsChangeHandler)(UINT changes);
void SetSettingsChangeHandler(SettingsChangeHandler handler);
// Called by whatever stored options (a settings page, a theme), at the
// moment their effect is due.
void SettingsChanged(UINT changes);

// The pages of the settings sheet, in their order.
#define SETTINGS_PAGE_GENERAL 0
#define SETTINGS_PAGE_VIEW 1

// Opens the settings sheet modally over the main window with `firstPage` in
// front; returns when it closes.
void ShowSettingsSheet(int firstPage);
