// Fills, frames, lines and pens, shapes, the focus rectangle, edges, pixels
// and clipping, checked pixel by pixel on small surfaces.
#include <vector>

#include "gdi_fixture.h"

namespace {

using gditest::Canvas;
using gditest::kBack;

constexpr COLORREF kInk = RGB(200, 20, 90);

class Shapes : public Canvas {};

TEST_F(Shapes, FillRectCoversLeftTopButNotRightBottom) {
  HBRUSH brush = CreateSolidBrush(kInk);
  RECT r{3, 2, 9, 7};
  ASSERT_TRUE(FillRect(dc, &r, brush));
  struct Probe {
    int x, y;
    bool inside;
  } probes[] = {{3, 2, true},  {8, 6, true},   {8, 2, true},  {3, 6, true},
                {2, 2, false}, {9, 6, false},  {8, 7, false}, {3, 1, false}};
  for (const Probe& p : probes)
    EXPECT_EQ(Px(p.x, p.y), p.inside ? kInk : kBack) << "(" << p.x << "," << p.y << ")";
  DeleteObject(brush);
}

TEST_F(Shapes, FillRectTakesSystemColourIndexPlusOne) {
  RECT r{0, 0, 4, 4};
  struct Case {
    int index;
  } cases[] = {{COLOR_HIGHLIGHT}, {COLOR_STATIC}, {COLOR_HIGHLIGHT & 0xFF}};
  for (const Case& c : cases) {
    Clear();
    ASSERT_TRUE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(c.index + 1))));
    EXPECT_EQ(Px(1, 1), GetSysColor(c.index));
  }
}

TEST_F(Shapes, EmptyAndInvertedRectanglesDrawNothing) {
  HBRUSH brush = CreateSolidBrush(kInk);
  RECT rects[] = {{5, 5, 5, 9}, {5, 5, 9, 5}, {9, 5, 5, 9}};
  for (const RECT& r : rects) {
    FillRect(dc, &r, brush);
    FrameRect(dc, &r, brush);
  }
  EXPECT_EQ(gditest::InkBox(surface, kBack).right, 0);
  DeleteObject(brush);
}

TEST_F(Shapes, FrameRectDrawsOnlyTheInsideBorder) {
  HBRUSH brush = CreateSolidBrush(kInk);
  RECT r{2, 2, 8, 6};
  FrameRect(dc, &r, brush);
  EXPECT_EQ(Px(2, 2), kInk);
  EXPECT_EQ(Px(7, 5), kInk);
  EXPECT_EQ(Px(7, 3), kInk);
  EXPECT_EQ(Px(4, 5), kInk);
  EXPECT_EQ(Px(4, 3), kBack);
  EXPECT_EQ(Px(8, 5), kBack);
  EXPECT_EQ(Px(4, 6), kBack);
  DeleteObject(brush);
}

// One-pixel lines in every direction: the start pixel is drawn, the end
// pixel is not, and the current position moves to the end.
TEST_F(Shapes, LineToExcludesItsEndPoint) {
  struct Case {
    POINT from, to;
  } cases[] = {{{2, 5}, {12, 5}}, {{12, 5}, {2, 5}}, {{6, 1}, {6, 15}}, {{6, 15}, {6, 1}},
               {{1, 1}, {10, 10}}, {{10, 10}, {1, 1}}, {{2, 12}, {20, 3}}};
  for (const Case& c : cases) {
    Clear();
    MoveToEx(dc, c.from.x, c.from.y, NULL);
    ASSERT_TRUE(LineTo(dc, c.to.x, c.to.y));
    EXPECT_EQ(Px(c.from.x, c.from.y), RGB(0, 0, 0)) << c.from.x << "," << c.from.y;
    EXPECT_EQ(Px(c.to.x, c.to.y), kBack) << c.to.x << "," << c.to.y;
    POINT pos;
    GetCurrentPositionEx(dc, &pos);
    EXPECT_EQ(pos.x, c.to.x);
    EXPECT_EQ(pos.y, c.to.y);
  }
}

// A wide pen spreads across the line, width / 2 pixels above (or left of) it
// and the rest below (right): even widths lean up and left.
TEST_F(Shapes, PenWidthCoversRowsAroundTheLine) {
  struct Case {
    int width;
    int first, last;  // rows (or columns) covered, around line 10
  } cases[] = {{0, 10, 10}, {1, 10, 10}, {2, 9, 10}, {3, 9, 11}, {4, 8, 11}};
  Boot(96, 24, 24);
  for (const Case& c : cases) {
    HPEN pen = CreatePen(PS_SOLID, c.width, kInk);
    HGDIOBJ old = SelectObject(dc, pen);
    for (bool vertical : {false, true}) {
      Clear();
      if (vertical) {
        MoveToEx(dc, 10, 2, NULL);
        LineTo(dc, 10, 20);
      } else {
        MoveToEx(dc, 2, 10, NULL);
        LineTo(dc, 20, 10);
      }
      for (int k = 6; k <= 14; ++k) {
        COLORREF got = vertical ? Px(k, 5) : Px(5, k);
        EXPECT_EQ(got, (k >= c.first && k <= c.last) ? kInk : kBack)
            << "width " << c.width << (vertical ? " column " : " row ") << k;
      }
      // Along the line nothing spills past the ends.
      EXPECT_EQ(vertical ? Px(10, 1) : Px(1, 10), kBack);
      EXPECT_EQ(vertical ? Px(10, 20) : Px(20, 10), kBack);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

// The list draws its grid line along a row's bottom edge with a 2-pixel pen:
// the line shows as the row's own last pixel row plus the row below.
TEST_F(Shapes, TwoPixelGridLineOnARowsBottomEdge) {
  RECT row{0, 0, 40, 10};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &row, white);
  HPEN pen = CreatePen(PS_SOLID, 2, kInk);
  SelectObject(dc, pen);
  MoveToEx(dc, row.left, row.bottom, NULL);
  LineTo(dc, row.right, row.bottom);
  for (int x : {0, 20, 39}) {
    EXPECT_EQ(Px(x, 8), RGB(255, 255, 255));
    EXPECT_EQ(Px(x, 9), kInk);
    EXPECT_EQ(Px(x, 10), kInk);
    EXPECT_EQ(Px(x, 11), kBack);
  }
}

TEST_F(Shapes, NullPenDrawsNothingAndDashedPenLeavesGaps) {
  SelectObject(dc, GetStockObject(NULL_PEN));
  MoveToEx(dc, 0, 5, NULL);
  LineTo(dc, 40, 5);
  EXPECT_EQ(gditest::InkBox(surface, kBack).right, 0);

  HPEN dash = CreatePen(PS_DASH, 1, kInk);
  SelectObject(dc, dash);
  MoveToEx(dc, 0, 5, NULL);
  LineTo(dc, 40, 5);
  int drawn = 0, gaps = 0;
  for (int x = 0; x < 40; ++x) (Px(x, 5) == kInk ? drawn : gaps)++;
  EXPECT_GT(drawn, gaps);
  EXPECT_GT(gaps, 0);
  EXPECT_EQ(Px(0, 5), kInk);
}

TEST_F(Shapes, PolylineJoinsSegmentsAndLeavesTheLastPointOut) {
  POINT pts[] = {{2, 2}, {10, 2}, {10, 8}, {2, 8}};
  ASSERT_TRUE(Polyline(dc, pts, 4));
  EXPECT_EQ(Px(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(Px(10, 2), RGB(0, 0, 0));
  EXPECT_EQ(Px(10, 8), RGB(0, 0, 0));
  EXPECT_EQ(Px(3, 8), RGB(0, 0, 0));
  EXPECT_EQ(Px(2, 8), kBack);
  EXPECT_EQ(Px(2, 5), kBack);
  EXPECT_FALSE(Polyline(dc, pts, 1));
}

TEST_F(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  HBRUSH brush = CreateSolidBrush(kInk);
  SelectObject(dc, brush);
  ASSERT_TRUE(Rectangle(dc, 2, 2, 10, 8));
  EXPECT_EQ(Px(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(Px(9, 7), RGB(0, 0, 0));
  EXPECT_EQ(Px(5, 5), kInk);
  EXPECT_EQ(Px(10, 5), kBack);
  EXPECT_EQ(Px(5, 8), kBack);

  // Without a pen the fill stops one pixel short on the right and bottom.
  Clear();
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 2, 2, 10, 8);
  EXPECT_EQ(Px(2, 2), kInk);
  EXPECT_EQ(Px(8, 6), kInk);
  EXPECT_EQ(Px(9, 5), kBack);
  EXPECT_EQ(Px(5, 7), kBack);
}

TEST_F(Shapes, EllipseStaysInsideItsBox) {
  Boot(96, 30, 30);
  HBRUSH brush = CreateSolidBrush(kInk);
  SelectObject(dc, brush);
  Ellipse(dc, 5, 5, 25, 21);
  RECT ink = gditest::InkBox(surface, kBack);
  EXPECT_GE(ink.left, 5);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 25);
  EXPECT_LE(ink.bottom, 21);
  EXPECT_EQ(Px(15, 13), kInk);
  EXPECT_EQ(Px(5, 5), kBack);
}

TEST_F(Shapes, FocusRectInvertsEveryOtherBorderPixelAndUndoesItself) {
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  RECT all{0, 0, 40, 20};
  FillRect(dc, &all, white);
  std::vector<uint32_t> before = surface.pixels;
  RECT r{2, 3, 12, 9};
  ASSERT_TRUE(DrawFocusRect(dc, &r));
  EXPECT_EQ(Px(2, 3), RGB(0, 0, 0));        // the top-left corner is a dot
  EXPECT_EQ(Px(3, 3), RGB(255, 255, 255));  // then a gap
  EXPECT_EQ(Px(4, 3), RGB(0, 0, 0));
  EXPECT_EQ(Px(11, 8), RGB(0, 0, 0));  // (11-2)+(8-3) is even
  EXPECT_EQ(Px(2, 4), RGB(255, 255, 255));
  EXPECT_EQ(Px(2, 5), RGB(0, 0, 0));
  EXPECT_EQ(Px(6, 6), RGB(255, 255, 255));  // inside stays
  EXPECT_EQ(Px(12, 3), RGB(255, 255, 255));  // right edge excluded
  DrawFocusRect(dc, &r);
  EXPECT_EQ(surface.pixels, before);
  // Rectangles one pixel high or wide invert each pixel once, so they too restore.
  for (RECT thin : {RECT{2, 3, 12, 4}, RECT{5, 1, 6, 9}}) {
    DrawFocusRect(dc, &thin);
    DrawFocusRect(dc, &thin);
    EXPECT_EQ(surface.pixels, before);
  }
}

TEST_F(Shapes, DrawEdgeColoursEachRingAndAdjusts) {
  struct Case {
    UINT edge;
    int outerTL, outerBR, innerTL, innerBR;
  } cases[] = {
      {EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
      {EDGE_SUNKEN, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
      {EDGE_ETCHED, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
      {EDGE_BUMP, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
  };
  for (const Case& c : cases) {
    Clear();
    RECT r{2, 2, 14, 12};
    ASSERT_TRUE(DrawEdge(dc, &r, c.edge, BF_RECT | BF_ADJUST | BF_MIDDLE));
    EXPECT_EQ(Px(5, 2), GetSysColor(c.outerTL)) << c.edge;
    EXPECT_EQ(Px(2, 5), GetSysColor(c.outerTL)) << c.edge;
    EXPECT_EQ(Px(5, 11), GetSysColor(c.outerBR)) << c.edge;
    EXPECT_EQ(Px(13, 5), GetSysColor(c.outerBR)) << c.edge;
    EXPECT_EQ(Px(13, 2), GetSysColor(c.outerBR)) << "top-right corner goes to the bottom-right colour";
    EXPECT_EQ(Px(5, 3), GetSysColor(c.innerTL)) << c.edge;
    EXPECT_EQ(Px(12, 5), GetSysColor(c.innerBR)) << c.edge;
    EXPECT_EQ(Px(7, 7), GetSysColor(COLOR_BTNFACE)) << c.edge;
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 10);
  }
  Clear();
  RECT r{2, 2, 14, 12};
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_BOTTOM);
  EXPECT_EQ(Px(5, 11), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Px(5, 2), kBack);
  EXPECT_EQ(Px(2, 5), kBack);
  EXPECT_EQ(r.bottom, 12) << "without BF_ADJUST the rectangle stays";
}

TEST_F(Shapes, PixelsRoundTripAndFailOutsideTheClip) {
  EXPECT_EQ(SetPixel(dc, 3, 4, kInk), kInk);
  EXPECT_EQ(GetPixel(dc, 3, 4), kInk);
  EXPECT_EQ(GetPixel(dc, 4, 4), kBack);
  EXPECT_EQ(SetPixel(dc, 40, 4, kInk), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
}

TEST_F(Shapes, PatBltRasterOperations) {
  HBRUSH brush = CreateSolidBrush(kInk);
  SelectObject(dc, brush);
  struct Case {
    DWORD rop;
    COLORREF expect;
  } cases[] = {{PATCOPY, kInk},
               {BLACKNESS, RGB(0, 0, 0)},
               {WHITENESS, RGB(255, 255, 255)},
               {DSTINVERT, RGB(255 - 10, 255 - 200, 255 - 30)},
               {PATINVERT, RGB(10 ^ 200, 200 ^ 20, 30 ^ 90)}};
  for (const Case& c : cases) {
    Clear();
    ASSERT_TRUE(PatBlt(dc, 6, 4, -4, 3, c.rop));  // a negative width reaches left
    EXPECT_EQ(Px(2, 4), c.expect) << std::hex << c.rop;
    EXPECT_EQ(Px(5, 6), c.expect) << std::hex << c.rop;
    EXPECT_EQ(Px(6, 4), kBack) << std::hex << c.rop;
    EXPECT_EQ(Px(2, 7), kBack) << std::hex << c.rop;
  }
}

// A window's DC: logical (0,0) at the window's origin, nothing drawn outside
// the window, IntersectClipRect narrowing further.
TEST_F(Shapes, ClipAndOriginOfAWindowDc) {
  HDC win = dev::gdi::CreateSurfaceDC(&surface, POINT{10, 5}, RECT{10, 5, 30, 15});
  HBRUSH brush = CreateSolidBrush(kInk);
  RECT big{-5, -5, 100, 100};
  FillRect(win, &big, brush);
  EXPECT_EQ(Px(10, 5), kInk);
  EXPECT_EQ(Px(29, 14), kInk);
  EXPECT_EQ(Px(9, 5), kBack);
  EXPECT_EQ(Px(30, 14), kBack);
  EXPECT_EQ(Px(10, 15), kBack);
  RECT box;
  EXPECT_EQ(GetClipBox(win, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 10);

  Clear();
  EXPECT_EQ(IntersectClipRect(win, 2, 2, 6, 4), SIMPLEREGION);
  FillRect(win, &big, brush);
  EXPECT_EQ(Px(12, 7), kInk);
  EXPECT_EQ(Px(15, 8), kInk);
  EXPECT_EQ(Px(16, 8), kBack);
  EXPECT_EQ(Px(12, 9), kBack);
  EXPECT_EQ(IntersectClipRect(win, 50, 50, 60, 60), NULLREGION);
  dev::gdi::ReleaseSurfaceDC(win);
}

TEST_F(Shapes, SaveAndRestoreBringBackColoursAndObjects) {
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  int saved = SaveDC(dc);
  ASSERT_EQ(saved, 1);
  SelectObject(dc, pen);
  SetTextColor(dc, kInk);
  SetBkMode(dc, TRANSPARENT);
  IntersectClipRect(dc, 0, 0, 1, 1);
  ASSERT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen)) << "restoring deselected the pen";
  RECT box;
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 40);
  EXPECT_FALSE(RestoreDC(dc, 1));
}

}  // namespace
