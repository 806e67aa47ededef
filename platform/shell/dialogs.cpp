// Full-screen dialogs, the Done button, and the activation and setting-change
// helpers a Pocket PC window calls from its WM_ACTIVATE and WM_SETTINGCHANGE.
//
// The device has no input panel (SIP), so the SIP halves of these functions
// have nothing to raise or lower: SHIDIF_SIPDOWN, the fSipUp bits and
// SHA_INPUTDIALOG are accepted and change nothing on the screen.
#include <algorithm>

#include "base/record_sizes.h"
#include "gdi/gdi.h"
#include "shell/shell_state.h"
#include "aygshell.h"

namespace dev::shell {
namespace {

bool IsChildWindow(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

// The top-level window a window belongs to.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd && IsChildWindow(hwnd)) {
    HWND parent = GetParent(hwnd);
    if (!parent) break;
    hwnd = parent;
  }
  return hwnd;
}

void SetDoneStyle(HWND hwnd, bool on) {
  LONG_PTR ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
  LONG_PTR want = on ? (ex | static_cast<LONG_PTR>(WS_EX_CAPTIONOKBTN)) : (ex & ~static_cast<LONG_PTR>(WS_EX_CAPTIONOKBTN));
  if (want != ex) SetWindowLongW(hwnd, GWL_EXSTYLE, want);
}

}  // namespace

RECT FullScreenRect(DWORD flags) {
  int w = gdi::ScreenWidth(), h = gdi::ScreenHeight(), bar = BarHeight();
  int bottom = (flags & SHIDIF_FULLSCREENNOMENUBAR) ? h : h - bar;
  return RECT{0, bar, w, bottom};
}

}  // namespace dev::shell

using namespace dev::shell;

static_assert(sizeof(SHACTIVATEINFO) == (sizeof(void*) == 8 ? 24 : SHACTIVATEINFO_SIZE), "the layouts the size check accepts");

// Sizes a dialog to the screen between the navigation bar and the menu bar
// (SHIDIF_SIZEDLG and SHIDIF_SIZEDLGFULLSCREEN; with SHIDIF_FULLSCREENNOMENUBAR
// down to the bottom edge) without a caption of its own, gives it the Done
// button, and puts an empty menu bar on it (SHIDIF_EMPTYMENU). A child dialog (a property sheet's page) is
// sized by its sheet; the Done button then goes to the sheet's window. The
// shell keeps full-screen dialogs sized when the screen turns.
BOOL SHInitDialog(PSHINITDLGINFO pshidi) {
  if (!pshidi || !IsWindow(pshidi->hDlg)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!(pshidi->dwMask & SHIDIM_FLAGS)) return TRUE;
  HWND dlg = pshidi->hDlg;
  DWORD flags = pshidi->dwFlags;
  ShellState& s = State();
  bool child = IsChildWindow(dlg);
  if (flags & SHIDIF_DONEBUTTON) SetDoneStyle(TopLevelOf(dlg), true);
  if (!child && (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR))) {
    auto known = std::find_if(s.dialogs.begin(), s.dialogs.end(),
                              [dlg](const FullScreenDialog& d) { return d.dialog == dlg; });
    if (known == s.dialogs.end()) {
      s.dialogs.push_back({dlg, flags});
    } else {
      known->flags = flags;
    }
    // The navigation bar carries a full-screen dialog's title: the dialog
    // draws no caption (nor the border that comes with it) of its own.
    LONG_PTR style = GetWindowLongW(dlg, GWL_STYLE);
    if (style & WS_CAPTION) SetWindowLongW(dlg, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
    RECT r = FullScreenRect(flags);
    SetWindowPos(dlg, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  if ((flags & SHIDIF_EMPTYMENU) && !child) {
    SHMENUBARINFO mbi{};
    mbi.cbSize = sizeof(mbi);
    mbi.hwndParent = dlg;
    mbi.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&mbi);
  }
  UpdateBars();
  return TRUE;
}

// SHDB_SHOW and SHDB_HIDE add and remove WS_EX_CAPTIONOKBTN, which makes the
// navigation bar show "ok" while the window is in front; SHDB_SHOWCANCEL makes
// its close button send IDCANCEL instead.
BOOL SHDoneButton(HWND hwndRequester, DWORD dwState) {
  if (!IsWindow(hwndRequester)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ShellState& s = State();
  std::erase(s.cancelButtons, hwndRequester);
  switch (dwState) {
    case SHDB_SHOW:
      SetDoneStyle(hwndRequester, true);
      break;
    case SHDB_HIDE:
      SetDoneStyle(hwndRequester, false);
      break;
    case SHDB_SHOWCANCEL:
      SetDoneStyle(hwndRequester, false);
      s.cancelButtons.push_back(hwndRequester);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  UpdateBars();
  return TRUE;
}

// Keeps the activation record: on deactivation the window that had the focus
// (a descendant of hwnd) and the SIP state; on activation the focus goes back
// to that window and the SIP to its state (always down here).
BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* psai, DWORD) {
  if (!psai || !SizeNames<SHACTIVATEINFO>(psai->cbSize, SHACTIVATEINFO_SIZE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    psai->hwndLastFocus = (focus && (focus == hwnd || IsChild(hwnd, focus))) ? focus : nullptr;
    psai->fSipOnDeactivation = psai->fSipUp;
    psai->fActive = 0;
  } else {
    psai->fActive = 1;
    psai->fSipUp = 0;
    HWND last = psai->hwndLastFocus;
    if (last && IsWindow(last) && (last == hwnd || IsChild(hwnd, last))) SetFocus(last);
  }
  UpdateBars();
  return TRUE;
}

// Re-sizes the window for the input panel when the SIP moved (SPI_SETSIPINFO):
// from below the navigation bar to above the menu bar, the panel being down.
// Other setting changes (SETTINGCHANGE_RESET after the screen turned) are left
// to the window itself.
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* psai) {
  if (!psai || !SizeNames<SHACTIVATEINFO>(psai->cbSize, SHACTIVATEINFO_SIZE) || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (wParam == SPI_SETSIPINFO && psai->fActive) {
    RECT work = FullScreenRect(0);
    RECT now;
    GetWindowRect(hwnd, &now);
    SetWindowPos(hwnd, nullptr, now.left, work.top, now.right - now.left, work.bottom - work.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}
