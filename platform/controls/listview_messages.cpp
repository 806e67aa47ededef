// The list view's message switch. The item, column and rectangle messages
// are answered in listview_items.cpp, the window glue (record, creation,
// destruction) is in listview.cpp.
#include <algorithm>
#include <cstring>

#include "controls/listview.h"
#include "gdi/gdi.h"

namespace dev::controls {

namespace {

constexpr MessageRange kOwnMessages{"SysListView32", LVM_FIRST, LVM_FIRST + 0xFF};

// ---- Notifications from the header ---------------------------------------------------

LRESULT OnHeaderNotify(ListView& lv, NMHDR* hdr) {
  if (!hdr || hdr->hwndFrom != lv.header) return 0;
  auto* nm = reinterpret_cast<NMHEADERW*>(hdr);
  switch (hdr->code) {
    case HDN_ITEMCLICKW: {
      NMLISTVIEW click{};
      click.iItem = -1;
      click.iSubItem = nm->iItem;
      Notify(lv, &click.hdr, LVN_COLUMNCLICK);
      return 0;
    }
    case HDN_ITEMCHANGEDW:
      if (nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 &&
          nm->iItem < static_cast<int>(lv.columns.size()) &&
          lv.columns[static_cast<size_t>(nm->iItem)].width != nm->pitem->cxy) {
        lv.columns[static_cast<size_t>(nm->iItem)].width = std::max(nm->pitem->cxy, 0);
        ClampScroll(lv);
        InvalidateAll(lv);
      }
      return 0;
    default:
      return 0;
  }
}

LRESULT OnSetImageList(ListView& lv, int which, HIMAGELIST list) {
  HIMAGELIST* slot = which == LVSIL_SMALL ? &lv.smallImages
                     : which == LVSIL_STATE ? &lv.stateImages
                     : which == LVSIL_NORMAL ? &lv.normalImages
                                             : nullptr;
  if (!slot) return 0;
  HIMAGELIST old = *slot;
  *slot = list;
  if (which == LVSIL_SMALL) {
    RecomputeHeights(lv, false);
    ClampScroll(lv);
  }
  InvalidateAll(lv);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT SetColour(ListView& lv, COLORREF* slot, LPARAM value) {
  *slot = static_cast<COLORREF>(value);
  InvalidateAll(lv);
  return TRUE;
}

// The questions an owner may ask while it draws a row, which change nothing
// the rows are placed by.
bool KeepsPlacement(UINT message) {
  switch (message) {
    case LVM_GETBKCOLOR: case LVM_GETTEXTCOLOR: case LVM_GETTEXTBKCOLOR: case LVM_GETIMAGELIST:
    case LVM_GETITEMCOUNT: case LVM_GETITEMW: case LVM_GETITEMTEXTW: case LVM_GETCALLBACKMASK:
    case LVM_GETNEXTITEM: case LVM_GETITEMSTATE: case LVM_GETSELECTEDCOUNT: case LVM_GETSELECTIONMARK:
    case LVM_GETITEMRECT: case LVM_GETSUBITEMRECT: case LVM_GETITEMPOSITION: case LVM_GETVIEWRECT:
    case LVM_GETORIGIN: case LVM_GETITEMSPACING: case LVM_HITTEST: case LVM_SUBITEMHITTEST:
    case LVM_GETTOPINDEX: case LVM_GETCOUNTPERPAGE: case LVM_GETSTRINGWIDTHW: case LVM_GETCOLUMNW:
    case LVM_GETCOLUMNWIDTH: case LVM_GETHEADER: case LVM_GETEXTENDEDLISTVIEWSTYLE: case WM_GETFONT:
      return true;
    default:
      return false;
  }
}

// ---- Window messages ---------------------------------------------------------------

LRESULT Resized(ListView& lv) {
  ClampScroll(lv);
  InvalidateAll(lv);
  return 0;
}

LRESULT StyleChanged(ListView& lv) {
  lv.style = static_cast<DWORD>(GetWindowLongW(lv.hwnd, GWL_STYLE));
  RecomputeHeights(lv, false);
  return Resized(lv);
}

LRESULT SetFont(ListView& lv, WPARAM font, bool redraw) {
  lv.font = reinterpret_cast<HFONT>(font);
  if (lv.header) SendMessageW(lv.header, WM_SETFONT, font, 0);
  lv.measuredHeight = 0;
  RecomputeHeights(lv, true);
  ClampScroll(lv);
  if (redraw) InvalidateAll(lv);
  return 0;
}

LRESULT SetRedraw(ListView& lv, bool redraw) {
  lv.redraw = redraw;
  if (lv.redraw) InvalidateAll(lv);
  return 0;
}

LRESULT PaintMessage(ListView& lv) {
  HWND hwnd = lv.hwnd;
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    // fErase set means the background was not erased yet.
    if (ps.fErase) EraseBackground(lv, dc);
    Paint(lv, dc, ps.rcPaint);
  }
  if (IsWindow(hwnd)) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT PrintClient(ListView& lv, HDC dc) {
  RECT client{};
  GetClientRect(lv.hwnd, &client);
  EraseBackground(lv, dc);
  Paint(lv, dc, client);
  return 0;
}

// The focused and selected rows look otherwise with and without the focus.
LRESULT FocusChange(ListView& lv, bool focused) {
  int focus = lv.items.Next(-1, LVIS_FOCUSED);
  if (focus >= 0) InvalidateItem(lv, focus);
  for (int i = lv.items.Next(-1, LVIS_SELECTED); i >= 0; i = lv.items.Next(i, LVIS_SELECTED)) InvalidateItem(lv, i);
  NMHDR nm{};
  Notify(lv, &nm, focused ? NM_SETFOCUS : NM_KILLFOCUS);
  return 0;
}

POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

// A version above the one this control implements is refused.
LRESULT SetVersion(ListView& lv, int version) {
  if (version > COMCTL32_VERSION) return -1;
  int old = lv.version;
  lv.version = version;
  return old;
}

// ---- Items and their state -----------------------------------------------------------

HIMAGELIST ImageList(const ListView& lv, WPARAM which) {
  return which == LVSIL_SMALL    ? lv.smallImages
         : which == LVSIL_STATE  ? lv.stateImages
         : which == LVSIL_NORMAL ? lv.normalImages
                                 : nullptr;
}

LRESULT SetItemStateMessage(ListView& lv, int index, const LVITEMW* in) {
  if (!in) return FALSE;
  return SetItemState(lv, index, in->state, in->stateMask);
}

LRESULT GetItemState(const ListView& lv, int index, UINT mask) {
  return lv.items.Valid(index) ? (lv.items.At(index).state & mask) : 0;
}

// Sets an int and answers the one it had.
LRESULT Exchange(int* slot, int value) {
  int old = *slot;
  *slot = value;
  return old;
}

// ---- Geometry and columns --------------------------------------------------------------

LRESULT GetItemPosition(ListView& lv, int index, POINT* pt) {
  if (!pt || !lv.items.Valid(index)) return FALSE;
  RECT r = RowBounds(Placement(lv), index);
  *pt = POINT{r.left, r.top};
  return TRUE;
}

LRESULT GetViewRect(ListView& lv, RECT* r) {
  if (!r) return FALSE;
  LvPlacement p = Placement(lv);
  int left = p.view.left - p.scrollX;
  int top = p.view.top - p.topIndex * p.rowHeight;
  *r = RECT{left, top, left + ContentWidth(p.columnWidths), top + lv.items.Count() * p.rowHeight};
  return TRUE;
}

// The origin of icon views; report view has none.
LRESULT GetOrigin(POINT* origin) {
  if (origin) *origin = POINT{0, 0};
  return FALSE;
}

// Report view scrolls by whole rows: dy is rounded to the nearest row.
LRESULT ScrollMessage(ListView& lv, int dx, int dy) {
  int rows = dy >= 0 ? (dy + lv.rowHeight / 2) / lv.rowHeight : -((-dy + lv.rowHeight / 2) / lv.rowHeight);
  ScrollTo(lv, lv.topIndex + rows, lv.scrollX + dx);
  return TRUE;
}

LRESULT RedrawItems(ListView& lv, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, lv.items.Count() - 1);
  for (int i = first; i <= last; ++i) InvalidateItem(lv, i);
  return TRUE;
}

LRESULT ColumnWidth(const ListView& lv, int index) {
  return index >= 0 && index < static_cast<int>(lv.columns.size()) ? lv.columns[static_cast<size_t>(index)].width : 0;
}

// A mask of 0 changes every bit.
LRESULT SetExtendedStyle(ListView& lv, WPARAM maskIn, LPARAM style) {
  DWORD mask = maskIn ? static_cast<DWORD>(maskIn) : 0xFFFFFFFFu;
  DWORD old = lv.exStyle;
  lv.exStyle = (old & ~mask) | (static_cast<DWORD>(style) & mask);
  if (lv.exStyle != old) InvalidateAll(lv);
  return old;
}

// Rectangles, positions, scrolling and columns.
LRESULT GeometryMessage(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  switch (message) {
    case LVM_GETITEMRECT:
      return GetItemRect(lv, index, reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT:
      return GetSubItemRect(lv, index, reinterpret_cast<RECT*>(lParam));
    case LVM_GETITEMPOSITION:
      return GetItemPosition(lv, index, reinterpret_cast<POINT*>(lParam));
    case LVM_SETITEMPOSITION:
      return FALSE;  // items keep their rows in report view
    case LVM_GETVIEWRECT:
      return GetViewRect(lv, reinterpret_cast<RECT*>(lParam));
    case LVM_GETORIGIN:
      return GetOrigin(reinterpret_cast<POINT*>(lParam));
    case LVM_GETITEMSPACING:
      return MAKELONG(ContentWidth(Placement(lv).columnWidths), lv.rowHeight);
    case LVM_HITTEST:
      return HitTestMessage(lv, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST:
      return HitTestMessage(lv, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE:
      return EnsureVisible(lv, index, LOWORD(lParam) != 0);
    case LVM_SCROLL:
      return ScrollMessage(lv, static_cast<int>(wParam), static_cast<int>(lParam));
    case LVM_REDRAWITEMS:
      return RedrawItems(lv, index, static_cast<int>(lParam));
    case LVM_UPDATE:
      InvalidateItem(lv, index);
      return TRUE;
    case LVM_ARRANGE:
      return TRUE;
    case LVM_GETTOPINDEX:
      return lv.topIndex;
    case LVM_GETCOUNTPERPAGE:
      return PageCount(lv);
    case LVM_GETSTRINGWIDTHW:
      return lParam ? TextWidth(lv, std::u16string(reinterpret_cast<LPCWSTR>(lParam))) : 0;
    case LVM_INSERTCOLUMNW:
      return InsertColumn(lv, index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
      return DeleteColumn(lv, index);
    case LVM_GETCOLUMNW:
      return GetColumn(lv, index, reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW:
      return SetColumn(lv, index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH:
      return ColumnWidth(lv, index);
    case LVM_SETCOLUMNWIDTH:
      return SetColumnWidth(lv, index, static_cast<SHORT>(LOWORD(lParam)));
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(lv.header);
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return lv.exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return SetExtendedStyle(lv, wParam, lParam);
    default:
      return NotHandled(kOwnMessages, lv.hwnd, message, wParam, lParam);
  }
}

// Colours, image lists, items and their state; the rest goes on to
// GeometryMessage.
LRESULT ItemMessage(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  switch (message) {
    case LVM_GETBKCOLOR:
      return lv.bkColor;
    case LVM_SETBKCOLOR:
      return SetColour(lv, &lv.bkColor, lParam);
    case LVM_GETTEXTCOLOR:
      return lv.textColor;
    case LVM_SETTEXTCOLOR:
      return SetColour(lv, &lv.textColor, lParam);
    case LVM_GETTEXTBKCOLOR:
      return lv.textBkColor;
    case LVM_SETTEXTBKCOLOR:
      return SetColour(lv, &lv.textBkColor, lParam);
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(ImageList(lv, wParam));
    case LVM_SETIMAGELIST:
      return OnSetImageList(lv, index, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETITEMCOUNT:
      return lv.items.Count();
    case LVM_SETITEMCOUNT:
      return TRUE;
    case LVM_GETITEMW:
      return GetItem(lv, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMW:
      return SetItem(lv, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_INSERTITEMW:
      return InsertItem(lv, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM:
      return DeleteItem(lv, index);
    case LVM_DELETEALLITEMS:
      return DeleteAllItems(lv);
    case LVM_GETITEMTEXTW:
      return GetItemText(lv, index, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW:
      return SetItemText(lv, index, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETCALLBACKMASK:
      return lv.callbackMask;
    case LVM_SETCALLBACKMASK:
      lv.callbackMask = static_cast<UINT>(wParam);
      return TRUE;
    case LVM_GETNEXTITEM:
      return GetNextItem(lv, index, LOWORD(lParam));
    case LVM_FINDITEMW:
      return FindItem(lv, index, reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_SETITEMSTATE:
      return SetItemStateMessage(lv, index, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMSTATE:
      return GetItemState(lv, index, static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
      return lv.items.CountWithState(LVIS_SELECTED);
    case LVM_GETSELECTIONMARK:
      return lv.selectionMark;
    case LVM_SETSELECTIONMARK:
      return Exchange(&lv.selectionMark, static_cast<int>(lParam));
    case LVM_SORTITEMS:
      return SortItems(lv, static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    default:
      return GeometryMessage(lv, message, wParam, lParam);
  }
}

}  // namespace

// The window messages; the list view's own go on to ItemMessage.
LRESULT ListViewMessage(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam) {
  if (lv.paintLayout && !KeepsPlacement(message)) lv.paintLayout.reset();
  switch (message) {
    case WM_SIZE:
      return Resized(lv);
    case WM_STYLECHANGED:
      return StyleChanged(lv);
    case WM_SETFONT:
      return SetFont(lv, wParam, LOWORD(lParam) != 0);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(lv.font);
    case WM_SETREDRAW:
      return SetRedraw(lv, wParam != 0);
    case WM_ERASEBKGND:
      EraseBackground(lv, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PAINT:
      return PaintMessage(lv);
    case WM_PRINTCLIENT:
      return PrintClient(lv, reinterpret_cast<HDC>(wParam));
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return FocusChange(lv, message == WM_SETFOCUS);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(lv, PointOf(lParam), message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(lv, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(lv, PointOf(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      lv.thumbDrag = false;
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(lv, static_cast<UINT>(wParam));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(lv, message == WM_VSCROLL, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      return 0;
    case WM_NOTIFY:
      return OnHeaderNotify(lv, reinterpret_cast<NMHDR*>(lParam));
    case CCM_SETVERSION:
      return SetVersion(lv, static_cast<int>(wParam));
    case CCM_GETVERSION:
      return lv.version;
    default:
      return ItemMessage(lv, message, wParam, lParam);
  }
}

}  // namespace dev::controls
