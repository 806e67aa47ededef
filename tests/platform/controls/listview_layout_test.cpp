// Report-view geometry and scroll-bar parts, without a window.
#include <gtest/gtest.h>

#include "controls/listview_layout.h"

namespace dev::controls {
namespace {

// A failed EXPECT_TRUE on Same reports nothing but a false value, so the tests stream this text to
// show which edge is off. The order is left, top, right, bottom.
std::string Str(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// RECT has no equality operator. All four edges must match, so empty rectangles at different
// places differ; the zero-width cell past the last column relies on that.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The rows have 268 - 16 = 252 pixels, enough for 15 whole rows; 16 rows need 256. A horizontal
// bar leaves 239, which is 14 rows. With 15 rows and 241 pixels of columns, the horizontal bar
// comes first, and its 13 pixels then force the vertical one.
TEST(ListViewLayout, ScrollBarsAppearWhenNeededAndEachCanCallForTheOther) {
  // A 240 x 268 list with a 16-pixel header, 16-pixel rows and 13-pixel bars.
  struct Case {
    const char* name;
    int items, content;
    bool vertical, horizontal;
    int perPage;
  } cases[] = {
      {"fits", 15, 240, false, false, 15},
      {"one row too many", 16, 240, true, true, 14},  // the vertical bar narrows the view: 240 > 227
      {"rows overflow, columns fit beside the bar", 16, 227, true, false, 15},
      {"columns overflow alone", 14, 241, false, true, 14},
      {"columns overflow, the horizontal bar pushes a row out", 15, 241, true, true, 14},
      {"empty list", 0, 0, false, false, 15},
  };
  for (const Case& c : cases) {
    // The metrics take the content width before the item count, the reverse of the order in Case.
    // Both are plain integers, so a swap would compile.
    LvMetrics m{240, 268, 16, 16, c.content, c.items, 13, false};
    LvAreas a = ComputeAreas(m);
    EXPECT_EQ(a.vertical, c.vertical) << c.name;
    EXPECT_EQ(a.horizontal, c.horizontal) << c.name;
    EXPECT_EQ(CountPerPage(m, a), c.perPage) << c.name;
    // The client area gives up the bars but keeps the header; the header is taken off in the view,
    // which starts at y = 16.
    EXPECT_EQ(a.client.right, 240 - (c.vertical ? 13 : 0)) << c.name;
    EXPECT_EQ(a.client.bottom, 268 - (c.horizontal ? 13 : 0)) << c.name;
    EXPECT_EQ(a.view.top, 16) << c.name;
    // The vertical bar starts at 0, beside the header, and ends where the client does, so with
    // both bars it stops at 255 and leaves the corner free.
    if (c.vertical) {
      EXPECT_TRUE(Same(a.vbar, RECT{227, 0, 240, a.client.bottom})) << c.name << Str(a.vbar);
    }
    if (c.horizontal) {
      EXPECT_TRUE(Same(a.hbar, RECT{0, 255, a.client.right, 268})) << c.name << Str(a.hbar);
    }
    // The corner has a width exactly when both bars are present.
    EXPECT_EQ(c.vertical && c.horizontal, a.corner.right > a.corner.left) << c.name;
  }
}

TEST(ListViewLayout, NoScrollStyleNeverShowsBars) {
  // Both directions overflow here: 50 rows of 10 pixels and 500 pixels of columns in a 100 x 100
  // list. With the flag set, the full height still counts, giving 10 rows.
  LvMetrics m{100, 100, 0, 10, 500, 50, 13, true};
  LvAreas a = ComputeAreas(m);
  EXPECT_FALSE(a.vertical);
  EXPECT_FALSE(a.horizontal);
  EXPECT_EQ(CountPerPage(m, a), 10);
}

TEST(ListViewLayout, ScrollLimits) {
  LvMetrics m{240, 100, 20, 16, 400, 12, 13, false};
  LvAreas a = ComputeAreas(m);
  // The numbers below hold only with both bars present, so the test stops here if one is absent.
  ASSERT_TRUE(a.vertical && a.horizontal);
  // View: 227 wide, 100 - 20 - 13 = 67 high: 4 whole rows.
  EXPECT_EQ(CountPerPage(m, a), 4);
  // 12 items less the 4 whole rows of a page: at top index 8 the last item is wholly shown.
  EXPECT_EQ(MaxTopIndex(m, a), 8);
  EXPECT_EQ(MaxScrollX(m, a), 400 - 227);
}

TEST(ListViewLayout, TopIndexToShow) {
  // 10-pixel rows in a 45-pixel view: 4 whole rows and half of a fifth.
  struct Case {
    // To make a lower row the last whole one, the top becomes index - 4 + 1: 9 gives 6, 10 gives
    // 7, and 40 gives 37, which the limit of 30 cuts. A row above the top is not shown at all, so
    // accepting a partial row makes no difference to it.
    int index, top;
    bool partial;
    int expected;
  } cases[] = {
      {5, 5, false, 5},    // already the top row
      {8, 5, false, 5},    // last whole row
      {9, 5, false, 6},    // half shown: scrolled until whole
      {9, 5, true, 5},     // half shown is enough
      {10, 5, true, 7},    // not shown at all: becomes the last whole row
      {2, 5, false, 2},    // above: becomes the top row
      {40, 0, false, 30},  // clamped to the largest top index
      {0, 3, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TopIndexToShow(c.index, c.top, 10, 45, c.partial, 30), c.expected)
        << c.index << " from " << c.top << (c.partial ? " partial" : "");
}

// Shared by the rectangle and hit tests. The top index is 2, so row r starts at 20 + (r - 2) * 16,
// and code that ignored scrolling would fail. The columns add up to 179 + 48 = 227, the exact
// width of the view.
LvPlacement Placement() {
  LvPlacement p;
  p.view = RECT{0, 20, 227, 268};
  p.rowHeight = 16;
  p.topIndex = 2;
  p.scrollX = 0;
  p.columnWidths = {179, 48};
  p.iconWidth = 16;
  return p;
}

TEST(ListViewLayout, RowAndCellRectangles) {
  LvPlacement p = Placement();
  // The rectangles are computed while this table is initialised, so they all belong to scrollX 0;
  // the change to p further down must stay after it.
  struct Case {
    const char* name;
    RECT actual, expected;
  } cases[] = {
      {"top row", RowBounds(p, 2), {0, 20, 227, 36}},
      {"third row", RowBounds(p, 4), {0, 52, 227, 68}},
      {"row above the top", RowBounds(p, 0), {0, -12, 227, 4}},
      {"column 0", CellBounds(p, 3, 0), {0, 36, 179, 52}},
      {"column 1", CellBounds(p, 3, 1), {179, 36, 227, 52}},
      {"column past the last", CellBounds(p, 3, 2), {227, 36, 227, 52}},
      {"icon", IconBounds(p, 2), {0, 20, 16, 36}},
      {"label", LabelBounds(p, 2), {16, 20, 179, 36}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Same(c.actual, c.expected)) << c.name << ": " << Str(c.actual) << " expected " << Str(c.expected);

  // Scrolling moves rows and cells left together: the row spans 0 - 50 to 227 - 50, and column 1
  // starts at 179 - 50 = 129.
  p.scrollX = 50;
  EXPECT_TRUE(Same(RowBounds(p, 2), RECT{-50, 20, 177, 36})) << Str(RowBounds(p, 2));
  EXPECT_TRUE(Same(CellBounds(p, 2, 1), RECT{129, 20, 177, 36})) << Str(CellBounds(p, 2, 1));
}

// With 10 items and top index 2, rows 2 to 9 fill y = 20 up to 148, the bottom edge being
// exclusive. So y = 35 is still row 2, 36 is row 3, 147 is row 9 and 148 is past the items.
TEST(ListViewLayout, HitTestTable) {
  LvPlacement p = Placement();
  RECT client{0, 0, 227, 268};
  struct Case {
    const char* name;
    POINT pt;
    bool fullRow;
    // Without full-row select, a point in the second column gets LVHT_NOWHERE but still carries
    // its row and column, so a caller has to look at the flags as well as the item.
    UINT flags;
    int item, subItem;
  } cases[] = {
      {"icon of the top row", {3, 21}, false, LVHT_ONITEMICON, 2, 0},
      {"label of the top row", {40, 35}, false, LVHT_ONITEMLABEL, 2, 0},
      {"next row", {40, 36}, false, LVHT_ONITEMLABEL, 3, 0},
      {"second column, full-row select", {200, 40}, true, LVHT_ONITEMLABEL, 3, 1},
      {"second column without full-row select", {200, 40}, false, LVHT_NOWHERE, 3, 1},
      {"header band", {40, 5}, false, LVHT_NOWHERE, -1, 0},
      {"below the last item", {40, 20 + 16 * 8}, false, LVHT_NOWHERE, -1, 0},
      {"last item", {40, 20 + 16 * 8 - 1}, false, LVHT_ONITEMLABEL, 9, 0},
      {"above the window", {40, -1}, false, LVHT_ABOVE, -1, 0},
      {"below the window", {40, 268}, false, LVHT_BELOW, -1, 0},
      {"right of the window", {227, 40}, false, LVHT_TORIGHT, -1, 0},
      {"left of the window", {-1, 40}, false, LVHT_TOLEFT, -1, 0},
  };
  for (const Case& c : cases) {
    LvHit hit = HitTest(p, 10, client, c.pt, c.fullRow);
    EXPECT_EQ(hit.flags, c.flags) << c.name;
    // The sub-item is compared just for hits on a row; the zeros in the other cases are fillers.
    if (c.item >= 0) {
      EXPECT_EQ(hit.item, c.item) << c.name;
      EXPECT_EQ(hit.subItem, c.subItem) << c.name;
    } else {
      EXPECT_EQ(hit.item, -1) << c.name;
    }
  }
}

TEST(ListViewLayout, ScrollBarPartsTileTheBar) {
  // A vertical bar 13 wide and 133 high: 13-pixel arrows, a 107-pixel track.
  RECT bar{100, 0, 113, 133};
  // The thumb length is track * page / total, rounded down: 107 * 10 / 20 = 53. The remaining 54
  // pixels are spread over total - page positions, so position 5 of 10 puts the thumb at 13 + 27 =
  // 40.
  struct Case {
    int total, page, pos;
    int thumbTop, thumbLength;
  } cases[] = {
      {20, 10, 0, 13, 53},
      {20, 10, 10, 67, 53},
      {20, 10, 5, 40, 53},
      {1000, 10, 0, 13, 6},  // the thumb keeps a least length
      {1000, 10, 990, 114, 6},
      {10, 10, 0, 13, 107},  // everything on one page: the thumb fills the track
      {20, 10, 99, 67, 53},  // a position past the end is clamped
  };
  for (const Case& c : cases) {
    ScrollBarParts s = LayoutScrollBar(bar, true, c.total, c.page, c.pos);
    EXPECT_EQ(s.track, 107);
    EXPECT_EQ(s.thumb.top, c.thumbTop) << c.total << "/" << c.page << "@" << c.pos;
    EXPECT_EQ(s.thumb.bottom - s.thumb.top, c.thumbLength) << c.total << "/" << c.page << "@" << c.pos;
    // The parts tile the bar from top to bottom.
    EXPECT_EQ(s.lineUp.top, 0);
    // Bottom edges are exclusive, so equal neighbours mean neither a gap nor an overlap.
    EXPECT_EQ(s.lineUp.bottom, s.pageUp.top);
    EXPECT_EQ(s.pageUp.bottom, s.thumb.top);
    EXPECT_EQ(s.thumb.bottom, s.pageDown.top);
    EXPECT_EQ(s.pageDown.bottom, s.lineDown.top);
    EXPECT_EQ(s.lineDown.bottom, 133);
  }
}

TEST(ListViewLayout, ScrollBarHitsAndThumbDrag) {
  RECT bar{0, 200, 150, 213};  // horizontal
  ScrollBarParts s = LayoutScrollBar(bar, false, 300, 150, 75);
  // 13-pixel arrows, a 124-pixel track, a 62-pixel thumb halfway: 13 + 31.
  EXPECT_EQ(s.thumb.left, 44);
  // The points sit on both sides of each boundary: the thumb covers 44 to 105, and 150 is already
  // outside the bar.
  struct Case {
    int x;
    ScrollPart part;
  } cases[] = {{0, ScrollPart::LineUp},    {12, ScrollPart::LineUp},   {13, ScrollPart::PageUp},
               {43, ScrollPart::PageUp},   {44, ScrollPart::Thumb},    {105, ScrollPart::Thumb},
               {106, ScrollPart::PageDown}, {136, ScrollPart::PageDown}, {137, ScrollPart::LineDown},
               {149, ScrollPart::LineDown}, {150, ScrollPart::None}};
  for (const Case& c : cases)
    EXPECT_EQ(HitScrollBar(s, POINT{c.x, 205}), c.part) << c.x;
  // This x lies within the thumb, but y is one pixel above the bar: both axes count.
  EXPECT_EQ(HitScrollBar(s, POINT{50, 199}), ScrollPart::None);

  // The last argument is the thumb's offset from the start of the track, not a client coordinate.
  // The thumb can travel 124 - 62 = 62 pixels over 150 positions, so 31 gives 75; offsets outside
  // 0 to 62 are clamped.
  EXPECT_EQ(ScrollPosFromThumb(s, 300, 150, 31), 75);  // where it is
  EXPECT_EQ(ScrollPosFromThumb(s, 300, 150, 0), 0);
  EXPECT_EQ(ScrollPosFromThumb(s, 300, 150, 62), 150);
  EXPECT_EQ(ScrollPosFromThumb(s, 300, 150, 500), 150);
  EXPECT_EQ(ScrollPosFromThumb(s, 300, 150, -20), 0);
}

}  // namespace
}  // namespace dev::controls
