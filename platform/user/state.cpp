// The window manager's state, boot, sizes and geometry helpers.
#include <algorithm>
#include <atomic>

#include "base/core.h"
#include "kernel/kernel.h"
#include "kernel/widetext.h"
#include "user/user.h"
#include "user/wm.h"
#include "windows.h"

namespace dev::user {

namespace detail {

std::atomic<State*> g_state{nullptr};

// Made on the first call, never destroyed (the device may still be asked
// while the process exits).
[[gnu::noinline]] State* MakeState() {
  static State* state = new State;
  g_state.store(state, std::memory_order_release);
  return state;
}

}  // namespace detail

void WindowOwner::operator()(Window* w) const {
  if (w->pins > 0)
    w->released = true;
  else
    delete w;
}

bool IsDesktop(const Window* w) { return w && w->self == S().desktop; }

// ---- Sizes ---------------------------------------------------------------------

int NavBarHeight() { return Scale(26); }

RECT WorkArea() { return RECT{0, NavBarHeight(), gdi::ScreenWidth(), gdi::ScreenHeight()}; }

// The Pocket PC's metrics at 96 dpi, scaled with the screen's dpi: icons 32
// and 16, scroll bars 13, the caption strip of a pop-up 24.
int Metric(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
      return gdi::ScreenWidth();
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return gdi::ScreenHeight();
    case SM_CYFULLSCREEN:
      return gdi::ScreenHeight() - NavBarHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return Scale(13);
    case SM_CYCAPTION:
      return Scale(24);
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return Scale(3);
    case SM_CXFRAME:
    case SM_CYFRAME:
      return Scale(4);
    case SM_CXEDGE:
    case SM_CYEDGE:
      return Scale(2);
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return Scale(32);
    case SM_CXSMICON:
    case SM_CYSMICON:
      return Scale(16);
    case SM_CYMENU:
      return Scale(26);
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return Scale(75);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return Scale(4);
    case SM_CXMIN:
    case SM_CYMIN:
      return 1;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return Scale(24);
    case SM_CMONITORS:
      return 1;
    default:
      return 0;
  }
}

// ---- Geometry ------------------------------------------------------------------

Window* Parent(const Window* w) { return w ? W(w->parent) : nullptr; }

Window* Root(Window* w) {
  while (w && w->parent) w = W(w->parent);
  return w;
}

bool IsTopLevel(const Window* w) { return w && w->parent == 0 && !IsDesktop(w); }

RECT FrameInsets(const Window* w) {
  RECT r{0, 0, 0, 0};
  if (!w || IsDesktop(w)) return r;
  int border = 0;
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    border = 1;
    r.top += Metric(SM_CYCAPTION);
  } else if (w->style & WS_BORDER) {
    border = 1;
  } else if (w->style & WS_DLGFRAME) {
    border = Metric(SM_CXDLGFRAME);
  }
  if (w->style & WS_THICKFRAME) border += Metric(SM_CXFRAME) - 1;
  if (w->exStyle & WS_EX_DLGMODALFRAME) border += 1;
  if (w->exStyle & WS_EX_CLIENTEDGE) border += Metric(SM_CXEDGE);
  if (w->exStyle & WS_EX_STATICEDGE) border += 1;
  r.left += border;
  r.top += border;
  r.right += border;
  r.bottom += border;
  if (w->style & WS_VSCROLL) r.right += Metric(SM_CXVSCROLL);
  if (w->style & WS_HSCROLL) r.bottom += Metric(SM_CYHSCROLL);
  return r;
}

RECT ClientRectOf(const Window* w) {
  RECT in = FrameInsets(w);
  int cw = (w->rect.right - w->rect.left) - in.left - in.right;
  int ch = (w->rect.bottom - w->rect.top) - in.top - in.bottom;
  return RECT{0, 0, std::max(0, cw), std::max(0, ch)};
}

POINT ClientOrigin(const Window* w) {
  POINT p{0, 0};
  while (w && !IsDesktop(w)) {
    RECT in = FrameInsets(w);
    p.x += w->rect.left + in.left;
    p.y += w->rect.top + in.top;
    w = W(w->parent);
  }
  return p;
}

RECT ScreenRect(const Window* w) {
  if (!w || IsDesktop(w)) return RECT{0, 0, gdi::ScreenWidth(), gdi::ScreenHeight()};
  POINT o{0, 0};
  if (w->parent) o = ClientOrigin(W(w->parent));
  return RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
}

bool Visible(const Window* w) {
  if (IsDesktop(w)) return true;
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    w = W(w->parent);
  }
  return true;
}

bool IsAncestor(const Window* ancestor, const Window* w) {
  while (w) {
    if (w == ancestor) return true;
    w = W(w->parent);
  }
  return false;
}

std::vector<uint32_t>& Siblings(const Window* w) {
  if (w->parent) {
    if (Window* p = W(w->parent)) return p->children;
  }
  return S().topLevel;
}

// ---- Text ------------------------------------------------------------------------

std::u16string Lower(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = wcrt::FoldLower(c);
  return out;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (wcrt::FoldLower(a[i]) != wcrt::FoldLower(b[i])) return false;
  return true;
}

bool ClassIs(const Window* w, std::u16string_view name) { return w && w->cls && EqualNoCase(w->cls->name, name); }

std::u16string TextOf(LPCWSTR text) {
  if (!text || IS_INTRESOURCE(text)) return {};
  return std::u16string(text);
}

int CopyText(const std::u16string& text, LPWSTR out, int max) {
  if (!out || max <= 0) return 0;
  int n = std::min<int>(static_cast<int>(text.size()), max - 1);
  std::copy(text.begin(), text.begin() + n, out);
  out[n] = 0;
  return n;
}

LRESULT TextMessage(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETTEXT:
      return CopyText(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETTEXT:
      w->text = TextOf(reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
  }
  return 0;
}

// ---- Boot ------------------------------------------------------------------------

namespace {

// A simulated program's window: a private class record under the class name
// its profile gives, answered by the device.
OwnedWindow NewSimulatedWindow(const WindowSpec& desc, uint32_t pid, const RECT& rect) {
  OwnedWindow w(new Window);
  auto cls = std::make_shared<WindowClass>();
  cls->name = desc.className;
  cls->wc.lpfnWndProc = SimulatedProc;
  cls->wc.lpszClassName = cls->name.c_str();
  w->cls = cls;
  w->proc = SimulatedProc;
  w->style = WS_POPUP | (desc.visible ? WS_VISIBLE : 0);
  w->text = desc.title;
  w->rect = rect;
  if (desc.system) {
    // Visible to a window walk, but an empty place on the screen that never
    // takes the activation: what a program in front hides or minimises
    // uncovers the window behind, not this one.
    w->rect = RECT{rect.left, rect.top, rect.left, rect.top};
    w->exStyle |= WS_EX_NOACTIVATE;
  }
  w->processId = pid;
  w->threadId = kernel::MainThreadOf(pid);
  w->simulated = true;
  w->desc = desc;
  w->created = true;
  return w;
}

uint32_t AddWindow(OwnedWindow w) {
  Window* raw = w.get();
  uint32_t value = S().windows.Add(std::move(w));
  raw->self = value;
  if (raw->cls) ++raw->cls->windows;
  return value;
}

void EndProcessWindows(uint32_t pid) {
  std::vector<uint32_t> doomed;
  S().windows.ForEach([&](uint32_t value, OwnedWindow& w) {
    if (w && w->processId == pid && w->parent == 0 && value != S().desktop) doomed.push_back(value);
  });
  for (uint32_t v : doomed)
    if (Window* w = W(v)) DestroyQuietly(w);
}

}  // namespace

void Boot(const Profile& profile) {
  State& s = S();
  s = State();
  ResetMenus();
  ResetDialogs();

  RegisterBuiltInClasses();

  OwnedWindow desktop(new Window);
  desktop->cls = std::make_shared<WindowClass>();
  desktop->cls->name = u"DesktopWindow";
  desktop->style = WS_VISIBLE;
  desktop->created = true;
  desktop->rect = RECT{0, 0, gdi::ScreenWidth(), gdi::ScreenHeight()};
  s.desktop = AddWindow(std::move(desktop));

  // The simulated programs' windows fill the work area above the menu bar.
  // The Z order follows the profile: its first window is in front, each
  // window's owned pop-ups just above it.
  RECT full{0, NavBarHeight(), gdi::ScreenWidth(), gdi::ScreenHeight() - NavBarHeight()};
  for (size_t i = 0; i < profile.processes.size(); ++i) {
    uint32_t pid = kernel::ProcessIdAt(i);
    if (!pid) continue;  // installed, not running
    for (const WindowSpec& desc : profile.processes[i].windows) {
      auto w = NewSimulatedWindow(desc, pid, full);
      uint32_t main = AddWindow(std::move(w));
      for (const std::u16string& title : desc.ownedPopups) {
        WindowSpec popupDesc = desc;
        popupDesc.className = u"Dialog";
        popupDesc.title = title;
        popupDesc.ownedPopups.clear();
        popupDesc.endsProcessOnClose = false;
        popupDesc.hibernateFrees = 0;
        int sw = gdi::ScreenWidth(), sh = gdi::ScreenHeight();
        int pw = sw * 3 / 4, ph = sh / 3;
        RECT pr{(sw - pw) / 2, (sh - ph) / 2, (sw + pw) / 2, (sh + ph) / 2};
        auto p = NewSimulatedWindow(popupDesc, pid, pr);
        p->owner = main;
        s.topLevel.push_back(AddWindow(std::move(p)));
      }
      s.topLevel.push_back(main);
    }
  }
  for (uint32_t v : s.topLevel) {
    Window* w = W(v);
    ResizeSurface(w);
    PaintSimulated(w);
    if (!s.foreground && Visible(w)) s.foreground = v;
  }
  kernel::SetProcessEndedHook(EndProcessWindows);
}

HWND OpenSimulatedWindow(uint32_t pid, const WindowSpec& desc) {
  State& s = S();
  RECT full{0, NavBarHeight(), gdi::ScreenWidth(), gdi::ScreenHeight() - NavBarHeight()};
  OwnedWindow made = NewSimulatedWindow(desc, pid, full);
  Window* w = made.get();
  WindowPin keep(w);
  uint32_t v = AddWindow(std::move(made));
  s.topLevel.insert(s.topLevel.begin(), v);
  ResizeSurface(w);
  PaintSimulated(w);
  if (desc.visible && CanActivate(w)) Activate(w, WA_ACTIVE);
  LogWindowEvent("CreateWindow", w);
  Wake();
  return H(w);
}

void AddSimulatedWindows(uint32_t processId, const std::vector<WindowSpec>& windows) {
  for (auto desc = windows.rbegin(); desc != windows.rend(); ++desc) OpenSimulatedWindow(processId, *desc);
}

uint32_t RegisterNewWindow(OwnedWindow w) { return AddWindow(std::move(w)); }

}  // namespace dev::user
