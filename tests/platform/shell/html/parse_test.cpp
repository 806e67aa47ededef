// The HTML viewer's parser: what a reader sees of well-formed and malformed
// pages, the styles of the text, and the code page a page declares.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/core.h"
#include "shell/html/html.h"

namespace dev::html {
namespace {

// Comparing in UTF-8 lets a failed expectation print readable text instead of UTF-16 code units.
std::string Utf8(const std::u16string& s) { return ToUtf8(s); }

// Parses as HTML (`false`) with 1252 as the fallback. The pages in `kTextCases` are plain ASCII,
// so the fallback does not affect their results.
std::u16string Text(std::string_view page) { return PlainText(Parse(page, false, 1252)); }

struct TextCase {
  const char* name;
  const char* page;
  const char16_t* text;
};
// gtest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class PageText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PageText, ReadsAsABrowserShowsIt) {
  EXPECT_EQ(Utf8(Text(GetParam().page)), Utf8(GetParam().text)) << GetParam().page;
}

// Malformed markup must lose no visible text: an incomplete tag or comment reads as text, while an
// unclosed script hides what follows it. In `NestedList` the inner list leaves the outer count
// alone, so the next item is 2. In `Entities`, `&#1040;` is decimal for U+0410 and `&#x411;`
// hexadecimal for U+0411, and `&nbsp;` stays U+00A0 instead of collapsing with the space before
// it. 99999999999 lies beyond the last code point, 0x10FFFF, so it becomes U+FFFD.
const TextCase kTextCases[] = {
    {"Paragraphs", "<html><body><p>One</p><p>Two  words\n here</p></body></html>", u"One\nTwo words here"},
    {"Headings", "<h1>Title</h1>Text<h2>Sub</h2>", u"Title\nText\nSub"},
    {"LineBreaks", "a<br>b<br/>c</br>d", u"a\nb\nc\nd"},
    {"Lists", "<ul><li>x<li>y</ul><ol><li>one</li><li>two</li></ol>", u"• x\n• y\n1. one\n2. two"},
    {"NestedList", "<ol><li>a<ul><li>b</ul><li>c</ol>", u"1. a\n• b\n2. c"},
    {"Entities", "&lt;b&gt; &amp; &quot;q&quot; &#1040;&#x411; &nbsp;x &copy;", u"<b> & \"q\" АБ \u00A0x ©"},
    {"UnknownEntityIsText", "AT&T &bogus; &#; &#xZZ;", u"AT&T &bogus; &#; &#xZZ;"},
    {"HugeNumericEntity", "&#99999999999;", u"\uFFFD"},
    {"NoBody", "just text", u"just text"},
    {"HeadTextWithoutBody", "<head><title>T</title></head>visible", u"visible"},
    {"StrayLessThan", "a < b and 3<4", u"a < b and 3<4"},
    {"UnclosedTag", "text <b", u"text <b"},
    {"UnclosedQuoteEndsAtTheFirstGreaterThan", "x <font color=\"red>y", u"x y"},
    {"UnclosedComment", "a<!-- never ends", u"a<!-- never ends"},
    {"Comment", "a<!-- hidden -->b", u"ab"},
    {"Doctype", "<!DOCTYPE html><p>x", u"x"},
    {"ScriptAndStyleDropped", "<style>p{}</style><script>if(a<b)x()</script>shown", u"shown"},
    {"UnclosedScript", "shown<script>never", u"shown"},
    {"StrayClosingTags", "</b></p></ul>text", u"text"},
    {"UnknownTagsKeepText", "<blink>on</blink><span>off</span>", u"onoff"},
    {"QuotedGreaterThan", "<font color=\"a>b\">x</font>", u"x"},
    {"Rule", "a<hr>b", u"a\n----\nb"},
    {"Empty", "", u""},
    {"LoneLessThanAtEnd", "<", u"<"},
    {"LoneAmpersandAtEnd", "&", u"&"},
};

// The name becomes part of the test's name, so gtest needs it unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Pages, PageText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlParse, TitleAndBodyColours) {
  // The default is 65001 (UTF-8) because the title is written in Cyrillic. The spaces around it
  // must be trimmed, and `text=navy` has no quotes.
  Document d = Parse("<title> Справка  </title><body bgcolor=\"#FFFFFF\" text=navy>x", false, 65001);
  EXPECT_EQ(Utf8(d.title), "Справка");
  ASSERT_TRUE(d.background);
  // White reads the same in either byte order; only navy below shows that colours are held as
  // 0x00BBGGRR.
  EXPECT_EQ(*d.background, 0x00FFFFFFu);
  ASSERT_TRUE(d.textColor);
  EXPECT_EQ(*d.textColor, 0x00800000u);  // navy: blue 0x80
}

TEST(HtmlParse, StylesNestAndEnd) {
  // A run ends wherever the style changes. The space between `</b>` and `<font>` is outside both
  // elements, so it forms a plain run of its own.
  Document d = Parse("<p>a <b>b <i>c</i></b> <font color=\"#FF0000\">d</font> e</p>", false, 1252);
  ASSERT_EQ(d.blocks.size(), 1u);
  struct Want {
    const char* text;
    bool bold, italic;
    // Red is in the low byte, so `#FF0000` becomes 0x000000FF. Text outside any `font` element
    // keeps `kInherit`.
    uint32_t color;
  } want[] = {
      {"a ", false, false, kInherit}, {"b ", true, false, kInherit}, {"c", true, true, kInherit},
      {" ", false, false, kInherit},  {"d", false, false, 0x000000FF}, {" e", false, false, kInherit},
  };
  const std::vector<html::Run>& runs = d.blocks[0].runs;
  // Must stop the test on a mismatch, since the loop indexes `want` by the number of runs.
  ASSERT_EQ(runs.size(), std::size(want));
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(Utf8(runs[i].text), want[i].text) << i;
    EXPECT_EQ(runs[i].style.bold, want[i].bold) << i;
    EXPECT_EQ(runs[i].style.italic, want[i].italic) << i;
    EXPECT_EQ(runs[i].style.color, want[i].color) << i;
  }
}

TEST(HtmlParse, AnUnclosedElementLastsToTheEnd) {
  // `<p>` starts a second block without closing `<b>`, so the style has to carry over from one
  // block to the next.
  Document d = Parse("<b>bold<p>still bold", false, 1252);
  ASSERT_EQ(d.blocks.size(), 2u);
  EXPECT_TRUE(d.blocks[1].runs.at(0).style.bold);
}

TEST(HtmlParse, HeadingsCarryTheirLevel) {
  // The text after `</h2>` gets a block of its own with level 0, which means no heading. The
  // heading is bold without any `<b>`.
  Document d = Parse("<h2>x</h2>y", false, 1252);
  ASSERT_EQ(d.blocks.size(), 2u);
  EXPECT_EQ(d.blocks[0].kind, BlockKind::Heading);
  EXPECT_EQ(d.blocks[0].runs.at(0).style.heading, 2);
  EXPECT_TRUE(d.blocks[0].runs.at(0).style.bold);
  EXPECT_EQ(d.blocks[1].runs.at(0).style.heading, 0);
}

TEST(HtmlParse, Colours) {
  // The `#` is optional, names ignore case, and surrounding spaces are dropped. Three digits are
  // doubled: `#0F0` is 00 FF 00, stored as 0x0000FF00. Five digits, non-hexadecimal digits and an
  // empty value give no colour, which differs from black.
  struct Case {
    const char16_t* value;
    std::optional<uint32_t> color;
  } cases[] = {
      {u"#FF0000", 0x000000FF}, {u"ff0000", 0x000000FF}, {u"#0F0", 0x0000FF00}, {u"Red", 0x000000FF},
      {u" blue ", 0x00FF0000},  {u"#12345", std::nullopt}, {u"#GGGGGG", std::nullopt}, {u"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColor(c.value), c.color) << Utf8(c.value);
}

TEST(HtmlParse, DeclaredCodePage) {
  // 0 stands for no usable declaration: an unsupported charset, a `meta` tag that never closes, or
  // the word `charset` in ordinary text.
  struct Case {
    const char* page;
    int codePage;
  } cases[] = {
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">", 1251},
      {"<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; CHARSET=Windows-1251\">", 1251},
      {"<meta charset=\"utf-8\">", 65001},
      {"<meta name=\"x\" content=\"y\"><meta charset=windows-1252>", 1252},
      {"<meta charset=\"koi8-r\">", 0},
      {"<meta charset=windows-1251", 0},  // no '>'
      {"<p>charset=windows-1251</p>", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DeclaredCodePage(c.page), c.codePage) << c.page;
}

TEST(HtmlParse, TextDecodesInTheDeclaredCodePageElseTheDefault) {
  // "Справка" in windows-1251.
  const std::string word = "\xD1\xEF\xF0\xE0\xE2\xEA\xE0";
  // The fallback passed below is 1252, so a Cyrillic result can only come from the declaration.
  std::string declared = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">" + word;
  Document d = Parse(declared, false, 1252);
  EXPECT_EQ(d.codePage, 1251);
  EXPECT_EQ(Utf8(PlainText(d)), "Справка");
  // The same bytes without a declaration follow the fallback: 0xD1 is Ñ in 1252 but С in 1251.
  Document western = Parse(word, false, 1252);
  EXPECT_EQ(western.codePage, 1252);
  EXPECT_EQ(Utf8(PlainText(western)), "Ñïðàâêà");
  EXPECT_EQ(Utf8(PlainText(Parse(word, false, 1251))), "Справка");
}

TEST(HtmlParse, PlainTextKeepsMarkupAndLines) {
  // With `true` the tags are kept as text, and CR LF counts as one line break.
  Document d = Parse("<b>x</b>\r\nline two", true, 1252);
  EXPECT_EQ(Utf8(PlainText(d)), "<b>x</b>\nline two");
}

// Every prefix of a page, each in a buffer of exactly its size, so that the
// address sanitizer sees any read past the end.
TEST(HtmlParse, EveryTruncationOfAPageParses) {
  // Holds quoted and unquoted attributes, entities, a comment, a style element and unclosed list
  // items, so that the cuts fall inside each of them.
  const std::string page =
      "<html><head><meta charset=\"windows-1251\"><title>T</title><style>x</style></head>"
      "<body bgcolor=#fff><h1>Head</h1><p>A &amp; B &#1041; <b>bold <i>it</i></b><br>"
      "<font color=\"red\">warn</font><!-- c --><ul><li>one<li>two</ul><hr></body></html>";
  // Runs from the empty page up to and including the whole one.
  for (size_t n = 0; n <= page.size(); ++n) {
    std::unique_ptr<char[]> exact(new char[n == 0 ? 1 : n]);
    std::copy_n(page.data(), n, exact.get());
    // The length is passed explicitly because the buffer has no terminating zero. The result is
    // not compared; the test passes if parsing and `PlainText` finish without a fault.
    Document d = Parse(std::string_view(exact.get(), n), false, 1252);
    (void)PlainText(d);
  }
}

}  // namespace
}  // namespace dev::html
