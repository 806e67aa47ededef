// Painting of the list view. Order on WM_PAINT: BeginPaint has the background
// erased (WM_ERASEBKGND, in the list's background colour; under the rows of
// an owner-drawn list only where no row lies, since its owner paints each
// row whole) before anything else, so whatever the owner paints at the
// CDDS_PREPAINT stage of
// NM_CUSTOMDRAW stays; then every row in the update area is drawn, by the
// owner through WM_DRAWITEM (LVS_OWNERDRAWFIXED) or by the list itself; the
// scroll bars come last. The header band belongs to the header child window
// and is clipped away from the list's own painting.
#include <algorithm>

#include "controls/listview.h"
#include "gdi/gdi.h"

namespace dev::controls {

namespace {

bool Intersects(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void Fill(HDC dc, RECT r, int sysColor) {
  if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, GetSysColorBrush(sysColor));
}

bool HasFocus(const ListView& lv) { return GetFocus() == lv.hwnd; }

// Whether the list shows an item as selected: with the focus, or always with
// LVS_SHOWSELALWAYS.
bool ShowsSelected(const ListView& lv, const LvItem& item) {
  return (item.state & LVIS_SELECTED) && (HasFocus(lv) || (lv.style & LVS_SHOWSELALWAYS));
}

bool ShowsFocus(const ListView& lv, const LvItem& item) { return (item.state & LVIS_FOCUSED) && HasFocus(lv); }

RECT RowsArea(const ListView& lv) {
  LvAreas a = Areas(lv);
  RECT r = a.client;
  r.top = a.view.top;
  return r;
}

// A small solid triangle pointing `dir` (0 up, 1 down, 2 left, 3 right) in the middle of `r`.
void Arrow(HDC dc, const RECT& r, int dir, int sysColor) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int n = std::max(std::min(w, h) / 4, 2);
  int cx = r.left + w / 2, cy = r.top + h / 2;
  HBRUSH brush = GetSysColorBrush(sysColor);
  for (int k = 0; k < n; ++k) {
    RECT line{};
    if (dir == 0) line = RECT{cx - k, cy - n / 2 + k, cx + k + 1, cy - n / 2 + k + 1};
    if (dir == 1) line = RECT{cx - k, cy + n / 2 - k, cx + k + 1, cy + n / 2 - k + 1};
    if (dir == 2) line = RECT{cx - n / 2 + k, cy - k, cx - n / 2 + k + 1, cy + k + 1};
    if (dir == 3) line = RECT{cx + n / 2 - k, cy - k, cx + n / 2 - k + 1, cy + k + 1};
    FillRect(dc, &line, brush);
  }
}

// A raised button face: the edge's rings, then the face inside them, so that
// no pixel is painted twice.
void Button(HDC dc, RECT r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, int total, int page, int pos) {
  ScrollBarParts s = LayoutScrollBar(bar, vertical, total, page, pos);
  // The track shows on either side of the thumb; the thumb covers the rest.
  Fill(dc, s.pageUp, COLOR_SCROLLBAR);
  Fill(dc, s.pageDown, COLOR_SCROLLBAR);
  Button(dc, s.lineUp);
  Button(dc, s.lineDown);
  Arrow(dc, s.lineUp, vertical ? 0 : 2, COLOR_BTNTEXT);
  Arrow(dc, s.lineDown, vertical ? 1 : 3, COLOR_BTNTEXT);
  Button(dc, s.thumb);
}

// A scroll bar through its kept image: drawn afresh (into the image) only
// when its size, its range and position or the colours it is drawn in have
// changed since it was last drawn. The drawing does not depend on where the
// bar lies, only on its size.
void DrawKeptScrollBar(ListView::BarImage& image, HDC dc, const RECT& bar, bool vertical, int total, int page,
                       int pos) {
  static const int kColours[7] = {COLOR_SCROLLBAR,  COLOR_BTNFACE,   COLOR_BTNTEXT,  COLOR_3DLIGHT,
                                  COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
  int width = bar.right - bar.left, height = bar.bottom - bar.top;
  if (width <= 0 || height <= 0) return;
  gdi::Surface& pixels = image.image.pixels;
  bool same = pixels.width == width && pixels.height == height && image.total == total &&
              image.page == page && image.pos == pos;
  for (int i = 0; i < 7; ++i) {
    COLORREF c = GetSysColor(kColours[i]);
    if (image.colours[i] != c) same = false;
    image.colours[i] = c;
  }
  if (!same) {
    pixels.Resize(width, height);
    image.total = total;
    image.page = page;
    image.pos = pos;
    HDC own = gdi::CreateSurfaceDC(&pixels, POINT{0, 0}, RECT{0, 0, width, height});
    DrawScrollBar(own, RECT{0, 0, width, height}, vertical, total, page, pos);
    gdi::ReleaseSurfaceDC(own);
    image.image.Seal();
  }
  gdi::DrawKept(dc, bar.left, bar.top, image.image);
}

void DrawGridLines(const ListView& lv, HDC dc) {
  LvPlacement p = Placement(lv);
  RECT area = RowsArea(lv);
  HBRUSH brush = GetSysColorBrush(COLOR_3DFACE);
  int right = std::min<int>(area.right, p.view.left - p.scrollX + ContentWidth(p.columnWidths));
  for (int y = p.view.top + p.rowHeight - 1; y < area.bottom; y += p.rowHeight) {
    RECT line{area.left, y, right, y + 1};
    FillRect(dc, &line, brush);
  }
  int x = p.view.left - p.scrollX;
  for (int w : p.columnWidths) {
    x += w;
    RECT line{x - 1, area.top, x, area.bottom};
    if (line.left >= area.left && line.left < area.right) FillRect(dc, &line, brush);
  }
}

UINT CustomDrawState(const ListView& lv, const LvItem& item) {
  UINT state = 0;
  if (ShowsSelected(lv, item)) state |= CDIS_SELECTED;
  if (ShowsFocus(lv, item)) state |= CDIS_FOCUS;
  return state;
}

// The custom-draw record of one row at one drawing stage.
NMLVCUSTOMDRAW ItemDrawRecord(ListView& lv, HDC dc, const RECT& row, int index, DWORD stage, COLORREF text,
                              COLORREF textBk) {
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = stage;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = row;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index);
  cd.nmcd.uItemState = CustomDrawState(lv, lv.items.At(index));
  cd.nmcd.lItemlParam = lv.items.At(index).param;
  cd.clrText = text;
  cd.clrTextBk = textBk;
  return cd;
}

// The list's own drawing of one row: selection highlight, icon, one text per column, focus.
void DrawRow(ListView& lv, HDC dc, int index, LRESULT paintMode) {
  LvPlacement p = Placement(lv);
  RECT row = RowBounds(p, index);
  COLORREF text = lv.textColor, textBk = lv.textBkColor;
  LRESULT itemMode = CDRF_DODEFAULT;
  HWND hwnd = lv.hwnd;
  if (paintMode & CDRF_NOTIFYITEMDRAW) {
    NMLVCUSTOMDRAW cd = ItemDrawRecord(lv, dc, row, index, CDDS_ITEMPREPAINT, text, textBk);
    itemMode = Notify(lv, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    if (lv.destroyed || !IsWindow(hwnd) || !lv.items.Valid(index)) return;
    if (itemMode & CDRF_SKIPDEFAULT) return;
    text = cd.clrText;
    textBk = cd.clrTextBk;
  }
  const LvItem& item = lv.items.At(index);
  bool selected = ShowsSelected(lv, item);
  bool fullRow = (lv.exStyle & LVS_EX_FULLROWSELECT) != 0;
  RECT label = LabelBounds(p, index);
  if (textBk != CLR_NONE) FillRect(dc, &row, gdi::SolidBrushFor(textBk));
  if (selected) {
    RECT highlight = fullRow ? row : label;
    Fill(dc, highlight, COLOR_HIGHLIGHT);
  }
  if (lv.smallImages && item.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(lv.smallImages, &cx, &cy);
    UINT style = (selected && HasFocus(lv)) ? ILD_SELECTED : ILD_NORMAL;
    ImageList_Draw(lv.smallImages, item.image, dc, row.left, row.top + (row.bottom - row.top - cy) / 2, style);
  }
  SetBkMode(dc, TRANSPARENT);
  for (int c = 0; c < static_cast<int>(lv.columns.size()); ++c) {
    RECT cell = c == 0 ? label : CellBounds(p, index, c);
    cell.left += Scale(c == 0 ? 2 : 6);
    cell.right -= Scale(2);
    if (cell.right <= cell.left) continue;
    UINT align = 0;
    int justify = lv.columns[static_cast<size_t>(c)].fmt & LVCFMT_JUSTIFYMASK;
    if (justify == LVCFMT_RIGHT) align = DT_RIGHT;
    if (justify == LVCFMT_CENTER) align = DT_CENTER;
    bool highlighted = selected && (fullRow || c == 0);
    SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    std::u16string s = DisplayText(lv, index, c);
    if (lv.destroyed || !lv.items.Valid(index)) return;
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &cell,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
  }
  if (ShowsFocus(lv, lv.items.At(index))) {
    RECT focus = fullRow ? row : label;
    DrawFocusRect(dc, &focus);
  }
  if (itemMode & CDRF_NOTIFYPOSTPAINT) {
    NMLVCUSTOMDRAW cd = ItemDrawRecord(lv, dc, row, index, CDDS_ITEMPOSTPAINT, text, textBk);
    Notify(lv, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

// `enabled` and the list's ID (lv.id, read again by the prepaint
// notification) are the list's as its paint began.
void OwnerDrawRow(ListView& lv, HDC dc, int index, bool enabled) {
  const LvItem& item = lv.items.At(index);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTVIEW;
  dis.CtlID = static_cast<UINT>(lv.id);
  dis.itemID = static_cast<UINT>(index);
  dis.itemAction = ODA_DRAWENTIRE;
  if (ShowsSelected(lv, item)) dis.itemState |= ODS_SELECTED;
  if (ShowsFocus(lv, item)) dis.itemState |= ODS_FOCUS;
  if (!enabled) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = lv.hwnd;
  dis.hDC = dc;
  dis.rcItem = RowBounds(Placement(lv), index);
  dis.itemData = static_cast<ULONG_PTR>(item.param);
  if (lv.notify && IsWindow(lv.notify))
    SendMessageW(lv.notify, WM_DRAWITEM, static_cast<WPARAM>(lv.id), reinterpret_cast<LPARAM>(&dis));
}

}  // namespace

void EraseBackground(ListView& lv, HDC dc) {
  if (!dc || lv.bkColor == CLR_NONE) return;
  RECT area = RowsArea(lv);
  HBRUSH brush = gdi::SolidBrushFor(lv.bkColor);
  int shown = 0;
  LvPlacement p = Placement(lv);
  if ((lv.style & LVS_OWNERDRAWFIXED) && lv.items.Count() > lv.topIndex) {
    int viewHeight = p.view.bottom - p.view.top;
    shown = std::min(lv.items.Count() - lv.topIndex, (viewHeight + p.rowHeight - 1) / p.rowHeight);
  }
  if (shown <= 0) {
    FillRect(dc, &area, brush);
    return;
  }
  // The rows' owner paints them whole: erase around them only.
  RECT first = RowBounds(p, lv.topIndex), last = RowBounds(p, lv.topIndex + shown - 1);
  RECT rows{std::max(first.left, area.left), std::max(first.top, area.top), std::min(first.right, area.right),
            std::min(last.bottom, area.bottom)};
  if (rows.right <= rows.left || rows.bottom <= rows.top) {
    FillRect(dc, &area, brush);
    return;
  }
  RECT parts[4] = {{area.left, area.top, area.right, rows.top},
                   {area.left, rows.top, rows.left, rows.bottom},
                   {rows.right, rows.top, area.right, rows.bottom},
                   {area.left, rows.bottom, area.right, area.bottom}};
  for (RECT& r : parts)
    if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, brush);
}

void Paint(ListView& lv, HDC dc, const RECT& paintRect) {
  HWND hwnd = lv.hwnd;
  RECT client{};
  GetClientRect(hwnd, &client);
  RECT rows = RowsArea(lv);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, rows.left, rows.top, rows.right, rows.bottom);
  HGDIOBJ oldFont = SelectObject(dc, lv.font ? static_cast<HGDIOBJ>(lv.font) : GetStockObject(SYSTEM_FONT));
  SetTextColor(dc, lv.textColor);
  if (lv.textBkColor != CLR_NONE) SetBkColor(dc, lv.textBkColor);
  // Owner-drawn rows get the DC with a transparent background mode, so their
  // texts lie over whatever the owner filled the row with.
  SetBkMode(dc, TRANSPARENT);

  NMLVCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = client;
  cd.clrText = lv.textColor;
  cd.clrTextBk = lv.textBkColor;
  LRESULT mode = Notify(lv, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (lv.destroyed || !IsWindow(hwnd)) return;

  if (!(mode & CDRF_SKIPDEFAULT)) {
    lv.paintLayout.reset();
    lv.paintLayout = Placement(lv);
    LvPlacement p = *lv.paintLayout;
    int viewHeight = p.view.bottom - p.view.top;
    int last = std::min(lv.items.Count(), lv.topIndex + (viewHeight + p.rowHeight - 1) / p.rowHeight);
    bool ownerDraw = (lv.style & LVS_OWNERDRAWFIXED) != 0;
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    for (int i = lv.topIndex; i < last && i < lv.items.Count(); ++i) {
      if (!Intersects(RowBounds(Placement(lv), i), paintRect)) continue;
      if (ownerDraw)
        OwnerDrawRow(lv, dc, i, enabled);
      else
        DrawRow(lv, dc, i, mode);
      if (lv.destroyed || !IsWindow(hwnd)) return;
    }
    if (lv.exStyle & LVS_EX_GRIDLINES) DrawGridLines(lv, dc);
    lv.paintLayout.reset();
    if (mode & CDRF_NOTIFYPOSTPAINT) {
      NMLVCUSTOMDRAW post{};
      post.nmcd.dwDrawStage = CDDS_POSTPAINT;
      post.nmcd.hdc = dc;
      post.nmcd.rc = client;
      post.clrText = lv.textColor;
      post.clrTextBk = lv.textBkColor;
      Notify(lv, &post.nmcd.hdr, NM_CUSTOMDRAW);
      if (lv.destroyed || !IsWindow(hwnd)) return;
    }
  }
  SelectObject(dc, oldFont);
  RestoreDC(dc, saved);

  LvMetrics m = Metrics(lv);
  LvAreas a = ComputeAreas(m);
  if (a.vertical) DrawKeptScrollBar(lv.barImages[0], dc, a.vbar, true, m.itemCount, CountPerPage(m, a), lv.topIndex);
  if (a.horizontal)
    DrawKeptScrollBar(lv.barImages[1], dc, a.hbar, false, m.contentWidth, a.view.right - a.view.left, lv.scrollX);
  if (a.vertical && a.horizontal) Fill(dc, a.corner, COLOR_BTNFACE);
}

}  // namespace dev::controls
