// The drop-down list combo box (CBS_DROPDOWNLIST): a field that shows the
// chosen item and a button; a tap opens the list below it, a tap on an item
// chooses it and closes the list, a tap anywhere else closes it unchanged.
// A list with more items than its rows has a scroll bar, and the highlight
// moved by the keys keeps itself in view.
// The parent hears CBN_DROPDOWN when the list opens, CBN_SELCHANGE when the
// choice changes by the user (never by CB_SETCURSEL), CBN_SELENDOK or
// CBN_SELENDCANCEL and then CBN_CLOSEUP when the list closes, and
// CBN_SETFOCUS / CBN_KILLFOCUS. The window's height in its template is the
// height of field and open list together; the window itself takes the
// field's height.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/combobox_layout.h"
#include "controls/control.h"
#include "windows.h"

namespace dev::controls {
namespace {

struct ComboItem {
  std::u16string text;
  LPARAM data = 0;
};

struct ComboData {
  HWND hwnd = nullptr;
  std::vector<ComboItem> items;
  int selected = -1;
  int hot = -1;           // the item under the highlight of the open list
  HWND list = nullptr;    // the open list, a pop-up of its own
  int first = 0;          // the item in the open list's top row
  int droppedHeight = 0;  // field and list, as the template gave it
  bool focused = false;
  HFONT font = nullptr;
};

ComboData* Data(HWND window) { return FindRecord<ComboData>(window).get(); }

constexpr MessageRange kOwnMessages{"COMBOBOX", CB_GETEDITSEL, 0x0164};

HWND ComboOf(HWND list) { return reinterpret_cast<HWND>(GetWindowLongW(list, GWL_USERDATA)); }

// The window's text is the chosen item's, as WM_GETTEXT reads it.
void Select(HWND combo, ComboData* d, int index) {
  d->selected = index;
  static const char16_t empty[] = u"";
  const char16_t* text = index >= 0 ? d->items[index].text.c_str() : empty;
  DefWindowProcW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  InvalidateRect(combo, nullptr, TRUE);
}

void Notify(HWND combo, WORD code) {
  if (HWND parent = GetParent(combo))
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), code), reinterpret_cast<LPARAM>(combo));
}

ComboMetrics Metrics(const ComboData* d) { return ComboMetricsFor(FontCellHeight(d->font), Scale); }
int ItemHeight(const ComboData* d) { return Metrics(d).itemHeight; }
int FieldHeight(const ComboData* d) { return Metrics(d).fieldHeight; }

// The field keeps the height its font needs. Its own resize is not a new
// height asked from outside, so it does not pass WM_WINDOWPOSCHANGING.
void FitField(HWND combo, ComboData* d) {
  RECT r;
  GetWindowRect(combo, &r);
  SetWindowPos(combo, nullptr, 0, 0, r.right - r.left, FieldHeight(d),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
}

HWND TopLevelOf(HWND window) {
  while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
  return window;
}

// The whole rows the open list's client area holds.
int ListRows(const ComboData* d) {
  RECT rc;
  GetClientRect(d->list, &rc);
  return std::max(1, (rc.bottom - rc.top) / std::max(1, ItemHeight(d)));
}

// Scrolls the open list to show `first` in its top row, moved as little as
// shows `hot` (-1: none) and kept in range; the scroll bar follows, and shows
// only while the items do not all fit.
void ScrollListTo(ComboData* d, int first, int hot) {
  if (!d->list) return;
  int count = static_cast<int>(d->items.size());
  int rows = ListRows(d);
  d->first = ComboFirstShown(first, hot, rows, count);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, count - 1, static_cast<UINT>(rows), d->first, 0};
  SetScrollInfo(d->list, SB_VERT, &si, TRUE);
  InvalidateRect(d->list, nullptr, TRUE);
}

void CloseList(HWND combo, ComboData* d, bool chosen) {
  if (!d->list) return;
  HWND list = d->list;
  d->list = nullptr;
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
  if (chosen && d->hot >= 0 && d->hot != d->selected) {
    Select(combo, d, d->hot);
    Notify(combo, CBN_SELCHANGE);
  }
  Notify(combo, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Notify(combo, CBN_CLOSEUP);
  InvalidateRect(combo, nullptr, TRUE);
}

// The list lies below the field, as wide as the combo box and as high as its
// items, at most what the template left below the field; when they do not
// all fit it scrolls, opening where the chosen item shows.
void OpenList(HWND combo, ComboData* d) {
  if (d->list) return;
  Notify(combo, CBN_DROPDOWN);
  RECT field;
  GetWindowRect(combo, &field);
  RECT r = ComboListRect(field, d->droppedHeight, static_cast<int>(d->items.size()), Metrics(d));
  d->hot = d->selected;
  HWND list = CreateWindowExW(WS_EX_TOPMOST, kComboListClass, nullptr, WS_POPUP | WS_BORDER, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, TopLevelOf(combo), nullptr, nullptr, nullptr);
  if (!list) return;
  SetWindowLongW(list, GWL_USERDATA, reinterpret_cast<LONG_PTR>(combo));
  d->list = list;
  ScrollListTo(d, 0, d->hot);
  ShowWindow(list, SW_SHOWNOACTIVATE);
  SetCapture(list);
  InvalidateRect(combo, nullptr, TRUE);
}

void PaintArrow(HDC dc, const RECT& box) {
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  int half = std::max(2, (box.right - box.left) / 5);
  POINT tip[3] = {{cx - half, cy - half / 2}, {cx + half + 1, cy - half / 2}, {cx, cy + half / 2 + 1}};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, tip, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

void PaintField(ComboData& record) {
  HWND combo = record.hwnd;
  ComboData* d = &record;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(combo, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(combo, &rc);
  bool disabled = !IsWindowEnabled(combo);
  FillRect(dc, &rc, GetSysColorBrush(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
  FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT box = ComboButtonRect(rc);
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
  PaintArrow(dc, box);

  RECT text = ComboTextRect(rc);
  bool lit = d->focused && !d->list && !disabled;
  if (lit) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
  if (d->selected >= 0 && d->selected < static_cast<int>(d->items.size())) {
    HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(d->font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    text.left += Scale(2);
    const std::u16string& s = d->items[d->selected].text;
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);
  }
  EndPaint(combo, &ps);
}

void PaintList(HWND list) {
  HWND combo = ComboOf(list);
  ComboData* d = IsWindow(combo) ? Data(combo) : nullptr;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(list, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(list, &rc);
  FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
  if (d) {
    HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(d->font));
    SetBkMode(dc, TRANSPARENT);
    int h = ItemHeight(d);
    for (int i = d->first; i < static_cast<int>(d->items.size()) && (i - d->first) * h < rc.bottom; ++i) {
      RECT row{rc.left, (i - d->first) * h, rc.right, (i - d->first + 1) * h};
      bool lit = i == d->hot;
      if (lit) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      row.left += Scale(2);
      const std::u16string& s = d->items[i].text;
      DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
  }
  EndPaint(list, &ps);
}

// Moves the choice (or the open list's highlight) by `step` items.
void Step(HWND combo, ComboData* d, int step) {
  int count = static_cast<int>(d->items.size());
  if (count == 0) return;
  if (d->list) {
    d->hot = std::clamp(d->hot + step, 0, count - 1);
    ScrollListTo(d, d->first, d->hot);
    return;
  }
  int next = std::clamp(d->selected + step, 0, count - 1);
  if (next == d->selected) return;
  Select(combo, d, next);
  Notify(combo, CBN_SELCHANGE);
}

LRESULT Insert(ComboData* d, HWND combo, int at, LPCWSTR text) {
  ComboItem item;
  item.text = TextOf(text);
  int count = static_cast<int>(d->items.size());
  if (at < 0 || at > count) at = count;
  if (at == count && (GetWindowLongW(combo, GWL_STYLE) & CBS_SORT)) {
    at = 0;
    while (at < count && FoldedCompare(d->items[at].text, item.text) <= 0) ++at;
  }
  d->items.insert(d->items.begin() + at, item);
  if (d->selected >= at) ++d->selected;
  return at;
}

LRESULT CopyItemText(const ComboData* d, int index, LPWSTR out) {
  if (index < 0 || index >= static_cast<int>(d->items.size()) || !out) return CB_ERR;
  const std::u16string& s = d->items[index].text;
  std::copy(s.begin(), s.end(), out);
  out[s.size()] = 0;
  return static_cast<LRESULT>(s.size());
}

// ---- The messages ------------------------------------------------------------------

LRESULT OnCreate(ComboData& d, const CREATESTRUCTW* cs) {
  HWND window = d.hwnd;
  // The scroll bars a template gives belong to the list, not to the field.
  SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) & ~(WS_VSCROLL | WS_HSCROLL));
  d.droppedHeight = cs->cy;
  FitField(window, &d);
  return 0;
}

// As on the platform, a height given from outside (a dialog moving its
// controls to a template's places) is that of field and open list together;
// the window keeps the field's.
LRESULT PlaceChanging(ComboData& d, WINDOWPOS* place) {
  if (!(place->flags & SWP_NOSIZE)) {
    d.droppedHeight = place->cy;
    place->cy = FieldHeight(&d);
  }
  return 0;
}

LRESULT OnDestroy(ComboData& d) {
  if (d.list) DestroyWindow(d.list);
  d.list = nullptr;
  return 0;
}

LRESULT SetFont(ComboData& d, HFONT font, bool redraw) {
  d.font = font;
  FitField(d.hwnd, &d);
  if (redraw) InvalidateRect(d.hwnd, nullptr, TRUE);
  return 0;
}

// Opens the list, or closes it (`choose`: taking the highlighted item).
LRESULT Toggle(ComboData& d, bool choose) {
  if (d.list)
    CloseList(d.hwnd, &d, choose);
  else
    OpenList(d.hwnd, &d);
  return 0;
}

LRESULT PointerDown(ComboData& d) {
  if (GetFocus() != d.hwnd) SetFocus(d.hwnd);
  return Toggle(d, false);
}

LRESULT KeyDown(ComboData& d, WPARAM vk) {
  HWND window = d.hwnd;
  switch (vk) {
    case VK_UP:
      Step(window, &d, -1);
      break;
    case VK_DOWN:
      Step(window, &d, 1);
      break;
    case VK_RETURN:
      if (d.list) CloseList(window, &d, true);
      break;
    case VK_ESCAPE:
      if (d.list) CloseList(window, &d, false);
      break;
    case VK_F4:
      Toggle(d, true);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT FocusChange(ComboData& d, bool focused) {
  d.focused = focused;
  if (!focused) CloseList(d.hwnd, &d, false);
  InvalidateRect(d.hwnd, nullptr, TRUE);
  Notify(d.hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
  return 0;
}

bool Holds(const ComboData& d, int at) { return at >= 0 && at < static_cast<int>(d.items.size()); }

LRESULT DeleteItem(ComboData& d, int at) {
  if (!Holds(d, at)) return CB_ERR;
  d.items.erase(d.items.begin() + at);
  if (d.selected == at) Select(d.hwnd, &d, -1);
  if (d.selected > at) --d.selected;
  return static_cast<LRESULT>(d.items.size());
}

LRESULT Reset(ComboData& d) {
  d.items.clear();
  Select(d.hwnd, &d, -1);
  return CB_OKAY;
}

LRESULT SetSelection(ComboData& d, int at) {
  Select(d.hwnd, &d, Holds(d, at) ? at : -1);
  return d.selected == at ? at : CB_ERR;
}

LRESULT SetItemData(ComboData& d, int at, LPARAM data) {
  if (!Holds(d, at)) return CB_ERR;
  d.items[at].data = data;
  return CB_OKAY;
}

LRESULT FindExact(const ComboData& d, int after, LPCWSTR text) {
  std::u16string want = TextOf(text);
  int count = static_cast<int>(d.items.size());
  for (int i = 0; i < count; ++i) {
    int at = (after + 1 + i) % count;
    if (FoldedCompare(d.items[at].text, want) == 0) return at;
  }
  return CB_ERR;
}

LRESULT ShowDropDown(ComboData& d, bool show) {
  if (show)
    OpenList(d.hwnd, &d);
  else
    CloseList(d.hwnd, &d, false);
  return TRUE;
}

LRESULT DroppedRect(const ComboData& d, RECT* out) {
  if (!out) return CB_ERR;
  RECT r;
  GetWindowRect(d.hwnd, &r);
  r.bottom = r.top + d.droppedHeight;
  *out = r;
  return CB_OKAY;
}

LRESULT Dispatch(ComboData& d, UINT message, WPARAM wParam, LPARAM lParam) {
  int at = static_cast<int>(wParam);
  switch (message) {
    case WM_CREATE:
      return OnCreate(d, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_WINDOWPOSCHANGING:
      return PlaceChanging(d, reinterpret_cast<WINDOWPOS*>(lParam));
    case WM_DESTROY:
      return OnDestroy(d);
    case WM_SETFONT:
      return SetFont(d, reinterpret_cast<HFONT>(wParam), lParam != 0);
    case WM_LBUTTONDOWN:
      return PointerDown(d);
    case WM_KEYDOWN:
      return KeyDown(d, wParam);
    case WM_GETDLGCODE:
      // While the list is open, Enter and Escape belong to it, not to the dialog.
      return DLGC_WANTARROWS | (d.list ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return FocusChange(d, message == WM_SETFOCUS);
    case CB_ADDSTRING:
      return Insert(&d, d.hwnd, -1, reinterpret_cast<LPCWSTR>(lParam));
    case CB_INSERTSTRING:
      return Insert(&d, d.hwnd, at == -1 ? static_cast<int>(d.items.size()) : at, reinterpret_cast<LPCWSTR>(lParam));
    case CB_DELETESTRING:
      return DeleteItem(d, at);
    case CB_RESETCONTENT:
      return Reset(d);
    case CB_GETCOUNT:
      return static_cast<LRESULT>(d.items.size());
    case CB_GETCURSEL:
      return d.selected;
    case CB_SETCURSEL:
      return SetSelection(d, at);
    case CB_GETLBTEXT:
      return CopyItemText(&d, at, reinterpret_cast<LPWSTR>(lParam));
    case CB_GETLBTEXTLEN:
      return Holds(d, at) ? static_cast<LRESULT>(d.items[at].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
      return Holds(d, at) ? d.items[at].data : CB_ERR;
    case CB_SETITEMDATA:
      return SetItemData(d, at, lParam);
    case CB_FINDSTRINGEXACT:
      return FindExact(d, at, reinterpret_cast<LPCWSTR>(lParam));
    case CB_SHOWDROPDOWN:
      return ShowDropDown(d, wParam != 0);
    case CB_GETDROPPEDSTATE:
      return d.list ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
      return at == -1 ? FieldHeight(&d) : ItemHeight(&d);
    case CB_GETDROPPEDCONTROLRECT:
      return DroppedRect(d, reinterpret_cast<RECT*>(lParam));
    default:
      return CommonControlMessage(kOwnMessages, d, message, wParam, lParam, PaintField);
  }
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<ComboData, Dispatch>(window, message, wParam, lParam);
}

// The open list: a tap on an item chooses it, a tap outside closes the list
// and leaves the choice as it was.
LRESULT CALLBACK ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = ComboOf(window);
  ComboData* d = IsWindow(combo) ? Data(combo) : nullptr;
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: {
      if (!d) return 0;
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      RECT rc;
      GetClientRect(window, &rc);
      int at = ComboHitItem(rc, pt, static_cast<int>(d->items.size()), ItemHeight(d), d->first);
      if (at >= 0) {
        d->hot = at;
        CloseList(combo, d, true);
        return 0;
      }
      CloseList(combo, d, false);
      return 0;
    }
    case WM_VSCROLL: {
      // The arrows move a row, the track beside the thumb a page; the list
      // stays open and keeps the stylus.
      if (!d || d->list != window) return 0;
      int rows = ListRows(d);
      switch (LOWORD(wParam)) {
        case SB_LINEUP:
          ScrollListTo(d, d->first - 1, -1);
          break;
        case SB_LINEDOWN:
          ScrollListTo(d, d->first + 1, -1);
          break;
        case SB_PAGEUP:
          ScrollListTo(d, d->first - rows, -1);
          break;
        case SB_PAGEDOWN:
          ScrollListTo(d, d->first + rows, -1);
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_PAINT:
      PaintList(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace dev::controls
