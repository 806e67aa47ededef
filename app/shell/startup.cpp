// The program's entry: scaling, the optional kernel entry points, settings
// and drawing resources, then the "-free" road, the single-instance road or
// the main window and its message loop.
#include "cleanup/cleanup.h"
#include "system/entrypoints.h"
#include "system/system.h"
#include "look/look.h"
#include "settings/settings.h"
#include "program/program.h"
#include "shell/tolvane.h"

#include <shellapi.h>
#include <string.h>

UINT_PTR RefreshTimerId;
SHACTIVATEINFO MainActivateInfo;

// Exit code when the main window class cannot be registered: the program
// has no window, so it ends right after telling the user.
#define EXIT_CLASS_NOT_REGISTERED 2

void ShowTrayIcon(void) {
  NOTIFYICONDATA data;
  memset(&data, 0, sizeof(data));
  data.cbSize = sizeof(data);
  data.hWnd = MainWindow;
  data.uID = TRAY_ICON_ID;
  data.uFlags = NIF_MESSAGE | NIF_ICON;
  data.uCallbackMessage = TRAY_CALLBACK_MESSAGE;
  data.hIcon = LoadIconW(AppInstance, MAKEINTRESOURCE(IDI_PROGRAM));
  Shell_NotifyIcon(NIM_ADD, &data);
}

void HideTrayIcon(void) {
  NOTIFYICONDATA data;
  memset(&data, 0, sizeof(data));
  data.cbSize = sizeof(data);
  data.hWnd = MainWindow;
  data.uID = TRAY_ICON_ID;
  Shell_NotifyIcon(NIM_DELETE, &data);
}

void RequestExit(void) {
  if (Settings.WarningOnClose && Settings.MinimizeToTray &&
      MessageBoxW(MainWindow, TEXT("Свернуть в трей?"), MAIN_WINDOW_TITLE, MB_ICONQUESTION | MB_YESNO) == IDYES) {
    ShowWindow(MainWindow, SW_MINIMIZE);
    return;
  }
  SaveSettings();
  if (Settings.MinimizeToTray) HideTrayIcon();
  PostQuitMessage(0);
}

static int IsFreeCommand(const WCHAR* commandLine) {
  return commandLine && wcscmp(commandLine, TEXT("-free")) == 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
  (void)previous;
  AppInstance = instance;
  CaptureScreenDpi();
  LoadOptionalEntryPoints();
  LoadSettings();
  CreateGdiResources();

  if (IsFreeCommand(commandLine)) {
    FreeMemory(NULL);
    return 1;
  }

  WNDCLASSW windowClass;
  memset(&windowClass, 0, sizeof(windowClass));
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  windowClass.lpszClassName = MAIN_WINDOW_CLASS;
  if (!RegisterClassW(&windowClass)) {
    MessageBoxW(NULL, TEXT("Ошибка при регистрации класса главного окна"), MAIN_WINDOW_TITLE,
                MB_TOPMOST | MB_ICONERROR);
    return EXIT_CLASS_NOT_REGISTERED;
  }

  HWND running = FindWindowW(MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE);
  if (running) {
    SetForegroundWindow((HWND)((UINT_PTR)running | 1));
    return 0;
  }

  RECT place;
  GetMainWindowRect(&place);
  MainWindow = CreateWindowExW(0, MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE, WS_VISIBLE, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, NULL, NULL, instance, NULL);
  ShowWindow(MainWindow, showCommand);
  UpdateWindow(MainWindow);

  SetProcessPriorityLevel(GetCurrentProcessId(), Settings.MainPriority);
  if (Settings.MinimizeToTray) ShowTrayIcon();

  MSG message;
  while (GetMessageW(&message, NULL, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return (int)message.wParam;
}
