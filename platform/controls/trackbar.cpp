// The trackbar: a thumb on a channel over a range of positions. Dragging the
// thumb sends the parent WM_VSCROLL (vertical) or WM_HSCROLL with
// TB_THUMBTRACK at each new position, TB_THUMBPOSITION and TB_ENDTRACK at the
// release; a tap on the channel beside the thumb steps by a page towards the
// tap (TB_PAGEUP / TB_PAGEDOWN), the arrow keys by a line. The program's own
// TBM_SETPOS moves the thumb without telling the parent.
#include <algorithm>

#include "commctrl.h"
#include "controls/control.h"
#include "controls/controls.h"
#include "controls/trackbar_layout.h"
#include "windows.h"

namespace dev::controls {
namespace {

struct TrackbarData {
  HWND hwnd = nullptr;
  TrackRange range{0, 100};
  int pos = 0;
  int page = 20;
  int line = 1;
  bool dragging = false;
  int grab = 0;  // the distance from the thumb's centre to where it was taken
  bool focused = false;
  HFONT font = nullptr;
};

constexpr MessageRange kOwnMessages{"msctls_trackbar32", TBM_GETPOS, TBM_GETTHUMBLENGTH};

bool Vertical(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & TBS_VERT) != 0; }

TrackMetrics Metrics(HWND window) {
  TrackMetrics m;
  GetClientRect(window, &m.client);
  m.vertical = Vertical(window);
  m.thumbLength = Scale(10);
  int across = m.vertical ? m.client.right - m.client.left : m.client.bottom - m.client.top;
  m.thumbBreadth = std::max(1, std::min(Scale(20), across - Scale(4)));
  m.channelBreadth = Scale(4);
  return m;
}

void Tell(TrackbarData& d, int code) {
  HWND parent = GetParent(d.hwnd);
  if (!parent) return;
  WORD high = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(d.pos) : 0;
  SendMessageW(parent, Vertical(d.hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, high),
               reinterpret_cast<LPARAM>(d.hwnd));
}

void MoveTo(TrackbarData& d, int pos, bool redraw) {
  pos = ClampToTrack(d.range, pos);
  if (pos == d.pos) return;
  d.pos = pos;
  if (redraw) InvalidateRect(d.hwnd, nullptr, TRUE);
}

void Step(TrackbarData& d, int delta, int code) {
  MoveTo(d, StepTrack(d.range, d.pos, delta), true);
  Tell(d, code);
}

void Paint(TrackbarData& d) {
  HWND window = d.hwnd;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  TrackMetrics m = Metrics(window);
  HWND parent = GetParent(window);
  HBRUSH back = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(window)))
                       : nullptr;
  FillRect(dc, &m.client, back ? back : GetSysColorBrush(COLOR_BTNFACE));
  RECT channel = ChannelRect(m);
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
  RECT thumb = ThumbRect(m, d.range, d.pos);
  bool disabled = (GetWindowLongW(window, GWL_STYLE) & WS_DISABLED) != 0;
  FillRect(dc, &thumb, GetSysColorBrush(d.dragging ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  DrawEdge(dc, &thumb, disabled ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT);
  if (d.focused) {
    RECT f = m.client;
    DrawFocusRect(dc, &f);
  }
  EndPaint(window, &ps);
}

POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// ---- The messages ------------------------------------------------------------------

// TBM_SETRANGE, TBM_SETRANGEMIN and TBM_SETRANGEMAX: the page follows the range.
LRESULT SetRange(TrackbarData& d, UINT message, bool redraw, LPARAM lParam) {
  if (message == TBM_SETRANGE) {
    d.range = TrackRange{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  } else if (message == TBM_SETRANGEMIN) {
    d.range.min = static_cast<int>(lParam);
  } else {
    d.range.max = static_cast<int>(lParam);
  }
  d.page = DefaultPageSize(d.range);
  d.pos = ClampToTrack(d.range, d.pos);
  if (redraw) InvalidateRect(d.hwnd, nullptr, TRUE);
  return 0;
}

// Sets a size and answers the one it had.
LRESULT Exchange(int* size, LPARAM value) {
  int old = *size;
  *size = static_cast<int>(value);
  return old;
}

LRESULT GiveRect(LPARAM out, const RECT& r) {
  if (RECT* to = reinterpret_cast<RECT*>(out)) *to = r;
  return 0;
}

// A tap takes the thumb, or pages towards the tapped side of the channel.
LRESULT PointerDown(TrackbarData& d, LPARAM at) {
  HWND window = d.hwnd;
  SetFocus(window);
  TrackMetrics m = Metrics(window);
  POINT p = PointOf(at);
  switch (HitTrack(m, d.range, d.pos, p)) {
    case TrackHit::Thumb: {
      RECT t = ThumbRect(m, d.range, d.pos);
      d.grab = m.vertical ? p.y - (t.top + t.bottom) / 2 : p.x - (t.left + t.right) / 2;
      d.dragging = true;
      SetCapture(window);
      InvalidateRect(window, nullptr, TRUE);
      break;
    }
    case TrackHit::Before:
      Step(d, -d.page, TB_PAGEUP);
      Tell(d, TB_ENDTRACK);
      break;
    case TrackHit::After:
      Step(d, d.page, TB_PAGEDOWN);
      Tell(d, TB_ENDTRACK);
      break;
    case TrackHit::Outside:
      break;
  }
  return 0;
}

LRESULT PointerMove(TrackbarData& d, LPARAM at) {
  if (!d.dragging) return 0;
  TrackMetrics m = Metrics(d.hwnd);
  POINT p = PointOf(at);
  int pos = PositionAt(m, d.range, (m.vertical ? p.y : p.x) - d.grab);
  if (pos != d.pos) {
    MoveTo(d, pos, true);
    Tell(d, TB_THUMBTRACK);
  }
  return 0;
}

LRESULT PointerUp(TrackbarData& d) {
  if (!d.dragging) return 0;
  d.dragging = false;
  ReleaseCapture();
  InvalidateRect(d.hwnd, nullptr, TRUE);
  Tell(d, TB_THUMBPOSITION);
  Tell(d, TB_ENDTRACK);
  return 0;
}

LRESULT CaptureLost(TrackbarData& d) {
  if (d.dragging) {
    d.dragging = false;
    InvalidateRect(d.hwnd, nullptr, TRUE);
  }
  return 0;
}

bool IsMoveKey(WPARAM vk) {
  return vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_PRIOR || vk == VK_NEXT ||
         vk == VK_HOME || vk == VK_END;
}

LRESULT KeyDown(TrackbarData& d, WPARAM vk) {
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      Step(d, -d.line, TB_LINEUP);
      break;
    case VK_DOWN:
    case VK_RIGHT:
      Step(d, d.line, TB_LINEDOWN);
      break;
    case VK_PRIOR:
      Step(d, -d.page, TB_PAGEUP);
      break;
    case VK_NEXT:
      Step(d, d.page, TB_PAGEDOWN);
      break;
    case VK_HOME:
      MoveTo(d, std::min(d.range.min, d.range.max), true);
      Tell(d, TB_TOP);
      break;
    case VK_END:
      MoveTo(d, std::max(d.range.min, d.range.max), true);
      Tell(d, TB_BOTTOM);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT KeyUp(TrackbarData& d, WPARAM vk) {
  if (IsMoveKey(vk)) Tell(d, TB_ENDTRACK);
  return 0;
}

LRESULT FocusChange(TrackbarData& d, bool focused) {
  d.focused = focused;
  InvalidateRect(d.hwnd, nullptr, TRUE);
  return 0;
}

LRESULT Dispatch(TrackbarData& d, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case TBM_GETPOS:
      return d.pos;
    case TBM_SETPOS:
      MoveTo(d, static_cast<int>(lParam), wParam != 0);
      return 0;
    case TBM_GETRANGEMIN:
      return d.range.min;
    case TBM_GETRANGEMAX:
      return d.range.max;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      return SetRange(d, message, wParam != 0, lParam);
    case TBM_GETPAGESIZE:
      return d.page;
    case TBM_SETPAGESIZE:
      return Exchange(&d.page, lParam);
    case TBM_GETLINESIZE:
      return d.line;
    case TBM_SETLINESIZE:
      return Exchange(&d.line, lParam);
    // A trackbar without ticks keeps no tick marks; the tick messages are
    // accepted and change nothing on the screen.
    case TBM_SETTICFREQ:
    case TBM_CLEARTICS:
      return 0;
    case TBM_GETNUMTICS:
      return 2;  // the two ends
    case TBM_GETTHUMBRECT:
      return GiveRect(lParam, ThumbRect(Metrics(d.hwnd), d.range, d.pos));
    case TBM_GETCHANNELRECT:
      return GiveRect(lParam, ChannelRect(Metrics(d.hwnd)));
    case TBM_GETTHUMBLENGTH:
      return Metrics(d.hwnd).thumbLength;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return PointerDown(d, lParam);
    case WM_MOUSEMOVE:
      return PointerMove(d, lParam);
    case WM_LBUTTONUP:
      return PointerUp(d);
    case WM_CAPTURECHANGED:
      return CaptureLost(d);
    case WM_KEYDOWN:
      return KeyDown(d, wParam);
    case WM_KEYUP:
      return KeyUp(d, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return FocusChange(d, message == WM_SETFOCUS);
    default:
      return CommonControlMessage(kOwnMessages, d, message, wParam, lParam, Paint);
  }
}

}  // namespace

LRESULT CALLBACK TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<TrackbarData, Dispatch>(window, message, wParam, lParam);
}

}  // namespace dev::controls
