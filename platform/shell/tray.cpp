// Notification icons: Shell_NotifyIcon keeps a list of (window, ID) icons
// that the navigation bar draws left of its title button. A tap on an icon
// posts the icon's callback message to its window, wParam the icon's ID and
// lParam WM_LBUTTONDOWN, then the same with WM_LBUTTONUP.
//
// The shell keeps a copy of the icon (the program may destroy its own after
// the call). An icon stays when its window goes away, as on the platform,
// until a tap finds its window gone.
#include <algorithm>

#include "base/record_sizes.h"
#include "shell/shell_state.h"
#include "shellapi.h"

namespace dev::shell {
namespace {

std::vector<TrayIcon>::iterator Find(HWND hwnd, UINT id) {
  std::vector<TrayIcon>& tray = State().tray;
  return std::find_if(tray.begin(), tray.end(),
                      [&](const TrayIcon& t) { return t.window == hwnd && t.id == id; });
}

void Apply(TrayIcon* t, const NOTIFYICONDATA& d) {
  if (d.uFlags & NIF_MESSAGE) t->callbackMessage = d.uCallbackMessage;
  if (d.uFlags & NIF_ICON) {
    if (t->icon) DestroyIcon(t->icon);
    t->icon = d.hIcon ? CopyIcon(d.hIcon) : nullptr;
  }
  if (d.uFlags & NIF_TIP) {
    t->tip.clear();
    for (size_t i = 0; i < 64 && d.szTip[i]; ++i) t->tip += d.szTip[i];
  }
  t->flags |= d.uFlags & (NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

}  // namespace

void TapTrayIcon(size_t index) {
  std::vector<TrayIcon>& tray = State().tray;
  if (index >= tray.size()) return;
  TrayIcon& t = tray[index];
  if (!IsWindow(t.window)) {
    if (t.icon) DestroyIcon(t.icon);
    tray.erase(tray.begin() + static_cast<std::ptrdiff_t>(index));
    UpdateBars();
    return;
  }
  if (t.flags & NIF_MESSAGE) PostMessageW(t.window, t.callbackMessage, t.id, WM_LBUTTONUP);
}

}  // namespace dev::shell

using namespace dev::shell;

static_assert(sizeof(NOTIFYICONDATA) == (sizeof(void*) == 8 ? 168 : NOTIFYICONDATA_SIZE), "the layouts the size check accepts");

// cbSize must name the record: 152 (the platform's size) or the host's sizeof.
BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData) {
  if (!lpData || !SizeNames<NOTIFYICONDATA>(lpData->cbSize, NOTIFYICONDATA_SIZE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const NOTIFYICONDATA& d = *lpData;
  ShellState& s = State();
  auto it = Find(d.hWnd, d.uID);
  switch (dwMessage) {
    case NIM_ADD: {
      if (it != s.tray.end() || !IsWindow(d.hWnd)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      TrayIcon t;
      t.window = d.hWnd;
      t.id = d.uID;
      Apply(&t, d);
      s.tray.push_back(t);
      break;
    }
    case NIM_MODIFY:
      if (it == s.tray.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      Apply(&*it, d);
      break;
    case NIM_DELETE:
      if (it == s.tray.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      if (it->icon) DestroyIcon(it->icon);
      s.tray.erase(it);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  UpdateBars();
  return TRUE;
}
