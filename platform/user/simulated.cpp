// The windows of the simulated programs: the device answers the messages
// sent or posted to them as their profile says, and logs every one that a
// program sends or posts:
//   message WM_CLOSE to "Календарь" (pid 0x80000010) posted
//   message WM_GETICON to "Календарь" (pid 0x80000010) sent
//   DestroyWindow refused: "Календарь" (pid 0x80000010)
//   SetForegroundWindow "Календарь" (pid 0x80000010)
#include <cstdio>

#include "base/core.h"
#include "kernel/kernel.h"
#include "user/user.h"
#include "user/wm.h"
#include "windows.h"

namespace dev::user {
namespace {

struct Name {
  UINT message;
  const char* name;
};

constexpr Name kNames[] = {
    {WM_NULL, "WM_NULL"},
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETREDRAW, "WM_SETREDRAW"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_DRAWITEM, "WM_DRAWITEM"},
    {WM_MEASUREITEM, "WM_MEASUREITEM"},
    {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_COPYDATA, "WM_COPYDATA"},
    {WM_NOTIFY, "WM_NOTIFY"},
    {WM_HELP, "WM_HELP"},
    {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
    {WM_GETICON, "WM_GETICON"},
    {WM_SETICON, "WM_SETICON"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_HSCROLL, "WM_HSCROLL"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
    {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {WM_CUT, "WM_CUT"},
    {WM_COPY, "WM_COPY"},
    {WM_PASTE, "WM_PASTE"},
    {WM_CLEAR, "WM_CLEAR"},
    {WM_UNDO, "WM_UNDO"},
    {WM_HOTKEY, "WM_HOTKEY"},
    {WM_HIBERNATE, "WM_HIBERNATE"},
};

}  // namespace

namespace {

// `digits` upper-case hexadecimal digits of `value`.
void AppendHex(std::string* out, uint32_t value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out->push_back(kHex[(value >> shift) & 0xF]);
}

void AppendMessageName(std::string* out, UINT message) {
  for (const auto& n : kNames)
    if (n.message == message) {
      out->append(n.name);
      return;
    }
  int digits = 4;
  while (digits < 8 && (message >> (digits * 4)) != 0) ++digits;
  out->append("0x");
  AppendHex(out, message, digits);
}

// "TITLE" (pid 0x........): a window as the log names it.
void AppendWindow(std::string* out, const Window* w) {
  out->push_back('"');
  AppendUtf8(out, w->text);
  out->append("\" (pid 0x");
  AppendHex(out, w->processId, 8);
  out->push_back(')');
}

}  // namespace

std::string MessageName(UINT message) {
  std::string name;
  AppendMessageName(&name, message);
  return name;
}

// A line a refresh of the window view writes for every window: made in one
// string, without formatting calls.
void LogMessage(Window* w, UINT message, WPARAM wParam, const std::string& how) {
  std::string line;
  line.reserve(64 + w->text.size() + how.size());
  line.append("message ");
  AppendMessageName(&line, message);
  line.append(" to ");
  AppendWindow(&line, w);
  line.push_back(' ');
  line.append(how);
  if (message == WM_GETICON) {
    static const char* const kSizes[] = {"ICON_SMALL", "ICON_BIG", "ICON_SMALL2"};
    if (wParam < 3) {
      line.append(", ");
      line.append(kSizes[wParam]);
    } else {
      line.append(", icon size ");
      line.append(std::to_string(wParam));
    }
  }
  LogEvent(std::move(line));
}

void LogWindowEvent(const char* what, Window* w) {
  std::string line(what);
  line.push_back(' ');
  AppendWindow(&line, w);
  LogEvent(std::move(line));
}

// WM_CLOSE (or DestroyWindow) on a simulated window: it goes, and its process
// ends when the profile says so or when this was its last window.
void CloseSimulated(Window* w) {
  uint32_t pid = w->processId;
  bool endsProcess = w->desc.endsProcessOnClose;
  DestroyQuietly(w);
  bool more = false;
  for (uint32_t v : S().topLevel)
    if (Window* o = W(v); o && o->processId == pid) more = true;
  if ((endsProcess || !more) && kernel::ProcessAlive(pid)) kernel::EndProcess(pid);
}

LRESULT SimulatedAnswer(Window* w, UINT message, WPARAM wParam, LPARAM lParam, bool) {
  const WindowSpec& desc = w->desc;
  switch (message) {
    case WM_GETICON: {
      if (!desc.answersGetIcon || !desc.icon) return 0;
      int big = wParam == ICON_BIG ? 1 : 0;
      if (!w->simIcons[big]) w->simIcons[big] = gdi::CreateIconFromSpec(*desc.icon, big ? Scale(32) : Scale(16));
      return reinterpret_cast<LRESULT>(w->simIcons[big]);
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return TextMessage(w, message, wParam, lParam);
    case WM_SETTEXT:
      TextMessage(w, message, wParam, lParam);
      PaintSimulated(w);
      return TRUE;
    case WM_CLOSE:
      if (desc.closesOnClose) CloseSimulated(w);
      return 0;
    case WM_HIBERNATE:
      if (desc.hibernateFrees) kernel::FreeHeapBytes(w->processId, desc.hibernateFrees);
      return 0;
    case WM_PAINT:
      PaintSimulated(w);
      return 0;
    default:
      return 0;
  }
}

LRESULT CALLBACK SimulatedProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

static Window* Simulated(HWND window) {
  Window* w = W(window);
  return w && w->simulated ? w : nullptr;
}

bool SetSimulatedVisible(HWND window, bool visible) {
  Window* w = Simulated(window);
  if (!w) return false;
  LogWindowEvent(visible ? "shown" : "hidden", w);
  Show(w, visible ? SW_SHOWNA : SW_HIDE);
  return true;
}

bool RetitleSimulated(HWND window, std::u16string_view title) {
  Window* w = Simulated(window);
  if (!w) return false;
  w->text = std::u16string(title);
  PaintSimulated(w);
  Wake();
  return true;
}

bool CloseSimulatedByUser(HWND window) {
  Window* w = Simulated(window);
  if (!w) return false;
  LogWindowEvent("closed by its user:", w);
  CloseSimulated(w);
  Wake();
  return true;
}

bool SetSimulatedHung(HWND window, bool hangs) {
  Window* w = Simulated(window);
  if (!w) return false;
  if (hangs && !w->desc.hangs) w->hungSince = ClockMs();
  if (!hangs) w->hungSince.reset();
  w->desc.hangs = hangs;
  Wake();
  return true;
}

}  // namespace dev::user
