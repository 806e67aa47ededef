// What the whole program shares, whichever part it is in: its instance, its
// main window and list as handles, the screen's density and the scaling
// every on-screen size goes through, the main window's place, and opening
// and laying out its dialogs. Every part of the program stands on it; the
// main window itself (its procedure, menus and commands) is the shell's,
// with its own header, shell/tolvane.h. tolvane.rc includes this header for
// the numbers of the program's own resources.
#pragma once

#include <windows.h>

// The main window's title, also the caption of the program's message boxes.
#define MAIN_WINDOW_TITLE TEXT("Tolvane")

// Resources.
#define IDI_PROGRAM 128             // the program's icon, also the tray icon
#define IDR_HIRES_AWARE 133         // "CEUX": the program scales its own sizes
#define IDR_OK_MENUBAR 102          // dialogs that close with one key
#define IDR_OK_CANCEL_MENUBAR 105   // the settings sheet

extern HINSTANCE AppInstance;
extern LONG DpiX;
extern LONG DpiY;
// The owner of the program's dialogs, and the list its views fill.
extern HWND MainWindow;
extern HWND MainList;

int ScaleByDpi(int value, int dpi);
void CaptureScreenDpi(void);

// Height at 96 dpi of the navigation bar above the main window and of the
// menu bar below it; the main window fills the screen between them.
#define SHELL_BAR_HEIGHT 26

// The main window's place on the screen: its whole width, between the
// navigation bar above and the menu bar below.
void GetMainWindowRect(RECT* rect);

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

// Dialog relayout between a portrait and a landscape template.
struct DialogItemRecord;
int LandscapeScreen(void);
int RelayoutDialog(HINSTANCE instance, HWND dialog, int templateId);
void ApplyItemContent(HINSTANCE instance, HWND dialog, const struct DialogItemRecord* item);
