// A stand-in for the program, linked only while the build has no WinMain of
// its own (the symbol is weak, and this file is pulled from the device
// library only when nothing else defines it): a plain main window that closes
// on WM_CLOSE, so the launcher can be run end to end.
#include "windows.h"

namespace {

LRESULT CALLBACK StandInProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      const char16_t text[] = u"Tolvane is not linked into this build.";
      DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

__attribute__((weak)) int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = StandInProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = u"TLVWC";
  if (!RegisterClassW(&wc)) return 1;
  HDC screen = GetDC(nullptr);
  int top = (26 * GetDeviceCaps(screen, LOGPIXELSY) + 48) / 96;
  ReleaseDC(nullptr, screen);
  HWND hwnd = CreateWindowExW(0, u"TLVWC", u"Tolvane", WS_VISIBLE, 0, top, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN) - 2 * top, nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
