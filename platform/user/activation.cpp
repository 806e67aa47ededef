// The foreground (active) window, the keyboard focus and the pointer capture.
//
// Activation sends WM_ACTIVATE to the window losing it (WA_INACTIVE, lParam
// the new window) and then to the window gaining it (WA_ACTIVE, or
// WA_CLICKACTIVE when a tap activated it; lParam the old window). The high
// word of wParam is the receiver's minimised flag. Focus moves with
// WM_KILLFOCUS to the old focus window, then WM_SETFOCUS to the new one.
#include <algorithm>

#include "base/core.h"
#include "user/user.h"
#include "user/wm.h"
#include "windows.h"

namespace dev::user {

bool CanActivate(const Window* w) {
  if (!w || !IsTopLevel(w) || w->destroying) return false;
  if (!(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return false;
  return !(w->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
}

void SetFocusTo(Window* w) {
  State& s = S();
  Window* old = W(s.focus);
  if (old == w) return;
  s.focus = w ? w->self : 0;
  if (w) NoteDialogFocus(w);
  if (old && !old->simulated) Call(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(H(w)), 0);
  if (w && s.focus == w->self && !w->simulated) Call(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(H(old)), 0);
  Wake();
}

void Activate(Window* top, WORD how, bool bringToTop) {
  State& s = S();
  if (!top) return;
  auto keep = Keep(top);
  if (bringToTop) BringToTop(top, true);
  if (s.foreground == top->self) return;
  Window* old = W(s.foreground);
  auto keepOld = Keep(old);
  s.foreground = top->self;
  if (old) Call(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0), reinterpret_cast<LPARAM>(H(top)));
  if (s.foreground != top->self || !W(top->self)) return;
  Call(top, WM_ACTIVATE, MAKEWPARAM(how, top->minimized ? 1 : 0), reinterpret_cast<LPARAM>(H(old)));
  Window* f = W(s.focus);
  if (f && s.foreground == top->self && !IsAncestor(top, f)) SetFocusTo(nullptr);
  Wake();
}

void ActivateNext(const Window* leaving) {
  State& s = S();
  Window* next = nullptr;
  if (leaving && leaving->owner) {
    Window* owner = W(leaving->owner);
    if (CanActivate(owner) && !owner->minimized) next = owner;
  }
  for (size_t i = 0; !next && i < s.topLevel.size(); ++i) {
    Window* w = W(s.topLevel[i]);
    if (w && w != leaving && CanActivate(w) && !w->minimized) next = w;
  }
  if (next) {
    Activate(next, WA_ACTIVE, false);
    return;
  }
  Window* old = W(s.foreground);
  s.foreground = 0;
  if (old) Call(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0), 0);
  if (Window* f = W(s.focus); f && old && IsAncestor(old, f)) SetFocusTo(nullptr);
}

namespace {

// Brings a minimised window back: shown again, in front, with the pop-ups
// it owns that were minimised with it (a program's dialog).
void Restore(Window* top) {
  if (!top->minimized) return;
  top->minimized = false;
  if (!(top->style & WS_VISIBLE)) {
    if (!top->simulated) Call(top, WM_SHOWWINDOW, TRUE, 0);
    top->style |= WS_VISIBLE;
    InvalidateAll(top);
  }
  std::vector<uint32_t> all = S().topLevel;
  for (uint32_t v : all)
    if (Window* o = W(v); o && o->owner == top->self && o->minimized) Restore(o);
}

// The window that takes the activation for `top`: its last enabled owned
// pop-up while a modal window disables it.
Window* ActivationTarget(Window* top) {
  if (!(top->style & WS_DISABLED)) return top;
  for (uint32_t v : S().topLevel) {
    Window* o = W(v);
    if (o && o->owner == top->self && CanActivate(o)) return ActivationTarget(o);
  }
  return top;
}

}  // namespace

void ActivateWindow(HWND window, bool byClick) {
  RunOnUi([window, byClick] {
    Window* w = W(window);
    if (!w) return;
    Window* top = Root(w);
    Restore(top);
    BringToTop(top, true);
    Activate(ActivationTarget(top), byClick ? WA_CLICKACTIVE : WA_ACTIVE, false);
  });
  Wake();
}

HWND ForegroundWindow() { return S().foreground ? H(S().foreground) : nullptr; }
HWND FocusWindow() { return S().focus ? H(S().focus) : nullptr; }

}  // namespace dev::user

using namespace dev;
using namespace dev::user;

HWND WINAPI GetForegroundWindow(void) { return ForegroundWindow(); }

// A handle with its lowest bit set brings the window forward together with
// the pop-ups it owns.
BOOL WINAPI SetForegroundWindow(HWND window) {
  uintptr_t value = reinterpret_cast<uintptr_t>(window);
  bool withOwned = value & 1;
  Window* w = W(reinterpret_cast<HWND>(value & ~static_cast<uintptr_t>(1)));
  if (!w || IsDesktop(w)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Window* top = Root(w);
  if (top->simulated) LogWindowEvent("SetForegroundWindow", top);
  Restore(top);
  BringToTop(top, withOwned);
  Activate(ActivationTarget(top), WA_ACTIVE, false);
  return TRUE;
}

HWND WINAPI GetActiveWindow(void) {
  Window* w = W(S().foreground);
  return w && !w->simulated ? H(w) : nullptr;
}

HWND WINAPI SetActiveWindow(HWND window) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old = GetActiveWindow();
  Window* top = Root(w);
  if (CanActivate(top)) Activate(top, WA_ACTIVE);
  return old;
}

HWND WINAPI GetFocus(void) { return FocusWindow(); }

// Focusing a window of an inactive top-level window activates it first,
// unless another program is in front: a program in the background cannot take
// the activation back (its WM_ACTIVATE handling may focus a control as it
// loses the activation).
HWND WINAPI SetFocus(HWND window) {
  State& s = S();
  HWND old = FocusWindow();
  if (!window) {
    SetFocusTo(nullptr);
    return old;
  }
  Window* w = W(window);
  if (!w || IsDesktop(w)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->simulated) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A disabled window takes no input, nor does anything inside one: a window
  // behind its modal dialog keeps the focus where the dialog has it.
  for (Window* v = w; v; v = IsTopLevel(v) ? nullptr : W(v->parent)) {
    if (v->style & WS_DISABLED) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  Window* top = Root(w);
  Window* front = W(s.foreground);
  bool background = front && front->processId != top->processId;
  if (s.foreground != top->self && CanActivate(top) && !background) Activate(top, WA_ACTIVE);
  if (!W(window)) return old;
  old = FocusWindow();
  SetFocusTo(w);
  return old;
}

HWND WINAPI GetCapture(void) { return S().capture ? H(S().capture) : nullptr; }

HWND WINAPI SetCapture(HWND window) {
  HWND old = GetCapture();
  Window* w = W(window);
  S().capture = w ? w->self : 0;
  return old;
}

BOOL WINAPI ReleaseCapture(void) {
  S().capture = 0;
  return TRUE;
}
