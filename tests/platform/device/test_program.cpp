/*
 * Runs a small window program whose reaction to closing is picked by its command line. TestMain
 * stores that text before it creates a window, builds the main window and its list, then pumps
 * messages until a quit arrives. The window procedure reads the stored mode on WM_CLOSE, and the
 * code it posts travels in the quit message to become TestMain's return value.
 */
#include "test_program.h"

#include <string>

#include "commctrl.h"
#include "windows.h"

namespace dev {

namespace {

std::u16string g_mode;
// TestMain does not reset this, so the count carries on over later starts in the same process.
int g_ticks = 0;

LRESULT CALLBACK TestWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      if (g_mode == u"ask") {
        if (MessageBoxW(hwnd, u"Выйти?", u"Tolvane", MB_YESNO | MB_ICONQUESTION) == IDYES) PostQuitMessage(7);
      } else if (g_mode == u"code4") {
        PostQuitMessage(4);
      } else if (g_mode == u"hang") {
        // SendMessageW returns only once the receiver has handled the message, so a hung receiver
        // keeps this handler from finishing.
        SendMessageW(FindWindowW(nullptr, u"Hung"), WM_HIBERNATE, 0, 0);
      } else if (g_mode == u"saves") {
        HKEY key = nullptr;
        DWORD closed = 1;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Probe", 0, nullptr, 0, 0, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
          RegSetValueExW(key, u"Closed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&closed), sizeof closed);
          RegCloseKey(key);
        }
        PostQuitMessage(0);
      } else {
        PostQuitMessage(0);
      }
      // WM_CLOSE never reaches DefWindowProcW, which would destroy the window; answering No
      // therefore leaves it open.
      return 0;
    case WM_TIMER:
      ++g_ticks;
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

// Inserting creates the row with its first column; the second column's text can only be set once
// the row exists.
void AddRow(HWND list, int index, const char16_t* name, const char16_t* memory) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(name);
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  item.iSubItem = 1;
  item.pszText = const_cast<LPWSTR>(memory);
  SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

int TestProgramTicks() { return g_ticks; }

int TestMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
  g_mode = commandLine;
  WNDCLASSW wc{};
  wc.lpfnWndProc = TestWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"ProbeWC";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, u"ProbeWC", u"Tolvane", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, instance,
                              nullptr);
  // For a child window the menu argument carries the control ID, and 17 must match the one in
  // kTestProgram.
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 240, 268, hwnd,
                              reinterpret_cast<HMENU>(17), instance, nullptr);
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.cx = 190;
  col.pszText = const_cast<LPWSTR>(u"Процессы/Окна");
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  col.cx = 48;
  col.pszText = const_cast<LPWSTR>(u"Память");
  SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col));
  AddRow(list, 0, u"calc.exe", u"12K");
  AddRow(list, 1, u"gwes.exe", u"1.2M");
  // One tick per 1000 ms: advancing 3500 ms gives three.
  if (g_mode == u"timer") SetTimer(hwnd, 1, 1000, nullptr);
  ShowWindow(hwnd, show);
  UpdateWindow(hwnd);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return static_cast<int>(m.wParam);
}

}  // namespace dev
