// The HTML viewer's layout: blocks to lines, word-wrapped to a width.
// Paragraphs and headings are set apart by half a line of body text; list
// items follow each other directly, their markers in the indent.
#include <algorithm>

#include "shell/html/html.h"

namespace dev::html {
namespace {

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// A word or a blank in one style; words of several styles (a bold part of a
// word) follow each other without a break opportunity between them.
struct Item {
  std::u16string text;
  TextStyle style;
  bool space = false;
  bool lineBreak = false;
};

std::vector<Item> Items(const Block& b) {
  std::vector<Item> items;
  for (const Run& r : b.runs) {
    if (r.lineBreak) {
      Item br;
      br.lineBreak = true;
      br.style = r.style;
      items.push_back(br);
      continue;
    }
    size_t i = 0;
    while (i < r.text.size()) {
      bool space = r.text[i] == u' ';
      size_t j = i;
      while (j < r.text.size() && (r.text[j] == u' ') == space) ++j;
      Item it;
      it.text = space ? std::u16string(u" ") : r.text.substr(i, j - i);
      it.style = r.style;
      it.space = space;
      items.push_back(std::move(it));
      i = j;
    }
  }
  return items;
}

class LineSetter {
 public:
  LineSetter(Layout* out, Measurer& m, int left, int right, const TextStyle& base)
      : out_(out), m_(m), left_(left), right_(right), base_(base) {}

  void Begin(int y) {
    line_ = Line{};
    line_.y = y;
    x_ = left_;
    empty_ = true;
  }

  int Right() const { return right_; }
  int X() const { return x_; }
  bool Empty() const { return empty_; }

  void Place(std::u16string text, const TextStyle& style, int width) {
    PlaceAt(x_, std::move(text), style, width);
    x_ += width;
    empty_ = false;
  }

  void PlaceAt(int x, std::u16string text, const TextStyle& style, int width) {
    Piece p;
    p.x = x;
    p.width = width;
    p.text = std::move(text);
    p.style = style;
    line_.pieces.push_back(std::move(p));
    Grow(style);
  }

  // A list item's marker, in the indent left of the text: the line's text
  // still begins at its left edge.
  void PlaceMarker(int x, std::u16string text, const TextStyle& style, int width) {
    PlaceAt(x, std::move(text), style, width);
    line_.pieces.back().marker = true;
  }

  void Rule() {
    Piece p;
    p.x = left_;
    p.width = right_ - left_;
    p.rule = true;
    line_.pieces.push_back(p);
  }

  // Ends the line (an empty one still takes the height of `style`) and
  // returns the top of the next.
  int End(const TextStyle& style) {
    if (line_.height == 0) Grow(style);
    int bottom = line_.y + line_.height;
    for (const Piece& p : line_.pieces) out_->widest = std::max(out_->widest, p.x + p.width);
    out_->lines.push_back(std::move(line_));
    return bottom;
  }

 private:
  void Grow(const TextStyle& style) {
    LineMetrics lm = m_.Metrics(style);
    int descent = std::max(line_.height - line_.ascent, lm.height - lm.ascent);
    line_.ascent = std::max(line_.ascent, lm.ascent);
    line_.height = line_.ascent + descent;
  }

  Layout* out_;
  Measurer& m_;
  int left_, right_;
  TextStyle base_;
  Line line_;
  int x_ = 0;
  bool empty_ = true;
};

// Sets one block from `y`; returns the bottom of its last line.
int SetBlock(const Block& b, int y, int left, int right, Measurer& m, Layout* out) {
  TextStyle base;
  LineSetter lines(out, m, left, right, base);
  lines.Begin(y);
  if (b.kind == BlockKind::Rule) {
    lines.Rule();
    return lines.End(base);
  }
  std::vector<Item> items = Items(b);
  if (!b.marker.empty()) {
    TextStyle ms = b.runs.empty() ? base : b.runs.front().style;
    ms.underline = false;
    std::u16string mark = b.marker + u" ";
    int w = m.TextWidth(mark, ms);
    if (w <= left) {
      lines.PlaceMarker(left - w, mark, ms, w);
    } else {
      // Wider than the room left of the text (a long number, deep in
      // nested lists on a narrow page): the marker leads the text as its
      // first word rather than run under it.
      Item number, space;
      number.text = b.marker;
      number.style = ms;
      space.text = u" ";
      space.style = ms;
      space.space = true;
      items.insert(items.begin(), {number, space});
    }
  }
  TextStyle last = base;
  bool pendingSpace = false;
  TextStyle spaceStyle;
  size_t i = 0;
  while (i < items.size()) {
    const Item& it = items[i];
    if (it.lineBreak) {
      y = lines.End(it.style);
      lines.Begin(y);
      pendingSpace = false;
      last = it.style;
      ++i;
      continue;
    }
    if (it.space) {
      pendingSpace = !lines.Empty();
      spaceStyle = it.style;
      ++i;
      continue;
    }
    // The word: this item and the non-blank items right after it.
    size_t j = i;
    int width = 0;
    while (j < items.size() && !items[j].space && !items[j].lineBreak) {
      width += m.TextWidth(items[j].text, items[j].style);
      ++j;
    }
    int spaceWidth = pendingSpace ? m.TextWidth(u" ", spaceStyle) : 0;
    if (!lines.Empty() && lines.X() + spaceWidth + width > lines.Right()) {
      y = lines.End(last);
      lines.Begin(y);
      pendingSpace = false;
      spaceWidth = 0;
    }
    if (pendingSpace) lines.Place(u" ", spaceStyle, spaceWidth);
    pendingSpace = false;
    for (size_t k = i; k < j; ++k) {
      const Item& part = items[k];
      int w = m.TextWidth(part.text, part.style);
      if (lines.X() + w <= lines.Right()) {
        lines.Place(part.text, part.style, w);
        continue;
      }
      // Wider than what is left of the line: as many characters as fit, the
      // rest on the next lines. A line takes at least one character.
      std::u16string_view rest = part.text;
      while (!rest.empty()) {
        size_t n = 0;
        int fit = 0;
        while (n < rest.size()) {
          size_t step = (n + 1 < rest.size() && IsLowSurrogate(rest[n + 1])) ? 2 : 1;
          int cw = fit + m.TextWidth(rest.substr(n, step), part.style);
          if (lines.X() + cw > lines.Right() && (n > 0 || !lines.Empty())) break;
          n += step;
          fit = cw;
        }
        if (n == 0) {
          y = lines.End(part.style);
          lines.Begin(y);
          continue;
        }
        lines.Place(std::u16string(rest.substr(0, n)), part.style, fit);
        rest.remove_prefix(n);
        if (!rest.empty()) {
          y = lines.End(part.style);
          lines.Begin(y);
        }
      }
    }
    last = items[j - 1].style;
    i = j;
  }
  return lines.End(last);
}

}  // namespace

Layout LayOut(const Document& doc, const LayoutOptions& options, Measurer& m) {
  Layout out;
  int gap = m.Metrics(TextStyle{}).height / 2;
  int y = options.margin;
  int right = std::max(options.width - options.margin, options.margin + 1);
  bool first = true;
  BlockKind previous = BlockKind::Paragraph;
  for (const Block& b : doc.blocks) {
    bool spaced = b.kind != BlockKind::ListItem || previous != BlockKind::ListItem;
    if (!first && spaced) y += gap;
    // Deep lists stop indenting at half the line, so their text keeps room.
    int left = options.margin + options.indent * std::min(b.depth, 1000);
    left = std::min(left, options.margin + (right - options.margin) / 2);
    y = SetBlock(b, y, left, right, m, &out);
    previous = b.kind;
    first = false;
  }
  out.height = y + options.margin;
  return out;
}

}  // namespace dev::html
