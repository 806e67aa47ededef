// The application shell: start-up, the main window and its list, exit, the
// tray icon, the menus and their commands, and the screen scaling every
// on-screen size goes through. tolvane.rc includes this header for the
// numbers of the shell's resources and commands.
#pragma once

#include <windows.h>
#include <aygshell.h>

#define MAIN_WINDOW_CLASS TEXT("TLVWC")
#define MAIN_WINDOW_TITLE TEXT("Tolvane")
#define MAIN_LIST_ID 91
#define REFRESH_TIMER_ID 10000
#define TRAY_ICON_ID 101
#define TRAY_CALLBACK_MESSAGE 1125

// Height at 96 dpi of the navigation bar above the main window and of the
// menu bar below it; the main window fills the screen between them.
#define SHELL_BAR_HEIGHT 26

// Resources.
#define IDI_PROGRAM 128             // the program's icon, also the tray icon
#define IDR_HIRES_AWARE 133         // "CEUX": the program scales its own sizes
#define IDR_MAIN_MENUBAR 101        // the soft keys of the main window
#define IDR_OK_MENUBAR 102          // dialogs that close with one key
#define IDR_OK_CANCEL_MENUBAR 105   // the settings sheet
#define IDR_LIST_POPUPS 112         // tap-and-hold on the main list: 0 processes, 1 windows

// Commands of the menus.
#define IDM_TERMINATE 40001
#define IDM_SETTINGS 40002
#define IDM_REFRESH 40010
#define IDM_COMPACT_SELECTED 40011
#define IDM_COMPACT_ALL 40012
#define IDM_ABOUT 40015
#define IDM_EXIT 40016
#define IDM_INFORMATION 40019
// The priority commands do not follow the levels: see PriorityCommands.
#define IDM_PRIORITY_VERY_HIGH 40066       // level 1
#define IDM_PRIORITY_ABOVE_NORMAL 40067    // level 2
#define IDM_PRIORITY_REALTIME 40068        // level 0
#define IDM_PRIORITY_NORMAL 40069          // level 3
#define IDM_PRIORITY_BELOW_NORMAL 40070    // level 4
#define IDM_PRIORITY_LOW 40071             // level 5
#define IDM_PRIORITY_VERY_LOW 40072        // level 6
#define IDM_PRIORITY_EXTREMELY_LOW 40073   // level 7
#define IDM_HELP 40085
#define IDM_VIEW_WINDOWS 40090
#define IDM_VIEW_PROCESSES 40091
#define IDM_SEND_MESSAGE 40095
#define IDM_GO_TO_PROCESS 40097
#define IDM_SHOW_LINES 40115
#define IDM_BIG_ITEMS 40116
#define IDM_STD_VIEW 40117
// Themes 1 to 7 are contiguous; 8 to 10 are not.
#define IDM_THEME1 40118
#define IDM_THEME2 40119
#define IDM_THEME3 40120
#define IDM_THEME4 40121
#define IDM_THEME5 40122
#define IDM_THEME6 40123
#define IDM_THEME7 40124
#define IDM_SHOW_ICONS 40130
#define IDM_GRADIENT_DOUBLE 40132
#define IDM_GRADIENT_TRIPLE 40133
#define IDM_BOLD_SELECTION 40134
#define IDM_THEME_CUSTOM 40137
#define IDM_THEME8 40139
#define IDM_THEME9 40141
#define IDM_THEME10 40143

extern HINSTANCE AppInstance;
extern LONG DpiX;
extern LONG DpiY;
extern HWND MainWindow;
extern HWND MainList;
extern UINT_PTR RefreshTimerId;
extern SHACTIVATEINFO MainActivateInfo;

int ScaleByDpi(int value, int dpi);
void CaptureScreenDpi(void);
void ShowTrayIcon(void);
void HideTrayIcon(void);
void RequestExit(void);
void RelayoutMainWindow(void);
void CreateMainList(HWND parent);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HWND CreateMenuBar(HINSTANCE instance, int menuId, HWND parent, DWORD flags);
// Runs the dialog template `id` of the program's resources modally; the
// dialog's result, or -1 when the template cannot be had.
INT_PTR ShowProgramDialog(int id, HWND owner, DLGPROC proc, LPARAM param);

// A dialog that does not fill the screen: the shell re-sizes only full-screen
// windows when the screen turns, so on WM_SETTINGCHANGE the dialog centres
// itself again between the navigation bar and the menu bar's band, where its
// buttons stay within reach.
void CentreDialogInWorkArea(HWND dialog);

// SHInitDialog with the SHIDIF_* flags, and the menu bar with the one key "ОК".
void InitFullScreenDialog(HWND dialog, DWORD flags);

// The priority commands in level order: entry k sets level k.
#define PRIORITY_COMMAND_COUNT 8
extern const UINT PriorityCommands[PRIORITY_COMMAND_COUNT];

// The theme commands in Theme order: entry 0 is the custom theme
// ("Настроить"), entry n sets built-in theme n.
#define THEME_COMMAND_COUNT 11
extern const UINT ThemeCommands[THEME_COMMAND_COUNT];

// The owner-draw records of the view items 40090 (windows, entry 0) and
// 40091 (processes, entry 1); the menus keep pointers to them.
#define VIEW_MENU_ITEM_COUNT 2
extern struct ViewMenuItem ViewMenuItemData[VIEW_MENU_ITEM_COUNT];

// Clears the check of every listed command, then checks `checked` unless it
// is -1.
void CheckMenuGroup(HMENU menu, const UINT* commands, int count, int checked);
// Enables (non-zero) or grays every listed command.
void EnableMenuGroup(HMENU menu, const UINT* commands, int count, int enable);
// Brings a pop-up that is about to open up to date: the view items, the
// checks and radio marks, and what the selection, the view and the plain
// style allow. Always 1.
int UpdateOptionsMenu(HMENU menu);

// The command that sets a level, and back. 0 / -1 for a value that is not a
// level / not such a command.
UINT PriorityLevelCommand(int level);
int PriorityCommandLevel(UINT command);

// Dialog relayout between a portrait and a landscape template.
struct DialogItemRecord;
int LandscapeScreen(void);
int RelayoutDialog(HINSTANCE instance, HWND dialog, int templateId);
void ApplyItemContent(HINSTANCE instance, HWND dialog, const struct DialogItemRecord* item);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
