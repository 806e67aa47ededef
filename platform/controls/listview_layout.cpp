#include "controls/listview_layout.h"

#include <algorithm>

namespace dev::controls {

namespace {

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

bool Inside(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

}  // namespace

LvAreas ComputeAreas(const LvMetrics& m) {
  LvAreas a;
  int w = std::max(m.width, 0), h = std::max(m.height, 0);
  int sb = std::max(m.scrollBarSize, 0);
  int rowHeight = std::max(m.rowHeight, 1);
  bool v = false, hz = false;
  if (!m.noScroll) {
    // Two rounds settle it: each bar can only make the other more needed.
    for (int round = 0; round < 2; ++round) {
      int viewW = w - (v ? sb : 0);
      int viewH = h - m.headerHeight - (hz ? sb : 0);
      int perPage = std::max(viewH, 0) / rowHeight;
      v = m.itemCount > perPage;
      hz = m.contentWidth > viewW;
      viewW = w - (v ? sb : 0);
      hz = m.contentWidth > viewW;
    }
  }
  a.vertical = v;
  a.horizontal = hz;
  int clientR = std::max(w - (v ? sb : 0), 0), clientB = std::max(h - (hz ? sb : 0), 0);
  a.client = Rect(0, 0, clientR, clientB);
  a.view = Rect(0, std::min(m.headerHeight, clientB), clientR, clientB);
  if (v) a.vbar = Rect(clientR, 0, w, clientB);
  if (hz) a.hbar = Rect(0, clientB, clientR, h);
  if (v && hz) a.corner = Rect(clientR, clientB, w, h);
  return a;
}

int CountPerPage(const LvMetrics& m, const LvAreas& a) {
  return std::max(a.view.bottom - a.view.top, 0) / std::max(m.rowHeight, 1);
}

int MaxTopIndex(const LvMetrics& m, const LvAreas& a) { return std::max(m.itemCount - CountPerPage(m, a), 0); }

int MaxScrollX(const LvMetrics& m, const LvAreas& a) {
  return std::max(m.contentWidth - (a.view.right - a.view.left), 0);
}

int TopIndexToShow(int index, int topIndex, int rowHeight, int viewHeight, bool partialOk, int maxTop) {
  rowHeight = std::max(rowHeight, 1);
  int whole = std::max(viewHeight / rowHeight, 1);
  int top = topIndex;
  if (index < top) {
    top = index;
  } else {
    bool partlyShown = (index - top) * rowHeight < viewHeight;
    bool wholly = index < top + whole;
    if (!wholly && !(partialOk && partlyShown)) top = index - whole + 1;
  }
  return std::clamp(top, 0, std::max(maxTop, 0));
}

int ContentWidth(const std::vector<int>& widths) {
  int sum = 0;
  for (int w : widths) sum += std::max(w, 0);
  return sum;
}

RECT RowBounds(const LvPlacement& p, int index) {
  int top = p.view.top + (index - p.topIndex) * p.rowHeight;
  int left = p.view.left - p.scrollX;
  return Rect(left, top, left + ContentWidth(p.columnWidths), top + p.rowHeight);
}

RECT CellBounds(const LvPlacement& p, int index, int column) {
  RECT row = RowBounds(p, index);
  int left = row.left;
  for (int c = 0; c < column && c < static_cast<int>(p.columnWidths.size()); ++c)
    left += std::max(p.columnWidths[static_cast<size_t>(c)], 0);
  int width = column >= 0 && column < static_cast<int>(p.columnWidths.size())
                  ? std::max(p.columnWidths[static_cast<size_t>(column)], 0)
                  : 0;
  return Rect(left, row.top, left + width, row.bottom);
}

RECT IconBounds(const LvPlacement& p, int index) {
  RECT cell = CellBounds(p, index, 0);
  return Rect(cell.left, cell.top, std::min<LONG>(cell.left + p.iconWidth, cell.right), cell.bottom);
}

RECT LabelBounds(const LvPlacement& p, int index) {
  RECT cell = CellBounds(p, index, 0);
  RECT icon = IconBounds(p, index);
  return Rect(icon.right, cell.top, cell.right, cell.bottom);
}

LvHit HitTest(const LvPlacement& p, int itemCount, RECT client, POINT pt, bool fullRowSelect) {
  LvHit hit;
  if (pt.y < client.top) hit.flags |= LVHT_ABOVE;
  if (pt.y >= client.bottom) hit.flags |= LVHT_BELOW;
  if (pt.x < client.left) hit.flags |= LVHT_TOLEFT;
  if (pt.x >= client.right) hit.flags |= LVHT_TORIGHT;
  if (hit.flags) return hit;
  int rowHeight = std::max(p.rowHeight, 1);
  if (pt.y < p.view.top || itemCount <= 0) {
    hit.flags = LVHT_NOWHERE;
    return hit;
  }
  int index = p.topIndex + (pt.y - p.view.top) / rowHeight;
  if (index >= itemCount) {
    hit.flags = LVHT_NOWHERE;
    return hit;
  }
  RECT row = RowBounds(p, index);
  if (pt.x < row.left || pt.x >= row.right) {
    hit.flags = LVHT_NOWHERE;
    return hit;
  }
  int column = 0;
  for (int c = 0; c < static_cast<int>(p.columnWidths.size()); ++c) {
    RECT cell = CellBounds(p, index, c);
    if (pt.x >= cell.left && pt.x < cell.right) {
      column = c;
      break;
    }
  }
  hit.item = index;
  hit.subItem = column;
  if (column == 0) {
    hit.flags = Inside(IconBounds(p, index), pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  } else {
    hit.flags = fullRowSelect ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
  }
  return hit;
}

ScrollBarParts LayoutScrollBar(RECT bar, bool vertical, int total, int page, int pos) {
  ScrollBarParts s;
  int start = vertical ? bar.top : bar.left;
  int end = vertical ? bar.bottom : bar.right;
  int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  int length = std::max(end - start, 0);
  int arrow = std::min(thickness, length / 2);
  s.track = std::max(length - 2 * arrow, 0);
  total = std::max(total, 1);
  page = std::clamp(page, 0, total);
  int range = total - page;
  pos = std::clamp(pos, 0, range);
  int minThumb = std::min(s.track, std::max(thickness / 2, 4));
  s.thumbLength = s.track == 0 ? 0 : std::clamp(s.track * page / total, minThumb, s.track);
  int free = s.track - s.thumbLength;
  int thumbStart = start + arrow + (range > 0 ? free * pos / range : 0);
  int trackStart = start + arrow, trackEnd = end - arrow;
  auto span = [&](int a, int b) {
    return vertical ? Rect(bar.left, a, bar.right, b) : Rect(a, bar.top, b, bar.bottom);
  };
  s.lineUp = span(start, trackStart);
  s.lineDown = span(trackEnd, end);
  if (s.thumbLength > 0) {
    s.pageUp = span(trackStart, thumbStart);
    s.thumb = span(thumbStart, thumbStart + s.thumbLength);
    s.pageDown = span(thumbStart + s.thumbLength, trackEnd);
  } else {
    s.pageUp = span(trackStart, trackStart);
    s.thumb = span(trackStart, trackStart);
    s.pageDown = span(trackStart, trackEnd);
  }
  return s;
}

ScrollPart HitScrollBar(const ScrollBarParts& parts, POINT pt) {
  if (Inside(parts.lineUp, pt)) return ScrollPart::LineUp;
  if (Inside(parts.thumb, pt)) return ScrollPart::Thumb;
  if (Inside(parts.pageUp, pt)) return ScrollPart::PageUp;
  if (Inside(parts.pageDown, pt)) return ScrollPart::PageDown;
  if (Inside(parts.lineDown, pt)) return ScrollPart::LineDown;
  return ScrollPart::None;
}

int ScrollPosFromThumb(const ScrollBarParts& parts, int total, int page, int offset) {
  int range = std::max(total - std::clamp(page, 0, std::max(total, 0)), 0);
  int free = parts.track - parts.thumbLength;
  if (free <= 0 || range == 0) return 0;
  offset = std::clamp(offset, 0, free);
  // Rounded to the nearest position so that dragging back to where the
  // thumb was gives the position it had.
  return std::clamp((offset * range + free / 2) / free, 0, range);
}

}  // namespace dev::controls
