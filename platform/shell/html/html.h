// The HTML viewer's page model: a page's bytes parsed into blocks of styled
// text, and those blocks laid out in lines for a window's width. Plain
// functions, tested without a window; the viewer control paints the lines.
//
// What a page can use: a title, headings h1..h6, paragraphs and divisions,
// bold (b, strong), italic (i, em), underline (u, and links), font colours
// (font color, body text), line breaks, rules, ordered and unordered lists,
// and a background colour (body bgcolor). Other tags are passed over and
// their text kept; script and style contents are dropped.
//
// Malformed pages are read as a browser reads them, never past the end of
// the bytes: a tag, comment or declaration without its closing '>' is text,
// so is a '<' that begins no tag and an '&' that begins no known entity; an
// unclosed element lasts to the end of the page; a closing tag without an
// open element is passed over; a page without a body is all body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dev::html {

// A colour as COLORREF (0x00BBGGRR); kInherit takes the page's text colour.
inline constexpr uint32_t kInherit = 0xFFFFFFFFu;

struct TextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int heading = 0;  // 1..6 for the text of h1..h6 (larger type), 0 for body text
  uint32_t color = kInherit;
  bool operator==(const TextStyle&) const = default;
};

// A piece of text in one style, or a forced line break (<br>).
struct Run {
  std::u16string text;
  TextStyle style;
  bool lineBreak = false;
};

enum class BlockKind { Paragraph, Heading, ListItem, Rule };

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  int depth = 0;            // list nesting of a list item (1 for the outermost)
  std::u16string marker;    // a list item's bullet or number ("•", "3.")
  std::vector<Run> runs;
};

struct Document {
  std::u16string title;
  std::optional<uint32_t> background;  // body bgcolor
  std::optional<uint32_t> textColor;   // body text
  int codePage = 0;                    // the code page the bytes were read in
  std::vector<Block> blocks;
};

// The code page a page's <meta> tag declares (charset=... in content, or a
// charset attribute), 0 when it declares none the device knows.
int DeclaredCodePage(std::string_view bytes);

// Parses a page. `plainText` reads the bytes as text with line breaks, no
// markup. The bytes are decoded in the declared code page, else in
// `defaultCodePage`.
Document Parse(std::string_view bytes, bool plainText, int defaultCodePage);

// The text of a page as a reader sees it: blocks on lines of their own, a
// line break as '\n', list markers before their items. For tests and dumps.
std::u16string PlainText(const Document& doc);

// A colour value as pages write it: "#RRGGBB", "RRGGBB", "#RGB" or one of the
// sixteen basic colour names; nullopt for anything else.
std::optional<uint32_t> ParseColor(std::u16string_view value);

// ---- Layout -----------------------------------------------------------------

struct LineMetrics {
  int height = 0;  // line height in pixels
  int ascent = 0;  // baseline distance from the line's top
};

// Measures text in a style. The control measures with the device's fonts;
// tests measure with fixed advances.
class Measurer {
 public:
  virtual ~Measurer() = default;
  virtual int TextWidth(std::u16string_view text, const TextStyle& style) = 0;
  virtual LineMetrics Metrics(const TextStyle& style) = 0;
};

struct Piece {
  int x = 0;  // left edge, pixels from the page's left
  int width = 0;
  std::u16string text;
  TextStyle style;
  bool rule = false;  // a horizontal rule across the line instead of text
  bool marker = false;  // a list item's bullet or number, set in the indent
};

struct Line {
  int y = 0;  // top, pixels from the page's top
  int height = 0;
  int ascent = 0;
  std::vector<Piece> pieces;
};

struct Layout {
  std::vector<Line> lines;
  int height = 0;  // the whole page, bottom margin included
  int widest = 0;  // the right edge of the widest line
};

struct LayoutOptions {
  int width = 0;   // the window's width
  int margin = 4;  // left, right, top and bottom
  int indent = 16; // per list level
};

// Word wrap: lines break at blanks; a word wider than the line is broken
// between characters, so no piece passes the right margin unless a single
// character is wider than the whole room of its line: then it stands alone
// as the line's first piece of text, after nothing but the list marker that
// a list item's first line may hold in its indent.
Layout LayOut(const Document& doc, const LayoutOptions& options, Measurer& measure);

}  // namespace dev::html
