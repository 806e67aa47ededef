// Fuzz target: the HTML viewer's parser and layout over arbitrary bytes. The
// first byte picks plain text or HTML and the layout width; the rest is the
// page. The parser must stay inside the bytes (the sanitizers catch a read
// past the end), and the layout must keep every piece within the width and
// every line below the one before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/html/html.h"

namespace {

// Six pixels a character, eight in bold; headings sixteen pixels high.
class FixedMeasurer : public dev::html::Measurer {
 public:
  int TextWidth(std::u16string_view text, const dev::html::TextStyle& style) override {
    return static_cast<int>(text.size()) * (style.bold ? 8 : 6);
  }
  dev::html::LineMetrics Metrics(const dev::html::TextStyle& style) override {
    return style.heading ? dev::html::LineMetrics{16, 12} : dev::html::LineMetrics{10, 8};
  }
};

// One code point: a single unit or a surrogate pair.
bool OneCharacter(const std::u16string& text) {
  if (text.size() == 1) return true;
  return text.size() == 2 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 0x10000) return 0;
  bool plain = data[0] & 1;
  int width = 32 + (data[0] >> 1) * 4;
  std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  dev::html::Document doc = dev::html::Parse(page, plain, 1252);
  (void)dev::html::PlainText(doc);
  FixedMeasurer m;
  dev::html::LayoutOptions o;
  o.width = width;
  dev::html::Layout layout = dev::html::LayOut(doc, o, m);
  int bottom = 0;
  for (const dev::html::Line& line : layout.lines) {
    if (line.y < bottom) std::abort();
    bottom = line.y + line.height;
    bool firstText = true;
    for (const dev::html::Piece& p : line.pieces) {
      if (p.x < 0) std::abort();
      // A line must take at least one character, so a lone character wider
      // than a narrow line's room (deep in nested lists) may stand past it
      // when it is the line's first piece of text; a list marker in the
      // indent may come before it.
      if (p.marker) {
        if (!firstText || p.x + p.width > width - o.margin) std::abort();
        continue;
      }
      bool loneCharacter = firstText && OneCharacter(p.text);
      if (p.x + p.width > width - o.margin && !loneCharacter) std::abort();
      firstText = false;
    }
  }
  if (layout.height < bottom) std::abort();
  return 0;
}
