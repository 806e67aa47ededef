// GradientFill: 16-bit channels, exact first colour, truncating steps,
// horizontal and vertical rectangles, split fills and clipping.
#include "gdi/raster.h"
#include "gdi_fixture.h"

namespace {

using dev::gdi::GradientChannel;
using gditest::Canvas;
using gditest::kBack;

TRIVERTEX Vertex(LONG x, LONG y, COLORREF c) {
  return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(c) << 8), static_cast<COLOR16>(GetGValue(c) << 8),
                   static_cast<COLOR16>(GetBValue(c) << 8), 0};
}

// The expected 8-bit value of one channel at step i of n.
int Expected8(int from8, int to8, int i, int n) { return GradientChannel(from8 << 8, to8 << 8, i, n) >> 8; }

TEST(GradientMath, ChannelStepsTruncateTowardZero) {
  struct Case {
    uint16_t c0, c1;
    int i, n;
    uint16_t expect;
  } cases[] = {
      {0xFF00, 0x0000, 0, 4, 0xFF00},  // step 0 is the first colour exactly
      {0x0000, 0xFF00, 2, 4, 0x7F80},
      {0xFF00, 0x0000, 3, 4, 0x3FC0},  // the last step stops short of the end colour
      {0x1000, 0x0000, 1, 3, 0x0AAB},  // 0x1000 - 4096/3 truncated
      {0x0000, 0x1000, 1, 3, 0x0555},
      {0x8000, 0x8000, 7, 9, 0x8000},
      {0x1234, 0xFFFF, 0, 1, 0x1234},  // one step: only the first colour
      {0xFFFF, 0x0000, 5, 0, 0xFFFF},  // an empty extent stays at the first colour
  };
  for (const Case& c : cases)
    EXPECT_EQ(GradientChannel(c.c0, c.c1, c.i, c.n), c.expect) << c.c0 << "->" << c.c1 << " " << c.i << "/" << c.n;
}

class Gradient : public Canvas {};

TEST_F(Gradient, HorizontalStartsExactlyAtTheFirstColour) {
  const COLORREF a = RGB(0x80, 0x80, 0xFF), b = RGB(0x10, 0xF0, 0x00);
  TRIVERTEX v[2] = {Vertex(0, 0, a), Vertex(40, 20, b)};
  EXPECT_EQ(v[0].Red, 0x8000);
  EXPECT_EQ(v[0].Blue, 0xFF00);
  GRADIENT_RECT g{0, 1};
  ASSERT_TRUE(GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H));
  for (int x : {0, 1, 20, 39}) {
    COLORREF want = RGB(Expected8(0x80, 0x10, x, 40), Expected8(0x80, 0xF0, x, 40), Expected8(0xFF, 0x00, x, 40));
    for (int y : {0, 19}) EXPECT_EQ(Px(x, y), want) << "x " << x;
  }
  EXPECT_EQ(Px(0, 10), a);
  EXPECT_NE(Px(39, 10), b) << "the last column is one step short of the end colour";
}

// Every column of a fill, in both directions, at widths that divide the
// channel range unevenly, is the stepping formula's value.
TEST_F(Gradient, EveryColumnFollowsTheFormula) {
  Boot(96, 260, 4);
  struct Case {
    int width;
    COLORREF a, b;
  } cases[] = {{1, RGB(9, 8, 7), RGB(200, 0, 255)},    {2, RGB(255, 0, 0), RGB(0, 255, 1)},
               {5, RGB(0, 0, 0), RGB(255, 255, 255)},  {7, RGB(255, 128, 3), RGB(3, 128, 255)},
               {240, RGB(255, 255, 255), RGB(0x80, 0xA0, 0xFF)}, {257, RGB(1, 254, 77), RGB(254, 1, 78)}};
  for (const Case& c : cases) {
    Clear();
    TRIVERTEX v[2] = {Vertex(1, 0, c.a), Vertex(1 + c.width, 4, c.b)};
    GRADIENT_RECT g{0, 1};
    GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
    for (int i = 0; i < c.width; ++i) {
      COLORREF want = RGB(Expected8(GetRValue(c.a), GetRValue(c.b), i, c.width),
                          Expected8(GetGValue(c.a), GetGValue(c.b), i, c.width),
                          Expected8(GetBValue(c.a), GetBValue(c.b), i, c.width));
      ASSERT_EQ(Px(1 + i, 3), want) << "width " << c.width << " column " << i;
    }
    EXPECT_EQ(Px(1 + c.width, 0), kBack);
  }
}

TEST_F(Gradient, VerticalRunsTopToBottom) {
  const COLORREF a = RGB(0, 0, 0), b = RGB(200, 100, 250);
  TRIVERTEX v[2] = {Vertex(0, 0, a), Vertex(40, 20, b)};
  GRADIENT_RECT g{0, 1};
  GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
  for (int y : {0, 7, 19}) {
    COLORREF want = RGB(Expected8(0, 200, y, 20), Expected8(0, 100, y, 20), Expected8(0, 250, y, 20));
    EXPECT_EQ(Px(0, y), want) << y;
    EXPECT_EQ(Px(39, y), want) << y;
  }
  EXPECT_EQ(Px(5, 0), a);
}

// Two rectangles sharing the middle colour, split as the program splits an
// odd width: L = 0, R = 5 gives mid = 2.
TEST_F(Gradient, OddWidthSplitMeetsAtTheMiddleColour) {
  const COLORREF a = RGB(0, 0, 0), mid = RGB(240, 120, 60), c = RGB(0, 0, 0);
  TRIVERTEX v[4] = {Vertex(0, 0, a), Vertex(2, 4, mid), Vertex(2, 0, mid), Vertex(5, 4, c)};
  GRADIENT_RECT g[2] = {{0, 1}, {2, 3}};
  ASSERT_TRUE(GradientFill(dc, v, 4, g, 2, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(Px(0, 1), a);
  EXPECT_EQ(Px(1, 1), RGB(120, 60, 30));
  EXPECT_EQ(Px(2, 1), mid);
  EXPECT_EQ(Px(3, 1), RGB(Expected8(240, 0, 1, 3), Expected8(120, 0, 1, 3), Expected8(60, 0, 1, 3)));
  EXPECT_EQ(Px(5, 1), kBack);
  EXPECT_EQ(Px(0, 4), kBack);
}

TEST_F(Gradient, ClippedFillKeepsTheColoursOfTheWholeRectangle) {
  TRIVERTEX v[2] = {Vertex(0, 0, RGB(0, 0, 0)), Vertex(40, 20, RGB(255, 255, 255))};
  GRADIENT_RECT g{0, 1};
  GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
  std::vector<uint32_t> whole = surface.pixels;
  Clear();
  IntersectClipRect(dc, 25, 0, 40, 20);
  GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
  EXPECT_EQ(Px(24, 5), kBack);
  for (int x = 25; x < 40; ++x) EXPECT_EQ(surface.At(x, 5), whole[5 * 40 + x]) << x;
}

// Fills one after another, each alike the one before but for one thing (a
// list's rows repeat one gradient): every fill is its own formula's.
TEST_F(Gradient, FillsAlikeButForOneThingEachFollowTheirOwnColours) {
  struct Case {
    const char* what;
    LONG left, right, clipRight;
    COLORREF a, b;
  } cases[] = {
      {"first", 2, 34, 40, RGB(10, 20, 30), RGB(200, 100, 0)},
      {"the same again", 2, 34, 40, RGB(10, 20, 30), RGB(200, 100, 0)},
      {"another first colour", 2, 34, 40, RGB(11, 20, 30), RGB(200, 100, 0)},
      {"another end colour", 2, 34, 40, RGB(11, 20, 30), RGB(200, 100, 1)},
      {"another width", 2, 33, 40, RGB(11, 20, 30), RGB(200, 100, 1)},
      {"moved", 3, 34, 40, RGB(11, 20, 30), RGB(200, 100, 1)},
      {"cut on the right", 3, 34, 20, RGB(11, 20, 30), RGB(200, 100, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, c.clipRight, 20);
    TRIVERTEX v[2] = {Vertex(c.left, 0, c.a), Vertex(c.right, 4, c.b)};
    GRADIENT_RECT g{0, 1};
    ASSERT_TRUE(GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    RestoreDC(dc, saved);
    int width = c.right - c.left;
    for (int i = 0; i < width; ++i) {
      COLORREF want = c.left + i >= c.clipRight
                          ? kBack
                          : RGB(Expected8(GetRValue(c.a), GetRValue(c.b), i, width),
                                Expected8(GetGValue(c.a), GetGValue(c.b), i, width),
                                Expected8(GetBValue(c.a), GetBValue(c.b), i, width));
      for (int y : {0, 3}) ASSERT_EQ(Px(c.left + i, y), want) << "column " << i;
    }
  }
}

TEST_F(Gradient, VertexOrderDoesNotMatter) {
  TRIVERTEX v[2] = {Vertex(30, 15, RGB(255, 0, 0)), Vertex(4, 2, RGB(0, 0, 255))};
  GRADIENT_RECT g{0, 1};
  ASSERT_TRUE(GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(Px(4, 2), RGB(0, 0, 255)) << "the left edge takes the colour of the vertex on the left";
  EXPECT_EQ(Px(29, 14), RGB(Expected8(0, 255, 25, 26), 0, Expected8(255, 0, 25, 26)));
  EXPECT_EQ(Px(30, 14), kBack);
  EXPECT_EQ(Px(4, 15), kBack);
}

TEST_F(Gradient, BadArgumentsFail) {
  TRIVERTEX v[2] = {Vertex(0, 0, 0), Vertex(4, 4, 0)};
  GRADIENT_RECT bad{0, 2};
  EXPECT_FALSE(GradientFill(dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  GRADIENT_RECT g{0, 1};
  EXPECT_FALSE(GradientFill(dc, v, 2, &g, 1, 7));
  EXPECT_FALSE(GradientFill(NULL, v, 2, &g, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(gditest::InkBox(surface, kBack).right, 0);
}

TEST_F(Gradient, TriangleTakesEachVertexColourNearIt) {
  Boot(96, 40, 40);
  TRIVERTEX v[3] = {Vertex(0, 0, RGB(255, 0, 0)), Vertex(39, 0, RGB(0, 255, 0)), Vertex(0, 39, RGB(0, 0, 255))};
  GRADIENT_TRIANGLE t{0, 1, 2};
  ASSERT_TRUE(GradientFill(dc, v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_GT(GetRValue(Px(0, 0)), 240);
  EXPECT_GT(GetGValue(Px(37, 0)), 220);
  EXPECT_GT(GetBValue(Px(0, 37)), 220);
  EXPECT_EQ(Px(39, 39), kBack);
}

}  // namespace
