// The program's process-wide handles, the screen's density and the scaling
// every on-screen size goes through, and the main window's place.
#include "program/program.h"

HINSTANCE AppInstance;
LONG DpiX;
LONG DpiY;
HWND MainWindow;
HWND MainList;

int ScaleByDpi(int value, int dpi) { return (value * dpi + 48) / 96; }

void CaptureScreenDpi(void) {
  if (DpiX != 0) return;
  HDC screen = GetDC(NULL);
  DpiX = GetDeviceCaps(screen, LOGPIXELSX);
  DpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
}

void GetMainWindowRect(RECT* rect) {
  int bar = ScaleByDpi(SHELL_BAR_HEIGHT, DpiY);
  rect->left = 0;
  rect->top = bar;
  rect->right = GetSystemMetrics(SM_CXSCREEN);
  rect->bottom = GetSystemMetrics(SM_CYSCREEN) - bar;
}
