// The up-down control: two arrows that step a position within a range and,
// with UDS_SETBUDDYINT, write it into the buddy window as text. A press asks
// the parent first (UDN_DELTAPOS; a non-zero answer refuses the step), then
// moves, rewrites the buddy (whose own EN_CHANGE follows), and tells the
// parent with WM_HSCROLL (UDS_HORZ) or WM_VSCROLL and SB_THUMBPOSITION; the
// release sends SB_ENDSCROLL. A press starts from the number the buddy
// shows, so typed digits count; the typed text itself is never clamped.
#include <algorithm>
#include <vector>

#include "commctrl.h"
#include "controls/control.h"
#include "controls/controls.h"
#include "controls/updown_model.h"
#include "windows.h"

namespace dev::controls {
namespace {

struct UpDownData {
  HWND hwnd = nullptr;
  UpDownRange range;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  UpDownArrow pressed = UpDownArrow::None;
  std::vector<UDACCEL> accel{{0, 1}};
  HFONT font = nullptr;
};

constexpr MessageRange kOwnMessages{"msctls_updown32", UDM_SETRANGE, UDM_GETPOS32};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }
bool Horizontal(HWND window) { return (Style(window) & UDS_HORZ) != 0; }

std::u16string TextOf(HWND window) {
  int n = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(n) + 1, u'\0');
  GetWindowTextW(window, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

// The buddy's number when it shows one (UDS_SETBUDDYINT only).
std::optional<int> BuddyNumber(UpDownData& d) {
  if (!(Style(d.hwnd) & UDS_SETBUDDYINT) || !d.buddy || !IsWindow(d.buddy)) return std::nullopt;
  return ParseBuddy(TextOf(d.buddy), d.base);
}

void WriteBuddy(UpDownData& d) {
  if (!(Style(d.hwnd) & UDS_SETBUDDYINT) || !d.buddy || !IsWindow(d.buddy)) return;
  std::u16string text = FormatBuddy(d.pos, d.base, (Style(d.hwnd) & UDS_NOTHOUSANDS) != 0);
  SetWindowTextW(d.buddy, text.c_str());
}

void Scroll(UpDownData& d, int code) {
  HWND parent = GetParent(d.hwnd);
  if (parent)
    SendMessageW(parent, Horizontal(d.hwnd) ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(code, code == SB_THUMBPOSITION ? static_cast<WORD>(d.pos) : 0),
                 reinterpret_cast<LPARAM>(d.hwnd));
}

void Press(UpDownData& d, bool up) {
  int from = ClampToUpDown(d.range, BuddyNumber(d).value_or(d.pos));
  int increment = d.accel.empty() ? 1 : static_cast<int>(d.accel.front().nInc);
  int to = StepUpDown(d.range, from, up, increment, (Style(d.hwnd) & UDS_WRAP) != 0);
  HWND parent = GetParent(d.hwnd);
  if (parent) {
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = d.hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(d.hwnd));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = from;
    nm.iDelta = to - from;
    if (SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return;
    if (!IsWindow(d.hwnd)) return;
  }
  d.pos = to;
  WriteBuddy(d);
  Scroll(d, SB_THUMBPOSITION);
}

void PaintArrow(HDC dc, const RECT& r, UpDownArrow which, bool horizontal, bool pressed, bool disabled) {
  FillRect(dc, &r, GetSysColorBrush(pressed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  RECT edge = r;
  DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  int size = std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 4);
  POINT tri[3];
  bool up = which == UpDownArrow::Up;
  if (horizontal) {
    int dir = up ? 1 : -1;  // "up" points right
    tri[0] = POINT{cx + dir * size, cy};
    tri[1] = POINT{cx - dir * size, cy - size};
    tri[2] = POINT{cx - dir * size, cy + size};
  } else {
    int dir = up ? -1 : 1;
    tri[0] = POINT{cx, cy + dir * size};
    tri[1] = POINT{cx - size, cy - dir * size};
    tri[2] = POINT{cx + size, cy - dir * size};
  }
  HBRUSH ink = GetSysColorBrush(disabled ? COLOR_GRAYTEXT : (pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
  HGDIOBJ oldBrush = SelectObject(dc, ink);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, tri, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

void Paint(UpDownData& d) {
  HWND window = d.hwnd;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(window, &rc);
  bool horizontal = Horizontal(window);
  bool disabled = (Style(window) & WS_DISABLED) != 0;
  for (UpDownArrow a : {UpDownArrow::Down, UpDownArrow::Up})
    PaintArrow(dc, ArrowRect(rc, horizontal, a), a, horizontal, d.pressed == a, disabled);
  EndPaint(window, &ps);
}

LRESULT Dispatch(UpDownData& d, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = d.hwnd;
  switch (message) {
    case WM_CREATE:
      if (Style(window) & UDS_AUTOBUDDY) d.buddy = GetWindow(window, GW_HWNDPREV);
      return 0;
    case UDM_SETRANGE:
      d.range = UpDownRange{static_cast<short>(HIWORD(lParam)), static_cast<short>(LOWORD(lParam))};
      return 0;
    case UDM_SETRANGE32:
      d.range = UpDownRange{static_cast<int>(wParam), static_cast<int>(lParam)};
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<short>(d.range.upper), static_cast<short>(d.range.lower));
    case UDM_GETRANGE32:
      if (int* lower = reinterpret_cast<int*>(wParam)) *lower = d.range.lower;
      if (int* upper = reinterpret_cast<int*>(lParam)) *upper = d.range.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = d.pos;
      d.pos = ClampToUpDown(d.range, message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam));
      WriteBuddy(d);
      return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool error = false;
      if (Style(window) & UDS_SETBUDDYINT) {
        std::optional<int> n = BuddyNumber(d);
        if (n && *n == ClampToUpDown(d.range, *n)) {
          d.pos = *n;
        } else {
          error = true;
        }
      }
      if (message == UDM_GETPOS32) {
        if (BOOL* failed = reinterpret_cast<BOOL*>(lParam)) *failed = error;
        return d.pos;
      }
      return MAKELONG(static_cast<short>(d.pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
      HWND old = d.buddy;
      d.buddy = reinterpret_cast<HWND>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(d.buddy);
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      int old = d.base;
      d.base = static_cast<int>(wParam);
      return old;
    }
    case UDM_GETBASE:
      return d.base;
    case UDM_SETACCEL: {
      const UDACCEL* a = reinterpret_cast<const UDACCEL*>(lParam);
      if (!a || !wParam) return FALSE;
      d.accel.assign(a, a + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      UDACCEL* out = reinterpret_cast<UDACCEL*>(lParam);
      size_t n = std::min<size_t>(wParam, d.accel.size());
      if (out) std::copy(d.accel.begin(), d.accel.begin() + static_cast<long>(n), out);
      return static_cast<LRESULT>(d.accel.size());
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      RECT rc;
      GetClientRect(window, &rc);
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      UpDownArrow a = HitArrow(rc, Horizontal(window), p);
      if (a == UpDownArrow::None) return 0;
      d.pressed = a;
      SetCapture(window);
      InvalidateRect(window, nullptr, TRUE);
      Press(d, a == UpDownArrow::Up);
      return 0;
    }
    case WM_LBUTTONUP:
      if (d.pressed == UpDownArrow::None) return 0;
      d.pressed = UpDownArrow::None;
      ReleaseCapture();
      InvalidateRect(window, nullptr, TRUE);
      Scroll(d, SB_ENDSCROLL);
      return 0;
    case WM_CAPTURECHANGED:
      if (d.pressed != UpDownArrow::None) {
        d.pressed = UpDownArrow::None;
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    default:
      return CommonControlMessage(kOwnMessages, d, message, wParam, lParam, Paint);
  }
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<UpDownData, Dispatch>(window, message, wParam, lParam);
}

}  // namespace dev::controls

HWND WINAPI CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, HINSTANCE instance,
                                HWND buddy, int upper, int lower, int pos) {
  HWND w = CreateWindowExW(0, UPDOWN_CLASSW, u"", style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!w) return nullptr;
  SendMessageW(w, UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
  if (buddy) SendMessageW(w, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  SendMessageW(w, UDM_SETPOS, 0, MAKELPARAM(pos, 0));
  return w;
}
