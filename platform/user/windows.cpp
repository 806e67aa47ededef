// Creating and destroying windows, the default window procedure, window
// data (GetWindowLongW and friends), texts and the relations between windows.
//
// Creation sends, in this order: WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE;
// then, for a window created with WS_VISIBLE, WM_SHOWWINDOW,
// WM_WINDOWPOSCHANGING, WM_ACTIVATE (a top-level window that can be
// activated; its default handling gives the window the focus: WM_SETFOCUS)
// and WM_WINDOWPOSCHANGED. WM_NCCREATE answered FALSE or WM_CREATE answered
// -1 ends the creation with a null handle.
//
// Destruction sends WM_DESTROY to the window first and then to its children,
// as they are destroyed, and WM_NCDESTROY to each window after its children
// are gone; owned windows are destroyed before their owner. An active window
// hands the activation on before it gets WM_DESTROY.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/core.h"
#include "kernel/kernel.h"
#include "user/user.h"
#include "user/wm.h"
#include "windows.h"

namespace dev::user {
namespace {

void Unlink(Window* w) {
  State& s = S();
  auto& sib = Siblings(w);
  sib.erase(std::remove(sib.begin(), sib.end(), w->self), sib.end());
  RemoveTimersOf(w->self);
  if (s.capture == w->self) s.capture = 0;
  if (s.focus == w->self) s.focus = 0;
  if (s.pointerTarget == w->self) s.pointerTarget = 0;
  if (s.foreground == w->self) s.foreground = 0;
  if (w->cls) --w->cls->windows;
  // A simulated window's icons are its program's and go with the window.
  for (HICON& icon : w->simIcons) {
    if (icon) gdi::DestroyDeviceIcon(icon);
    icon = nullptr;
  }
  if (w->parent == 0 && w->id && !(w->style & WS_CHILD)) DestroyMenu(reinterpret_cast<HMENU>(w->id));
  w->id = 0;
  s.windows.Remove(w->self);
}

// WM_DESTROY to the window, then its children's destruction, then WM_NCDESTROY.
void DestroyTree(Window* w) {
  auto keep = Keep(w);
  w->destroying = true;
  Call(w, WM_DESTROY, 0, 0);
  std::vector<uint32_t> children = w->children;
  for (uint32_t c : children)
    if (Window* child = W(c)) DestroyTree(child);
  Call(w, WM_NCDESTROY, 0, 0);
  Unlink(w);
}

std::vector<uint32_t> OwnedBy(const Window* w) {
  std::vector<uint32_t> owned;
  for (uint32_t v : S().topLevel)
    if (Window* t = W(v); t && t->owner == w->self) owned.push_back(v);
  return owned;
}

void DropFocusFrom(Window* w) {
  Window* f = W(S().focus);
  if (f && IsAncestor(w, f)) SetFocusTo(nullptr);
  Window* c = W(S().capture);
  if (c && IsAncestor(w, c)) S().capture = 0;
}

// The bytes of cbWndExtra at `offset`, pointer-sized where they fit, else a LONG.
bool ExtraSlot(Window* w, int offset, size_t* size) {
  if (offset < 0) return false;
  size_t off = static_cast<size_t>(offset);
  if (off + sizeof(LONG_PTR) <= w->extra.size()) {
    *size = sizeof(LONG_PTR);
    return true;
  }
  if (off + sizeof(LONG) <= w->extra.size()) {
    *size = sizeof(LONG);
    return true;
  }
  return false;
}

}  // namespace

void DestroyQuietly(Window* w) {
  if (!w || IsDesktop(w)) return;
  auto keep = Keep(w);
  w->destroying = true;
  for (uint32_t v : OwnedBy(w))
    if (Window* o = W(v)) DestroyQuietly(o);
  std::vector<uint32_t> children = w->children;
  for (uint32_t c : children)
    if (Window* child = W(c)) DestroyQuietly(child);
  bool wasForeground = S().foreground == w->self;
  DropFocusFrom(w);
  if (w->parent && Visible(w)) {
    RECT r = w->rect;
    Invalidate(W(w->parent), &r, true, false);
  }
  Unlink(w);
  // The next window's activation runs program code: on the user-interface thread.
  if (wasForeground) RunOnUi([] {
      if (!S().foreground) ActivateNext(nullptr);
    });
  Wake();
}

// The default handling of DefWindowProcW.
LRESULT DefaultProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(H(w));
      return 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return TextMessage(w, message, wParam, lParam);
    case WM_SETTEXT:
      TextMessage(w, message, wParam, lParam);
      if ((w->style & WS_CAPTION) == WS_CAPTION) w->frameDirty = true;
      Wake();
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(H(w), &ps);
      EndPaint(H(w), &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls ? w->cls->wc.hbrBackground : nullptr;
      if (!brush) return 0;
      RECT r = ClientRectOf(w);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_NCPAINT:
      PaintFrame(w);
      return 0;
    case WM_NCHITTEST: {
      POINT o = ClientOrigin(w);
      RECT c = ClientRectOf(w);
      POINT p{static_cast<short>(LOWORD(lParam)) - o.x, static_cast<short>(HIWORD(lParam)) - o.y};
      if (PtInRect(&c, p)) return HTCLIENT;
      RECT in = FrameInsets(w);
      if ((w->style & WS_CAPTION) == WS_CAPTION && p.y < 0 && p.y >= -(in.top - 1)) return HTCAPTION;
      return HTBORDER;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && s.foreground == w->self) SetFocusTo(w);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      RECT c = ClientRectOf(w);
      bool clientSized = c.right != w->lastClient.cx || c.bottom != w->lastClient.cy;
      if (wp && (!(wp->flags & SWP_NOSIZE) || ((wp->flags & SWP_FRAMECHANGED) && clientSized))) {
        w->lastClient = SIZE{c.right, c.bottom};
        Call(w, WM_SIZE, w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
      }
      if (wp && !(wp->flags & SWP_NOMOVE)) {
        POINT o = ClientOrigin(w);
        if (Window* p = Parent(w)) {
          POINT po = ClientOrigin(p);
          o.x -= po.x;
          o.y -= po.y;
        }
        Call(w, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
      }
      return 0;
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_SETICON: {
      HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      int back = field ? COLOR_WINDOW : message == WM_CTLCOLORBTN ? COLOR_BTNFACE : COLOR_STATIC;
      int fore = field ? COLOR_WINDOWTEXT : message == WM_CTLCOLORBTN ? COLOR_BTNTEXT : COLOR_STATICTEXT;
      SetTextColor(dc, GetSysColor(fore));
      SetBkColor(dc, GetSysColor(back));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) Call(w, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETREDRAW:
      w->noRedraw = !wParam;
      return 0;
    case WM_NOTIFYFORMAT:
      return 2;  // NFR_UNICODE
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_CANCELMODE:
      if (s.capture == w->self) s.capture = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace dev::user

using namespace dev;
using namespace dev::user;

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  State& s = S();
  std::shared_ptr<WindowClass> cls;
  if (className && IS_INTRESOURCE(className))
    cls = FindClassByAtom(static_cast<ATOM>(reinterpret_cast<uintptr_t>(className)));
  else if (className)
    cls = FindClass(className, instance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentW = nullptr;
  Window* ownerW = nullptr;
  // Only a WS_POPUP window is owned by the window it names; any other window
  // with a parent is that window's child.
  if (parent && !IsDesktop(W(parent))) {
    Window* p = W(parent);
    if (!p) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (style & WS_POPUP) {
      ownerW = Root(p);
    } else {
      parentW = p;
      style |= WS_CHILD;
    }
  } else if (style & WS_CHILD) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }

  // CW_USEDEFAULT places a top-level window over the work area.
  if (!parentW) {
    RECT work = WorkArea();
    if (x == CW_USEDEFAULT) {
      x = work.left;
      y = work.top;
    }
    if (width == CW_USEDEFAULT) {
      width = work.right - work.left;
      height = work.bottom - work.top;
    }
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }

  OwnedWindow w(new Window);
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  if (windowName && !IS_INTRESOURCE(windowName) && windowName[0] != 0xFFFF) w->text = windowName;
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  w->parent = parentW ? parentW->self : 0;
  w->owner = ownerW ? ownerW->self : 0;
  w->id = reinterpret_cast<UINT_PTR>(menu);
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
  w->processId = kernel::CurrentProcessId();
  w->threadId = kernel::CurrentThreadId();
  Window* raw = w.get();
  // Kept while the creation messages run: a window they destroy stays
  // readable until this returns.
  WindowPin keep(raw);
  uint32_t value = RegisterNewWindow(std::move(w));
  if (parentW) {
    parentW->children.push_back(value);
  } else {
    s.topLevel.insert(s.topLevel.begin(), value);
    BringToTop(raw, false);
    ResizeSurface(raw);
  }

  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName, className,
                   exStyle};
  if (!Call(raw, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    Call(raw, WM_NCDESTROY, 0, 0);
    if (W(value)) DestroyQuietly(raw);
    return nullptr;
  }
  raw->created = true;
  if (Call(raw, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (W(value)) DestroyWindow(H(value));
    return nullptr;
  }
  if (!W(value)) return nullptr;
  RECT c = ClientRectOf(raw);
  raw->lastClient = SIZE{c.right, c.bottom};
  Call(raw, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  if (!W(value)) return nullptr;
  POINT o = ClientOrigin(raw);
  if (parentW) {
    POINT po = ClientOrigin(parentW);
    o.x -= po.x;
    o.y -= po.y;
  }
  Call(raw, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
  if (!W(value)) return nullptr;
  if (style & WS_VISIBLE) Show(raw, SW_SHOW);
  return W(value) ? H(value) : nullptr;
}

BOOL WINAPI DestroyWindow(HWND window) {
  Window* w = W(window);
  if (!w || IsDesktop(w)) {
    SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A thread destroys only the windows it created; another program's
  // window is left as it is. Automation (no device thread) acts as the
  // device itself.
  uint32_t caller = kernel::CurrentThreadId();
  if (w->simulated || (caller != 0 && w->threadId != caller)) {
    if (w->simulated) LogWindowEvent("DestroyWindow refused:", w);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (w->destroying) return TRUE;
  auto keep = Keep(w);
  w->destroying = true;
  for (uint32_t v : OwnedBy(w)) {
    if (Window* o = W(v)) {
      if (o->simulated)
        DestroyQuietly(o);
      else
        DestroyWindow(H(o));
    }
  }
  if (w->style & WS_VISIBLE) {
    w->style &= ~WS_VISIBLE;
    if (Window* p = Parent(w)) {
      RECT r = w->rect;
      Invalidate(p, &r, true, false);
    }
  }
  if (S().foreground == w->self) ActivateNext(w);
  DropFocusFrom(w);
  DestroyTree(w);
  Wake();
  return TRUE;
}

LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = W(window);
  if (!w) return 0;
  return DefaultProc(w, message, wParam, lParam);
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(window, message, wParam, lParam);
}

BOOL WINAPI IsWindow(HWND window) { return W(window) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND window) {
  Window* w = W(window);
  return w && Visible(w);
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  Window* w = W(window);
  return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Call(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    Window* f = W(S().focus);
    if (f && IsAncestor(w, f)) SetFocusTo(nullptr);
    if (S().capture == w->self) S().capture = 0;
    Call(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL WINAPI IsChild(HWND parent, HWND window) {
  Window* p = W(parent);
  Window* w = W(window);
  if (!p || !w || p == w) return FALSE;
  for (Window* q = Parent(w); q; q = Parent(q))
    if (q == p) return TRUE;
  return FALSE;
}

// The parent of a child window; the owner of an owned top-level window.
HWND WINAPI GetParent(HWND window) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->parent) return H(w->parent);
  return w->owner ? H(w->owner) : nullptr;
}

HWND WINAPI SetParent(HWND child, HWND newParent) {
  Window* w = W(child);
  Window* p = newParent ? W(newParent) : nullptr;
  if (!w || (newParent && !p) || IsDesktop(w) || (p && IsAncestor(w, p))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old = w->parent ? H(w->parent) : GetDesktopWindow();
  if (p && IsDesktop(p)) p = nullptr;
  auto& sib = Siblings(w);
  sib.erase(std::remove(sib.begin(), sib.end(), w->self), sib.end());
  bool wasVisible = Visible(w);
  w->parent = p ? p->self : 0;
  if (p) {
    p->children.insert(p->children.begin(), w->self);
    w->surface.reset();
  } else {
    S().topLevel.insert(S().topLevel.begin(), w->self);
    BringToTop(w, false);
    ResizeSurface(w);
  }
  if (wasVisible || Visible(w)) InvalidateAll(w);
  return old;
}

HWND WINAPI GetWindow(HWND window, UINT relation) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  State& s = S();
  // The desktop's first and last windows are the first and last top-level
  // windows: the walk over every top-level window starts there.
  if (IsDesktop(w)) {
    if (s.topLevel.empty()) return nullptr;
    switch (relation) {
      case GW_HWNDFIRST:
      case GW_CHILD:
        return H(s.topLevel.front());
      case GW_HWNDLAST:
        return H(s.topLevel.back());
      default:
        return nullptr;
    }
  }
  if (relation == GW_OWNER) return w->owner ? H(w->owner) : nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : H(w->children.front());
  const auto& sib = Siblings(w);
  auto it = std::find(sib.begin(), sib.end(), w->self);
  if (it == sib.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST:
      return H(sib.front());
    case GW_HWNDLAST:
      return H(sib.back());
    case GW_HWNDNEXT:
      return it + 1 == sib.end() ? nullptr : H(*(it + 1));
    case GW_HWNDPREV:
      return it == sib.begin() ? nullptr : H(*(it - 1));
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HWND WINAPI GetDesktopWindow(void) { return H(S().desktop); }

HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  for (uint32_t v : S().topLevel) {
    Window* w = W(v);
    if (!w || w->destroying) continue;
    if (className && !IS_INTRESOURCE(className) && !ClassIs(w, className)) continue;
    if (className && IS_INTRESOURCE(className) &&
        (!w->cls || w->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))))
      continue;
    if (windowName && w->text != windowName) continue;
    return H(v);
  }
  return nullptr;
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM param) {
  if (!proc) return FALSE;
  std::vector<uint32_t> order = S().topLevel;
  for (uint32_t v : order)
    if (W(v) && !proc(H(v), param)) return FALSE;
  return TRUE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (processId) *processId = 0;
    return 0;
  }
  if (processId) *processId = w->processId;
  return w->threadId;
}

// Another program's window answers from the text the device keeps for it (a
// hung program cannot hang the caller); a window of the program is asked
// with WM_GETTEXT, so controls answer with their own text.
int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (text && maxCount > 0) text[0] = 0;
    return 0;
  }
  if (!text || maxCount <= 0) return 0;
  if (w->simulated || w->processId != kernel::CurrentProcessId()) return CopyText(ShownText(w), text, maxCount);
  text[0] = 0;
  return static_cast<int>(Call(w, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int WINAPI GetWindowTextLengthW(HWND window) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->simulated || w->processId != kernel::CurrentProcessId()) return static_cast<int>(ShownText(w).size());
  return static_cast<int>(Call(w, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  static const char16_t empty[] = u"";
  return Call(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : empty)) != 0;
}

LONG_PTR dev::user::WindowLongPtr(HWND window, int index) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR dialogValue = 0;
  if (index >= 0 && w->dialog && DialogLong(w, index, &dialogValue, nullptr)) return dialogValue;
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWL_USERDATA:
      return w->userData;
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return static_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    default:
      break;
  }
  size_t size = 0;
  if (!ExtraSlot(w, index, &size)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (size == sizeof(LONG_PTR)) {
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  LONG v;
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

LONG_PTR dev::user::SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  if (index >= 0 && w->dialog && DialogLong(w, index, &old, &value)) return old;
  SetLastError(0);
  switch (index) {
    case GWL_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_STYLE: {
      old = static_cast<LONG>(w->style);
      bool wasVisible = Visible(w);
      w->style = static_cast<DWORD>(value);
      if (wasVisible != Visible(w)) {
        if (Window* p = Parent(w)) {
          RECT r = w->rect;
          Invalidate(p, &r, true, false);
        }
        if (Visible(w)) InvalidateAll(w);
      }
      Wake();
      return old;
    }
    case GWL_EXSTYLE:
      old = static_cast<LONG>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWL_ID:
      old = static_cast<LONG_PTR>(w->id);
      w->id = static_cast<UINT_PTR>(value);
      return old;
    case GWL_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    case GWL_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWL_HWNDPARENT:
      old = static_cast<LONG_PTR>(w->owner);
      if (!w->parent) w->owner = static_cast<uint32_t>(value);
      return old;
    default:
      break;
  }
  size_t size = 0;
  if (!ExtraSlot(w, index, &size)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (size == sizeof(LONG_PTR)) {
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  LONG o, v = static_cast<LONG>(value);
  std::memcpy(&o, w->extra.data() + index, sizeof o);
  std::memcpy(w->extra.data() + index, &v, sizeof v);
  return o;
}

// The platform hands these values out as a LONG. Every one the device keeps
// fits one, addresses of procedures included: the device's executables are
// linked without PIE, so their code lies below 2 GiB. One that does not fit
// would be cut short, so it stops the device instead.
namespace {

LONG AsLong(LONG_PTR value, int index) {
  LONG narrow = static_cast<LONG>(value);
  if (static_cast<LONG_PTR>(narrow) != value) {
    std::fprintf(stderr,
                 "GetWindowLongW/SetWindowLongW: the value at index %d (0x%llx) does not fit a LONG; "
                 "link the executable without PIE\n",
                 index, static_cast<unsigned long long>(value));
    std::abort();
  }
  return narrow;
}

}  // namespace

LONG WINAPI GetWindowLongW(HWND window, int index) {
  return AsLong(dev::user::WindowLongPtr(window, index), index);
}

LONG WINAPI SetWindowLongW(HWND window, int index, LONG value) {
  return AsLong(dev::user::SetWindowLongPtr(window, index, value), index);
}
