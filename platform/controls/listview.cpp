// The list view's window: its record, creation and destruction around the
// message switch (listview_messages.cpp), and the geometry and state helpers
// the other parts share.
#include "controls/listview.h"

#include <algorithm>

namespace dev::controls {

// ---- The window ------------------------------------------------------------------

namespace {

void OnCreate(ListView& lv, const CREATESTRUCTW* cs) {
  lv.style = static_cast<DWORD>(GetWindowLongW(lv.hwnd, GWL_STYLE));
  lv.notify = cs ? cs->hwndParent : GetParent(lv.hwnd);
  lv.id = GetDlgCtrlID(lv.hwnd);
  lv.bkColor = GetSysColor(COLOR_WINDOW);
  lv.textColor = GetSysColor(COLOR_WINDOWTEXT);
  lv.textBkColor = GetSysColor(COLOR_WINDOW);
  DWORD headerStyle = WS_CHILD | HDS_HORZ | ((lv.style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
  lv.header = CreateWindowExW(0, WC_HEADERW, nullptr, headerStyle, 0, 0, 0, 0, lv.hwnd, nullptr,
                              cs ? cs->hInstance : nullptr, nullptr);
  RecomputeHeights(lv, true);
  PlaceHeader(lv);
}

void OnDestroy(ListView& lv) {
  HWND hwnd = lv.hwnd;
  if (lv.notify && IsWindow(lv.notify) && lv.items.Count() > 0) {
    NMLISTVIEW nm{};
    nm.iItem = -1;
    LRESULT quiet = Notify(lv, &nm.hdr, LVN_DELETEALLITEMS);
    for (int i = 0; !quiet && i < lv.items.Count() && IsWindow(lv.notify); ++i) {
      NMLISTVIEW each{};
      each.iItem = i;
      each.lParam = lv.items.At(i).param;
      Notify(lv, &each.hdr, LVN_DELETEITEM);
    }
  }
  lv.items.Clear();
  if (!(lv.style & LVS_SHAREIMAGELISTS)) {
    // The list owns its image lists unless they are shared.
    if (lv.normalImages) ImageList_Destroy(lv.normalImages);
    if (lv.smallImages) ImageList_Destroy(lv.smallImages);
    if (lv.stateImages) ImageList_Destroy(lv.stateImages);
  }
  lv.normalImages = lv.smallImages = lv.stateImages = nullptr;
  lv.destroyed = true;
  DropRecord(hwnd);
}

// The window's life around the message switch: the record takes the style
// at WM_NCCREATE, builds the header at WM_CREATE and answers nothing once
// WM_DESTROY has begun.
LRESULT WindowMessage(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      lv.style = static_cast<DWORD>(GetWindowLongW(lv.hwnd, GWL_STYLE));
      return DefWindowProcW(lv.hwnd, message, wParam, lParam);
    case WM_CREATE:
      OnCreate(lv, reinterpret_cast<const CREATESTRUCTW*>(lParam));
      return 0;
    case WM_DESTROY:
      OnDestroy(lv);
      return DefWindowProcW(lv.hwnd, message, wParam, lParam);
    default:
      if (lv.destroyed) return DefWindowProcW(lv.hwnd, message, wParam, lParam);
      return ListViewMessage(lv, message, wParam, lParam);
  }
}

}  // namespace

std::shared_ptr<ListView> FindListView(HWND hwnd) { return FindRecord<ListView>(hwnd); }

// ---- Geometry ------------------------------------------------------------------------------

bool ShowsHeader(const ListView& lv) { return lv.header && !(lv.style & LVS_NOCOLUMNHEADER); }

LvMetrics Metrics(const ListView& lv) {
  RECT client{};
  GetClientRect(lv.hwnd, &client);
  LvMetrics m;
  m.width = client.right - client.left;
  m.height = client.bottom - client.top;
  m.headerHeight = ShowsHeader(lv) ? lv.headerHeight : 0;
  m.rowHeight = std::max(lv.rowHeight, 1);
  int content = 0;
  for (const LvColumn& c : lv.columns) content += std::max(c.width, 0);
  m.contentWidth = content;
  m.itemCount = lv.items.Count();
  m.scrollBarSize = GetSystemMetrics(SM_CXVSCROLL);
  m.noScroll = (lv.style & LVS_NOSCROLL) != 0;
  return m;
}

LvAreas Areas(const ListView& lv) { return ComputeAreas(Metrics(lv)); }

const LvPlacement& Placement(const ListView& lv) {
  if (lv.paintLayout) return *lv.paintLayout;
  LvPlacement& p = lv.layoutScratch;
  p.view = Areas(lv).view;
  p.rowHeight = std::max(lv.rowHeight, 1);
  p.topIndex = lv.topIndex;
  p.scrollX = lv.scrollX;
  p.columnWidths.clear();
  for (const LvColumn& c : lv.columns) p.columnWidths.push_back(std::max(c.width, 0));
  p.iconWidth = 0;
  if (lv.smallImages) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(lv.smallImages, &cx, &cy);
    p.iconWidth = cx;
  }
  return p;
}

int PageCount(const ListView& lv) {
  LvMetrics m = Metrics(lv);
  return CountPerPage(m, ComputeAreas(m));
}

void PlaceHeader(ListView& lv) {
  if (!lv.header) return;
  bool shown = (GetWindowLongW(lv.header, GWL_STYLE) & WS_VISIBLE) != 0;
  if (!ShowsHeader(lv)) {
    if (shown) ShowWindow(lv.header, SW_HIDE);
    return;
  }
  // The header spans the columns (at least the client width) and moves
  // sideways with the rows.
  LvMetrics m = Metrics(lv);
  LvAreas a = ComputeAreas(m);
  int width = std::max(m.contentWidth, static_cast<int>(a.client.right)) + lv.scrollX;
  RECT place{-lv.scrollX, 0, width - lv.scrollX, lv.headerHeight};
  if (!EqualRect(&place, &lv.headerPlace)) {
    SetWindowPos(lv.header, nullptr, place.left, 0, width, lv.headerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    lv.headerPlace = place;
  }
  if (!shown) ShowWindow(lv.header, SW_SHOWNA);
}

void ClampScroll(ListView& lv) {
  LvMetrics m = Metrics(lv);
  LvAreas a = ComputeAreas(m);
  int top = std::clamp(lv.topIndex, 0, MaxTopIndex(m, a));
  int x = std::clamp(lv.scrollX, 0, MaxScrollX(m, a));
  if (top != lv.topIndex || x != lv.scrollX) InvalidateAll(lv);
  lv.topIndex = top;
  lv.scrollX = x;
  PlaceHeader(lv);
}

void RecomputeHeights(ListView& lv, bool askOwner) {
  lv.textHeight = FontCellHeight(lv.font);
  lv.headerHeight = HeaderHeightFor(lv.textHeight);
  int height = lv.textHeight + Scale(2);
  if (lv.smallImages) {
    // With a small image list the rows are as high as its icons.
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(lv.smallImages, &cx, &cy) && cy > 0) height = cy;
  }
  if (askOwner && (lv.style & LVS_OWNERDRAWFIXED) && lv.notify) {
    // The owner of a fixed owner-drawn list may choose the row height; an
    // owner that leaves the proposed height alone keeps the list's own rule.
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTVIEW;
    mis.CtlID = static_cast<UINT>(lv.id);
    mis.itemHeight = static_cast<UINT>(height);
    SendMessageW(lv.notify, WM_MEASUREITEM, static_cast<WPARAM>(lv.id), reinterpret_cast<LPARAM>(&mis));
    if (lv.destroyed) return;
    if (mis.itemHeight != static_cast<UINT>(height) && static_cast<int>(mis.itemHeight) > 0)
      lv.measuredHeight = static_cast<int>(mis.itemHeight);
  }
  lv.rowHeight = lv.measuredHeight > 0 ? lv.measuredHeight : std::max(height, 1);
}

// ---- State -------------------------------------------------------------------------------

LRESULT Notify(ListView& lv, NMHDR* header, UINT code) {
  // The identifier is read anew: a program may change it with SetWindowLong.
  if (!lv.destroyed) lv.id = GetDlgCtrlID(lv.hwnd);
  header->hwndFrom = lv.hwnd;
  header->idFrom = static_cast<UINT_PTR>(lv.id);
  header->code = code;
  if (lv.destroyed || !lv.notify || !IsWindow(lv.notify)) return 0;
  return SendMessageW(lv.notify, WM_NOTIFY, static_cast<WPARAM>(lv.id), reinterpret_cast<LPARAM>(header));
}

namespace {

// One item's state change with its two notifications. False when the owner
// refused it or the list went away.
bool ChangeOne(ListView& lv, int index, UINT state, UINT mask) {
  if (!lv.items.Valid(index)) return false;
  UINT old = lv.items.At(index).state;
  UINT now = (old & ~mask) | (state & mask);
  if (now == old) return true;
  NMLISTVIEW nm{};
  nm.iItem = index;
  nm.uNewState = now;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = lv.items.At(index).param;
  if (Notify(lv, &nm.hdr, LVN_ITEMCHANGING)) return false;
  if (lv.destroyed || !lv.items.Valid(index)) return false;
  lv.items.At(index).state = now;
  InvalidateItem(lv, index);
  NMLISTVIEW done = nm;
  Notify(lv, &done.hdr, LVN_ITEMCHANGED);
  return !lv.destroyed;
}

}  // namespace

bool SetItemState(ListView& lv, int index, UINT state, UINT mask) {
  if (index == -1) {
    // Every item; a single-selection list cannot select them all.
    if ((lv.style & LVS_SINGLESEL) && (mask & state & LVIS_SELECTED)) mask &= ~LVIS_SELECTED;
    if (mask & state & LVIS_FOCUSED) mask &= ~LVIS_FOCUSED;
    for (int i = 0; i < lv.items.Count(); ++i)
      if (!ChangeOne(lv, i, state, mask) && lv.destroyed) return false;
    return true;
  }
  if (!lv.items.Valid(index)) return false;
  LPARAM param = lv.items.At(index).param;
  auto relocate = [&]() {
    // The owner may have changed the list while it was told; follow the item.
    if (lv.items.Valid(index) && lv.items.At(index).param == param) return true;
    index = lv.items.FindParam(-1, param, false);
    return index >= 0;
  };
  if (mask & state & LVIS_FOCUSED) {
    for (int i = lv.items.Next(-1, LVIS_FOCUSED); i >= 0; i = lv.items.Next(i, LVIS_FOCUSED))
      if (i != index && !ChangeOne(lv, i, 0, LVIS_FOCUSED) && lv.destroyed) return false;
    if (!relocate()) return false;
  }
  if ((mask & state & LVIS_SELECTED) && (lv.style & LVS_SINGLESEL)) {
    for (int i = lv.items.Next(-1, LVIS_SELECTED); i >= 0; i = lv.items.Next(i, LVIS_SELECTED))
      if (i != index && !ChangeOne(lv, i, 0, LVIS_SELECTED) && lv.destroyed) return false;
    if (!relocate()) return false;
  }
  bool ok = ChangeOne(lv, index, state, mask);
  if (ok && (mask & state & LVIS_SELECTED)) lv.selectionMark = index;
  return ok;
}

std::u16string DisplayText(ListView& lv, int index, int subItem) {
  if (!lv.items.Valid(index)) return std::u16string();
  const LvItem& item = lv.items.At(index);
  if (!item.IsCallback(subItem)) return item.Text(subItem);
  char16_t buffer[MAX_PATH] = {};
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = MAX_PATH;
  info.item.lParam = item.param;
  Notify(lv, &info.hdr, LVN_GETDISPINFOW);
  if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACKW) return std::u16string();
  std::u16string text;
  for (int i = 0; i < MAX_PATH && info.item.pszText[i]; ++i) text.push_back(info.item.pszText[i]);
  return text;
}

void InvalidateAll(ListView& lv) {
  if (lv.redraw && !lv.destroyed) InvalidateRect(lv.hwnd, nullptr, TRUE);
}

void InvalidateItem(ListView& lv, int index) {
  if (!lv.redraw || lv.destroyed || !lv.items.Valid(index) || user::WholeClientPending(lv.hwnd)) return;
  LvAreas a = Areas(lv);
  RECT row = RowBounds(Placement(lv), index);
  RECT strip{a.view.left, std::max(row.top, a.view.top), a.view.right, std::min(row.bottom, a.view.bottom)};
  if (strip.bottom > strip.top) InvalidateRect(lv.hwnd, &strip, TRUE);
}

bool EnsureVisible(ListView& lv, int index, bool partialOk) {
  if (!lv.items.Valid(index)) return false;
  LvMetrics m = Metrics(lv);
  LvAreas a = ComputeAreas(m);
  int top = TopIndexToShow(index, lv.topIndex, m.rowHeight, a.view.bottom - a.view.top, partialOk, MaxTopIndex(m, a));
  ScrollTo(lv, top, lv.scrollX);
  return true;
}

void ScrollTo(ListView& lv, int topIndex, int scrollX) {
  LvMetrics m = Metrics(lv);
  LvAreas a = ComputeAreas(m);
  topIndex = std::clamp(topIndex, 0, MaxTopIndex(m, a));
  scrollX = std::clamp(scrollX, 0, MaxScrollX(m, a));
  if (topIndex == lv.topIndex && scrollX == lv.scrollX) return;
  bool moved = scrollX != lv.scrollX;
  lv.topIndex = topIndex;
  lv.scrollX = scrollX;
  if (moved) PlaceHeader(lv);
  InvalidateAll(lv);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<ListView, WindowMessage>(hwnd, message, wParam, lParam);
}

}  // namespace dev::controls
