// Fonts, measuring and drawing text: measuring and drawing agree, DrawTextW
// places text as its flags say, clips to its rectangle, and the background
// mode and colours act exactly as selected.
#include <string>
#include <vector>

#include "gdi_fixture.h"

namespace {

using gditest::Canvas;
using gditest::InkBox;
using gditest::kBack;
using gditest::MakeFont;

constexpr COLORREF kText = RGB(20, 30, 160);

class Text : public Canvas {
 protected:
  void SetUp() override {
    Boot(96, 160, 40);
    font = MakeFont(15);
    SelectObject(dc, font);
    SetTextColor(dc, kText);
    SetBkMode(dc, TRANSPARENT);
  }
  SIZE Extent(const char16_t* s) {
    SIZE size{};
    GetTextExtentPoint32W(dc, s, static_cast<int>(std::u16string(s).size()), &size);
    return size;
  }
  HFONT font = nullptr;
};

TEST_F(Text, FontHeightsFollowTheLogicalFont) {
  struct Case {
    int dpi;
    LONG height;
    LONG weight;
    const char16_t* face;
    int cell;  // expected tmHeight; -1: the em (cell minus internal leading) is -height
  } cases[] = {
      {96, 15, FW_NORMAL, u"Tahoma", 15},
      {96, 15, FW_BOLD, u"Tahoma", 15},
      {192, 30, FW_NORMAL, u"Tahoma", 30},
      {96, 20, FW_NORMAL, u"MS Shell Dlg", 20},
      {96, -12, FW_NORMAL, u"Tahoma", -1},
      {96, -11, FW_BOLD, u"MS Shell Dlg", -1},
  };
  for (const Case& c : cases) {
    Boot(c.dpi, 10, 10);
    HFONT f = MakeFont(c.height, c.weight, c.face);
    SelectObject(dc, f);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    if (c.cell > 0)
      EXPECT_EQ(tm.tmHeight, c.cell) << c.height;
    else
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height) << c.height;
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmWeight, c.weight);
    SIZE size;
    GetTextExtentPoint32W(dc, u"Wg", 2, &size);
    EXPECT_EQ(size.cy, tm.tmHeight);
  }
}

TEST_F(Text, BoldIsWiderAndDialogFacesMapToTheSameFont) {
  SIZE normal = Extent(u"explorer.exe");
  SelectObject(dc, MakeFont(15, FW_BOLD));
  SIZE bold = Extent(u"explorer.exe");
  EXPECT_GT(bold.cx, normal.cx);
  SelectObject(dc, MakeFont(15, FW_NORMAL, u"MS Shell Dlg"));
  EXPECT_EQ(Extent(u"explorer.exe").cx, normal.cx);
}

// The extent of a string is the sum of its characters' extents, and the
// drawn ink stays inside it.
TEST_F(Text, MeasuringEqualsDrawing) {
  const char16_t* texts[] = {u"explorer.exe", u"Калькулятор", u"WWW iii", u"1 234 567 КБ", u"Tolvane"};
  for (const char16_t* t : texts) {
    for (bool bold : {false, true}) {
      Clear();
      SelectObject(dc, bold ? MakeFont(15, FW_BOLD) : font);
      SIZE ext = Extent(t);
      RECT r{3, 2, 160, 40};
      RECT calc = r;
      DrawTextW(dc, t, -1, &calc, DT_SINGLELINE | DT_CALCRECT);
      EXPECT_EQ(calc.right - calc.left, ext.cx);
      EXPECT_EQ(calc.bottom - calc.top, ext.cy);
      EXPECT_EQ(gditest::InkBox(surface, kBack).right, 0) << "DT_CALCRECT draws nothing";
      int height = DrawTextW(dc, t, -1, &r, DT_SINGLELINE | DT_NOCLIP);
      EXPECT_EQ(height, ext.cy);
      RECT ink = InkBox(surface, kBack);
      EXPECT_GE(ink.left, 3);
      EXPECT_LE(ink.right, 3 + ext.cx);
      EXPECT_GT(ink.right, 3 + ext.cx - 4);
      EXPECT_GE(ink.top, 2);
      EXPECT_LE(ink.bottom, 2 + ext.cy);

      int n = static_cast<int>(std::u16string(t).size());
      std::vector<int> dx(n);
      SIZE size;
      ASSERT_TRUE(GetTextExtentExPointW(dc, t, n, 0, NULL, dx.data(), &size));
      EXPECT_EQ(size.cx, ext.cx);
      EXPECT_EQ(dx[n - 1], ext.cx);
      int sum = 0;
      for (int i = 0; i < n; ++i) {
        SIZE one;
        GetTextExtentPoint32W(dc, t + i, 1, &one);
        sum += one.cx;
        EXPECT_EQ(dx[i], sum);
      }
    }
  }
}

TEST_F(Text, MaximumExtentCountsTheCharactersThatFit) {
  const char16_t* t = u"abcdefgh";
  std::vector<int> full(8);
  SIZE size;
  GetTextExtentExPointW(dc, t, 8, 0, NULL, full.data(), &size);
  struct Case {
    int max;
    int fit;
  } cases[] = {{0, 0}, {full[0] - 1, 0}, {full[0], 1}, {full[3], 4}, {full[3] + 1, 4}, {full[7], 8}, {9999, 8}};
  for (const Case& c : cases) {
    std::vector<int> dx(8, -7);
    int fit = -1;
    ASSERT_TRUE(GetTextExtentExPointW(dc, t, 8, c.max, &fit, dx.data(), &size));
    EXPECT_EQ(fit, c.fit) << "max " << c.max;
    EXPECT_EQ(size.cx, full[7]) << "the size is the whole string's";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dx[i], i < c.fit ? full[i] : -7) << "max " << c.max << " i " << i;
  }
  EXPECT_FALSE(GetTextExtentExPointW(dc, NULL, 3, 0, NULL, NULL, &size));
  EXPECT_TRUE(GetTextExtentExPointW(dc, t, 0, 0, NULL, NULL, &size));
  EXPECT_EQ(size.cx, 0);
}

// DrawTextW with each alignment draws exactly what ExtTextOutW draws at the
// position the flags give.
TEST_F(Text, AlignmentFlagsPlaceTheTextCell) {
  const char16_t* t = u"Tolvane";
  SIZE ext = Extent(t);
  RECT r{10, 4, 150, 36};
  struct Case {
    UINT flags;
    int x, y;
  } cases[] = {
      {DT_SINGLELINE, 10, 4},
      {DT_SINGLELINE | DT_CENTER, 10 + (140 - ext.cx) / 2, 4},
      {DT_SINGLELINE | DT_RIGHT, 150 - ext.cx, 4},
      {DT_SINGLELINE | DT_VCENTER, 10, 4 + (32 - ext.cy) / 2},
      {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 10 + (140 - ext.cx) / 2, 4 + (32 - ext.cy) / 2},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 150 - ext.cx, 36 - ext.cy},
      {DT_VCENTER, 10, 4},  // DT_VCENTER needs DT_SINGLELINE
  };
  for (const Case& c : cases) {
    Clear();
    ExtTextOutW(dc, c.x, c.y, 0, NULL, t, 7, NULL);
    std::vector<uint32_t> want = surface.pixels;
    Clear();
    RECT rr = r;
    int h = DrawTextW(dc, t, -1, &rr, c.flags);
    EXPECT_TRUE(surface.pixels == want) << "flags 0x" << std::hex << c.flags;
    EXPECT_EQ(h, c.y - r.top + ext.cy) << "flags 0x" << std::hex << c.flags;
  }
}

TEST_F(Text, DrawTextClipsToItsRectangleUnlessNoClip) {
  RECT r{5, 5, 40, 12};
  DrawTextW(dc, u"a rather long process name", -1, &r, DT_SINGLELINE);
  RECT ink = InkBox(surface, kBack);
  EXPECT_GE(ink.left, 5);
  EXPECT_LE(ink.right, 40);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 12);
  EXPECT_GT(ink.right, 36);
  Clear();
  DrawTextW(dc, u"a rather long process name", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  ink = InkBox(surface, kBack);
  EXPECT_GT(ink.right, 60);
  EXPECT_GT(ink.bottom, 12);
}

TEST_F(Text, OpaqueFillsTheTextCellAndTransparentLeavesTheBackground) {
  const char16_t* t = u"Окна";
  SIZE ext = Extent(t);
  SetBkColor(dc, RGB(250, 250, 0));
  RECT r{4, 3, 150, 40};
  SetBkMode(dc, OPAQUE);
  DrawTextW(dc, t, -1, &r, DT_SINGLELINE);
  int text = 0, back = 0, other = 0;
  for (int y = 3; y < 3 + ext.cy; ++y)
    for (int x = 4; x < 4 + ext.cx; ++x) {
      COLORREF c = Px(x, y);
      (c == kText ? text : c == RGB(250, 250, 0) ? back : other)++;
    }
  EXPECT_GT(text, 10) << "text pixels take the text colour exactly";
  EXPECT_GT(back, text);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(Px(4 + ext.cx, 3), kBack) << "the cell ends at the text's extent";
  EXPECT_EQ(Px(4, 3 + ext.cy), kBack);
  EXPECT_EQ(Px(3, 3), kBack);

  Clear();
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, t, -1, &r, DT_SINGLELINE);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 160; ++x) ASSERT_TRUE(Px(x, y) == kBack || Px(x, y) == kText) << x << "," << y;
}

TEST_F(Text, WordBreakWrapsWithinTheWidth) {
  const char16_t* t = u"Завершить процесс tmail.exe? Данные будут потеряны.";
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  RECT r{2, 0, 90, 40};
  RECT calc = r;
  int h = DrawTextW(dc, t, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h % tm.tmHeight, 0);
  EXPECT_GE(h / tm.tmHeight, 3);
  EXPECT_EQ(calc.bottom - calc.top, h);
  EXPECT_LE(calc.right, 90);
  EXPECT_GT(calc.right, 50);

  Boot(96, 160, 200);
  SelectObject(dc, MakeFont(15));
  SetTextColor(dc, kText);
  RECT draw{2, 0, 90, 200};
  EXPECT_EQ(DrawTextW(dc, t, -1, &draw, DT_WORDBREAK), h);
  RECT ink = InkBox(surface, kBack);
  EXPECT_LE(ink.right, 90);
  EXPECT_LE(ink.bottom, h);
  EXPECT_GT(ink.bottom, h - tm.tmHeight);

  // A word wider than the line stands alone; line breaks always break.
  RECT narrow{0, 0, 10, 100};
  EXPECT_EQ(DrawTextW(dc, u"one\ntwo\r\nthree", -1, &narrow, DT_CALCRECT), 3 * tm.tmHeight);
  narrow = RECT{0, 0, 10, 100};
  EXPECT_EQ(DrawTextW(dc, u"abcdefghijkl mn", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
  EXPECT_GT(narrow.right, 10);
  narrow = RECT{0, 0, 10, 100};
  EXPECT_EQ(DrawTextW(dc, u"one two", -1, &narrow, DT_SINGLELINE | DT_WORDBREAK | DT_CALCRECT), tm.tmHeight);
}

TEST_F(Text, PrefixUnderlinesAndNoPrefixShowsTheAmpersand) {
  RECT r{0, 0, 160, 40};
  RECT calc = r;
  DrawTextW(dc, u"&OK", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.right, Extent(u"OK").cx);
  calc = r;
  DrawTextW(dc, u"&OK", -1, &calc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(calc.right, Extent(u"&OK").cx);
  calc = r;
  DrawTextW(dc, u"A&&B", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.right, Extent(u"A&B").cx);

  // The underline runs under the marked character only, below the baseline.
  DrawTextW(dc, u"&OK", -1, &r, DT_SINGLELINE);
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  int o = Extent(u"O").cx;
  int underlineRow = -1;
  for (int y = tm.tmAscent; y < tm.tmHeight && underlineRow < 0; ++y) {
    int run = 0;
    for (int x = 0; x < o; ++x) run += Px(x, y) == kText;
    if (run == o) underlineRow = y;
  }
  ASSERT_GE(underlineRow, 0);
  EXPECT_EQ(Px(o + 1, underlineRow), kBack);
}

TEST_F(Text, EndEllipsisCutsTheLineToFit) {
  RECT r{0, 0, 60, 20};
  RECT calc = r;
  DrawTextW(dc, u"a rather long process name", -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(calc.right, 60);
  EXPECT_GT(calc.right, 60 - Extent(u"...").cx);
}

TEST_F(Text, ExtTextOutOpaqueRectangleClippingAndAlignment) {
  SetBkColor(dc, RGB(255, 255, 255));
  RECT box{10, 5, 30, 25};
  ASSERT_TRUE(ExtTextOutW(dc, 12, 6, ETO_OPAQUE | ETO_CLIPPED, &box, u"WWWWWWWW", 8, NULL));
  EXPECT_EQ(Px(10, 5), RGB(255, 255, 255));
  EXPECT_EQ(Px(29, 24), RGB(255, 255, 255));
  EXPECT_EQ(Px(9, 5), kBack);
  RECT ink = InkBox(surface, kBack);
  EXPECT_EQ(ink.right, 30) << "nothing drawn past the clipping rectangle";

  Clear();
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SIZE ext = Extent(u"Tolvane");
  SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
  ExtTextOutW(dc, 100, 30, 0, NULL, u"Tolvane", 7, NULL);
  ink = InkBox(surface, kBack);
  EXPECT_LE(ink.right, 100);
  EXPECT_GE(ink.left, 100 - ext.cx);
  EXPECT_LE(ink.bottom, 30 - tm.tmAscent + tm.tmHeight);
  EXPECT_GE(ink.top, 30 - tm.tmAscent);
  EXPECT_GT(ink.bottom, 30 - 2) << "the baseline sits at y";
}

TEST_F(Text, BadArgumentsFail) {
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawTextW(NULL, u"x", -1, &r, 0), 0);
  EXPECT_EQ(DrawTextW(dc, NULL, -1, &r, 0), 0);
  EXPECT_EQ(DrawTextW(dc, u"x", -1, NULL, 0), 0);
  TEXTMETRICW tm;
  EXPECT_FALSE(GetTextMetricsW(NULL, &tm));
  DeleteObject(SelectObject(dc, GetStockObject(SYSTEM_FONT)));
  EXPECT_EQ(SelectObject(dc, font), nullptr) << "the deleted font's handle is stale";
}

}  // namespace
