// Start-up, the main window and its list, exit, the tray icon, and the
// screen scaling every on-screen size goes through.
#pragma once

#include <windows.h>
#include <aygshell.h>

#define MAIN_LIST_ID 91
#define REFRESH_TIMER_ID 10000
#define TRAY_ICON_ID 101
#define TRAY_CALLBACK_MESSAGE 1125
#define MAIN_WINDOW_CLASS TEXT("TLVWC")
#define MAIN_WINDOW_TITLE TEXT("Tolvane")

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

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
