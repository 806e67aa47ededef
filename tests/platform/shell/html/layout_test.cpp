// The HTML viewer's layout with fixed advances: every character 6 pixels
// wide (8 in bold), body lines 10 pixels high, headings 16.
#include <gtest/gtest.h>

#include <string>

#include "base/core.h"
#include "shell/html/html.h"

namespace dev::html {
namespace {

class FixedMeasurer : public Measurer {
 public:
  int TextWidth(std::u16string_view text, const TextStyle& style) override {
    return static_cast<int>(text.size()) * (style.bold ? 8 : 6);
  }
  LineMetrics Metrics(const TextStyle& style) override {
    return style.heading ? LineMetrics{16, 12} : LineMetrics{10, 8};
  }
};

Layout Lay(std::string_view page, int width) {
  FixedMeasurer m;
  LayoutOptions o;
  o.width = width;
  o.margin = 4;
  o.indent = 16;
  return LayOut(Parse(page, false, 1252), o, m);
}

std::vector<std::string> LineTexts(const Layout& l) {
  std::vector<std::string> out;
  for (const Line& line : l.lines) {
    std::u16string t;
    for (const Piece& p : line.pieces) t += p.text;
    out.push_back(ToUtf8(t));
  }
  return out;
}

// Pieces stay inside the margins and follow each other; lines follow each
// other without overlapping; the page ends below its last line.
void ExpectSound(const Layout& l, int width) {
  int y = 0;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    const Line& line = l.lines[i];
    EXPECT_GE(line.y, y) << "line " << i;
    y = line.y + line.height;
    int x = 0;
    for (const Piece& p : line.pieces) {
      EXPECT_GE(p.x, 0) << "line " << i;
      EXPECT_GE(p.x, x) << "line " << i;
      EXPECT_LE(p.x + p.width, width - 4) << "line " << i;
      x = p.x + p.width;
    }
  }
  EXPECT_GE(l.height, y);
}

TEST(HtmlLayout, WrapsWordsToTheWidth) {
  // 60 pixels wide: 52 between the margins, 8 characters a line.
  Layout l = Lay("<p>one two three four five</p>", 60);
  EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"one two", "three", "four", "five"}));
  ExpectSound(l, 60);
  EXPECT_EQ(l.lines[0].pieces[0].x, 4);
  EXPECT_EQ(l.lines[1].y, l.lines[0].y + 10);
}

TEST(HtmlLayout, BreaksAWordWiderThanTheLine) {
  Layout l = Lay("abcdefghijklmnopqrst", 60);
  EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"abcdefgh", "ijklmnop", "qrst"}));
  ExpectSound(l, 60);
}

TEST(HtmlLayout, AWordOfSeveralStylesStaysTogether) {
  Layout l = Lay("aaaa bb<b>cc</b>", 60);
  // "aaaa bbcc" would need 24 + 6 + 12 + 16 = 58 > 52 pixels.
  EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"aaaa", "bbcc"}));
}

TEST(HtmlLayout, BlocksListsAndBreaks) {
  Layout l = Lay("<h1>Head</h1><p>para</p><ul><li>one<li>two</ul>a<br>b", 200);
  EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"Head", "para", "• one", "• two", "a", "b"}));
  ExpectSound(l, 200);
  EXPECT_EQ(l.lines[0].height, 16);
  EXPECT_EQ(l.lines[1].y, 4 + 16 + 5);  // half a body line between blocks
  EXPECT_EQ(l.lines[3].y, l.lines[2].y + 10);  // list items follow directly
  // The marker sits in the indent, the item's text at the indent.
  EXPECT_EQ(l.lines[2].pieces.at(1).x, 4 + 16);
  EXPECT_LT(l.lines[2].pieces.at(0).x, 4 + 16);
  EXPECT_TRUE(l.lines[2].pieces.at(0).marker);
  EXPECT_FALSE(l.lines[2].pieces.at(1).marker);
}

// A line takes at least one character: one wider than the line's whole room
// stands alone at the text's left edge, after the marker in the indent.
TEST(HtmlLayout, ACharacterWiderThanTheRoomFollowsTheMarker) {
  // 32 pixels wide: the item's text starts at 16 (half the line) and has 12
  // pixels; the bold heading character (a surrogate pair) is 16.
  Layout l = Lay("<h3><li>&#82289", 32);
  ASSERT_EQ(l.lines.size(), 2u);  // the empty heading, then the item
  const std::vector<Piece>& pieces = l.lines[1].pieces;
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(pieces[0].marker);
  EXPECT_EQ(pieces[0].x + pieces[0].width, 16);
  EXPECT_FALSE(pieces[1].marker);
  EXPECT_EQ(pieces[1].x, 16);
  EXPECT_EQ(pieces[1].width, 16);
}

// "10. " in bold is 32 pixels, wider than the 20 left of the item's text:
// the number leads the text instead of running under it.
TEST(HtmlLayout, AMarkerWiderThanItsIndentLeadsTheText) {
  std::string page = "<ol>";
  for (int i = 0; i < 10; ++i) page += "<li><b>x</b>";
  Layout l = Lay(page + "</ol>", 200);
  ExpectSound(l, 200);
  std::vector<std::string> lines = LineTexts(l);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[9], "10. x");
  EXPECT_EQ(l.lines[9].pieces.at(0).x, 4 + 16);
}

TEST(HtmlLayout, EmptyLinesFromBreaksKeepTheirHeight) {
  Layout l = Lay("a<br><br>b", 200);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[2].y, l.lines[0].y + 20);
}

TEST(HtmlLayout, DeepListsStopIndentingAtHalfTheLine) {
  std::string page;
  for (int i = 0; i < 40; ++i) page += "<ul><li>";
  page += "<b>deep</b>";
  Layout l = Lay(page, 60);
  ExpectSound(l, 60);
  // 26 pixels are left for the text: the bold word breaks, and every letter shows.
  std::vector<std::string> lines = LineTexts(l);
  ASSERT_EQ(lines.size(), 41u);  // 39 empty items, then the last one on two lines
  EXPECT_EQ(lines[39], "• dee");
  EXPECT_EQ(lines[40], "p");
}

TEST(HtmlLayout, NarrowWindowsStillHoldEveryCharacter) {
  const char* page = "<ol><li><ol><li><ol><li>deeply nested words</ol></ol></ol><p>x</p>";
  for (int width : {1, 8, 20, 40}) {
    Layout l = Lay(page, width);
    std::string all;
    for (const std::string& t : LineTexts(l)) all += t;
    EXPECT_NE(all.find("d"), std::string::npos) << width;
    EXPECT_NE(all.find("x"), std::string::npos) << width;
  }
}

}  // namespace
}  // namespace dev::html
