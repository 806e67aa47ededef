// The tab control: one row of tabs, at the top edge or, with TCS_BOTTOM, at
// the bottom. A tap on another tab asks the parent (TCN_SELCHANGING; a
// non-zero answer keeps the old one), selects it and tells the parent
// (TCN_SELCHANGE); the left and right keys do the same with the neighbours.
// TCM_SETCURSEL selects without telling anyone. The style is read at every
// paint and hit test, so TCS_BOTTOM added after creation moves the tabs.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl.h"
#include "controls/control.h"
#include "controls/controls.h"
#include "controls/tab_layout.h"
#include "windows.h"

namespace dev::controls {
namespace {

struct TabItem {
  std::u16string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

struct TabData {
  HWND hwnd = nullptr;
  std::vector<TabItem> items;
  int current = -1;
  int focusItem = -1;
  bool focused = false;
  HIMAGELIST images = nullptr;
  HFONT font = nullptr;
};

constexpr MessageRange kOwnMessages{"SysTabControl32", TCM_FIRST, TCM_FIRST + 0x7F};

TabMetrics Metrics(const TabData& d) {
  TabMetrics m;
  GetClientRect(d.hwnd, &m.client);
  m.bottom = (GetWindowLongW(d.hwnd, GWL_STYLE) & TCS_BOTTOM) != 0;
  m.rowHeight = FontCellHeight(d.font) + Scale(8);
  m.padding = Scale(6);
  return m;
}

std::vector<RECT> Rects(const TabData& d) {
  std::vector<int> widths;
  HDC dc = GetDC(d.hwnd);
  HGDIOBJ old = SelectObject(dc, FontOrSystem(d.font));
  for (const TabItem& item : d.items) {
    SIZE s{0, 0};
    GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &s);
    widths.push_back(s.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(d.hwnd, dc);
  return TabRects(Metrics(d), widths);
}

LRESULT Notify(TabData& d, UINT code) {
  HWND parent = GetParent(d.hwnd);
  if (!parent) return 0;
  NMHDR nm{d.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(d.hwnd)), code};
  return SendMessageW(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// A change of tab by the user: asked first, then told.
void Choose(TabData& d, int index) {
  if (index < 0 || index >= static_cast<int>(d.items.size()) || index == d.current) return;
  HWND window = d.hwnd;
  if (Notify(d, TCN_SELCHANGING)) return;
  if (!IsWindow(window)) return;
  d.current = index;
  d.focusItem = index;
  InvalidateRect(window, nullptr, TRUE);
  Notify(d, TCN_SELCHANGE);
}

void ReadItem(const TabItem& item, TCITEMW* out) {
  if (out->mask & TCIF_TEXT && out->pszText && out->cchTextMax > 0) {
    size_t n = std::min(item.text.size(), static_cast<size_t>(out->cchTextMax - 1));
    std::copy(item.text.begin(), item.text.begin() + static_cast<long>(n), out->pszText);
    out->pszText[n] = 0;
  }
  if (out->mask & TCIF_IMAGE) out->iImage = item.image;
  if (out->mask & TCIF_PARAM) out->lParam = item.param;
  if (out->mask & TCIF_STATE) out->dwState = item.state & out->dwStateMask;
}

void WriteItem(TabItem& item, const TCITEMW* in) {
  if (in->mask & TCIF_TEXT) item.text = in->pszText ? std::u16string(in->pszText) : std::u16string();
  if (in->mask & TCIF_IMAGE) item.image = in->iImage;
  if (in->mask & TCIF_PARAM) item.param = in->lParam;
  if (in->mask & TCIF_STATE) item.state = (item.state & ~in->dwStateMask) | (in->dwState & in->dwStateMask);
}

void Paint(TabData& d) {
  HWND window = d.hwnd;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  TabMetrics m = Metrics(d);
  RECT row = TabRow(m);
  FillRect(dc, &row, GetSysColorBrush(COLOR_BTNFACE));
  // The line between the tabs and the pages, broken by the selected tab.
  RECT line = row;
  if (m.bottom) {
    line.bottom = line.top + 1;
  } else {
    line.top = line.bottom - 1;
  }
  FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
  HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(d.font));
  SetBkMode(dc, TRANSPARENT);
  bool disabled = (GetWindowLongW(window, GWL_STYLE) & WS_DISABLED) != 0;
  std::vector<RECT> rects = Rects(d);
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    bool selected = static_cast<int>(i) == d.current;
    if (!selected) {
      if (m.bottom) {
        r.top += Scale(2);
      } else {
        r.bottom -= Scale(2);
      }
    }
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_WINDOW : COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (selected) {
      RECT join = r;
      InflateRect(&join, -1, 0);
      if (m.bottom) {
        join.bottom = join.top + 1;
      } else {
        join.top = join.bottom - 1;
      }
      FillRect(dc, &join, GetSysColorBrush(COLOR_WINDOW));
    }
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    const std::u16string& text = d.items[i].text;
    RECT t = r;
    InflateRect(&t, -Scale(2), 0);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (selected && d.focused) {
      RECT f = r;
      InflateRect(&f, -Scale(2), -Scale(2));
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

// ---- The messages ------------------------------------------------------------------

bool Holds(const TabData& d, int i) { return i >= 0 && i < static_cast<int>(d.items.size()); }

LRESULT Redrawn(const TabData& d, LRESULT result) {
  InvalidateRect(d.hwnd, nullptr, TRUE);
  return result;
}

LRESULT InsertItem(TabData& d, int at, const TCITEMW* in) {
  if (!in || at < 0) return -1;
  at = std::min(at, static_cast<int>(d.items.size()));
  TabItem item;
  WriteItem(item, in);
  d.items.insert(d.items.begin() + at, item);
  if (d.current >= at) ++d.current;
  if (d.current < 0) d.current = 0;  // the first tab is selected as it comes
  return Redrawn(d, at);
}

LRESULT GetItem(const TabData& d, int i, TCITEMW* item) {
  if (!item || !Holds(d, i)) return FALSE;
  ReadItem(d.items[static_cast<size_t>(i)], item);
  return TRUE;
}

LRESULT SetItem(TabData& d, int i, const TCITEMW* item) {
  if (!item || !Holds(d, i)) return FALSE;
  WriteItem(d.items[static_cast<size_t>(i)], item);
  return Redrawn(d, TRUE);
}

LRESULT DeleteItem(TabData& d, int i) {
  if (!Holds(d, i)) return FALSE;
  d.items.erase(d.items.begin() + i);
  if (d.current == i) {
    d.current = -1;
  } else if (d.current > i) {
    --d.current;
  }
  return Redrawn(d, TRUE);
}

LRESULT DeleteAll(TabData& d) {
  d.items.clear();
  d.current = d.focusItem = -1;
  return Redrawn(d, TRUE);
}

LRESULT SetSelection(TabData& d, int i) {
  if (!Holds(d, i)) return -1;
  int old = d.current;
  d.current = d.focusItem = i;
  return Redrawn(d, old);
}

LRESULT GetItemRect(const TabData& d, int i, RECT* r) {
  if (!r || !Holds(d, i)) return FALSE;
  *r = Rects(d)[static_cast<size_t>(i)];
  return TRUE;
}

LRESULT HitTest(const TabData& d, TCHITTESTINFO* info) {
  if (!info) return -1;
  int i = HitTab(Rects(d), info->pt);
  info->flags = i < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
  return i;
}

LRESULT AdjustRect(const TabData& d, bool larger, RECT* r) {
  if (r) *r = AdjustTabRect(Metrics(d), *r, larger);
  return 0;
}

LRESULT SetImageList(TabData& d, HIMAGELIST images) {
  HIMAGELIST old = d.images;
  d.images = images;
  return reinterpret_cast<LRESULT>(old);
}

LRESULT PointerDown(TabData& d, LPARAM at) {
  POINT p{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  int i = HitTab(Rects(d), p);
  if (i >= 0 && !(GetWindowLongW(d.hwnd, GWL_STYLE) & TCS_FOCUSNEVER)) SetFocus(d.hwnd);
  Choose(d, i);
  return 0;
}

LRESULT KeyDown(TabData& d, WPARAM vk) {
  if (vk == VK_LEFT) Choose(d, d.current - 1);
  if (vk == VK_RIGHT) Choose(d, d.current + 1);
  return 0;
}

LRESULT FocusChange(TabData& d, bool focused) {
  d.focused = focused;
  return Redrawn(d, 0);
}

LRESULT Dispatch(TabData& d, UINT message, WPARAM wParam, LPARAM lParam) {
  int i = static_cast<int>(wParam);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(d.items.size());
    case TCM_INSERTITEMW:
      return InsertItem(d, i, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_GETITEMW:
      return GetItem(d, i, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_SETITEMW:
      return SetItem(d, i, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_DELETEITEM:
      return DeleteItem(d, i);
    case TCM_DELETEALLITEMS:
      return DeleteAll(d);
    case TCM_GETCURSEL:
      return d.current;
    case TCM_SETCURSEL:
      return SetSelection(d, i);
    case TCM_GETCURFOCUS:
      return d.focusItem >= 0 ? d.focusItem : d.current;
    case TCM_SETCURFOCUS:
      Choose(d, i);
      return 0;
    case TCM_GETITEMRECT:
      return GetItemRect(d, i, reinterpret_cast<RECT*>(lParam));
    case TCM_HITTEST:
      return HitTest(d, reinterpret_cast<TCHITTESTINFO*>(lParam));
    case TCM_ADJUSTRECT:
      return AdjustRect(d, wParam != 0, reinterpret_cast<RECT*>(lParam));
    case TCM_GETROWCOUNT:
      return 1;
    case TCM_SETIMAGELIST:
      return SetImageList(d, reinterpret_cast<HIMAGELIST>(lParam));
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(d.images);
    // Tabs are sized to their texts; a fixed size or padding is accepted and
    // changes nothing.
    case TCM_SETITEMSIZE:
    case TCM_SETPADDING:
    case TCM_SETITEMEXTRA:
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return PointerDown(d, lParam);
    case WM_KEYDOWN:
      return KeyDown(d, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return FocusChange(d, message == WM_SETFOCUS);
    case WM_STYLECHANGED:
      return Redrawn(d, 0);
    default:
      return CommonControlMessage(kOwnMessages, d, message, wParam, lParam, Paint);
  }
}

}  // namespace

LRESULT CALLBACK TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<TabData, Dispatch>(window, message, wParam, lParam);
}

}  // namespace dev::controls
