// Report-view geometry of the list view without a window: where the header,
// the rows and the scroll bars lie, how many rows fit on a page, the scroll
// limits, row and sub-item rectangles, hit tests, and the parts of a scroll bar.
#pragma once

#include <vector>

#include "commctrl.h"

namespace dev::controls {

// What the geometry depends on. Sizes in pixels.
struct LvMetrics {
  int width = 0, height = 0;  // the list window's area (scroll bars included)
  int headerHeight = 0;       // 0 when the header is hidden (LVS_NOCOLUMNHEADER)
  int rowHeight = 1;
  int contentWidth = 0;  // sum of the column widths
  int itemCount = 0;
  int scrollBarSize = 0;  // SM_CXVSCROLL, also the height of the horizontal bar
  bool noScroll = false;  // LVS_NOSCROLL: never any scroll bar
};

// The areas of the window. Rectangles are in window coordinates; the client
// area of the list is `client` (everything but the scroll bars).
struct LvAreas {
  bool vertical = false, horizontal = false;
  RECT client{};      // the window without its scroll bars
  RECT view{};        // the rows' area: the client below the header
  RECT vbar{}, hbar{};  // empty when the bar is not shown
  RECT corner{};      // the square where both bars meet, when both are shown
};

// Decides which scroll bars are shown (a vertical bar narrows the view and
// may call for a horizontal one, and the other way round).
LvAreas ComputeAreas(const LvMetrics& m);

// Rows that fit wholly into the view (LVM_GETCOUNTPERPAGE); at least 0.
int CountPerPage(const LvMetrics& m, const LvAreas& a);
// The largest top index the vertical scroll allows.
int MaxTopIndex(const LvMetrics& m, const LvAreas& a);
// The largest horizontal scroll offset in pixels.
int MaxScrollX(const LvMetrics& m, const LvAreas& a);

// The new top index that shows `index` (wholly, or partly when `partialOk`),
// scrolling as little as possible.
int TopIndexToShow(int index, int topIndex, int rowHeight, int viewHeight, bool partialOk, int maxTop);

// Where the rows are: the view's corner, the scroll position, the columns.
struct LvPlacement {
  RECT view{};  // client coordinates
  int rowHeight = 1;
  int topIndex = 0;
  int scrollX = 0;
  std::vector<int> columnWidths;  // in display order
  int iconWidth = 0;              // the small image list's icon width, 0 without one
};

int ContentWidth(const std::vector<int>& widths);

// The bounds of row `index` across every column (LVIR_BOUNDS), client coordinates.
RECT RowBounds(const LvPlacement& p, int index);
// Column `column`'s slice of row `index`.
RECT CellBounds(const LvPlacement& p, int index, int column);
// LVIR_ICON / LVIR_LABEL parts of column 0 of a row.
RECT IconBounds(const LvPlacement& p, int index);
RECT LabelBounds(const LvPlacement& p, int index);

// LVHT_* flags and the row and column under `pt` (client coordinates).
struct LvHit {
  UINT flags = 0;
  int item = -1;
  int subItem = 0;
};
LvHit HitTest(const LvPlacement& p, int itemCount, RECT client, POINT pt, bool fullRowSelect);

// ---- Scroll bars -------------------------------------------------------------

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// A bar of `total` units with a page of `page` units at `pos` (0 ..
// total - page). Vertical bars have their arrows at the top and bottom,
// horizontal ones left and right.
struct ScrollBarParts {
  RECT lineUp{}, pageUp{}, thumb{}, pageDown{}, lineDown{};
  int track = 0;  // length of the track between the arrows
  int thumbLength = 0;
};
ScrollBarParts LayoutScrollBar(RECT bar, bool vertical, int total, int page, int pos);
ScrollPart HitScrollBar(const ScrollBarParts& parts, POINT pt);
// The position for a thumb whose leading edge lies `offset` pixels into the track.
int ScrollPosFromThumb(const ScrollBarParts& parts, int total, int page, int offset);

}  // namespace dev::controls
