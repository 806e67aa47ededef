// Readers of the platform's binary resource formats, written from the
// formats' layout for the tests: dialog templates, menu templates, icon
// groups and icon images, string blocks. Each reader checks the layout as it
// goes (alignment, padding, terminators) and fails the test when the bytes
// do not follow it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rdr {

class Cursor {
 public:
  explicit Cursor(const std::vector<uint8_t>& d) : d_(d) {}
  size_t pos() const { return pos_; }
  bool AtEnd() const { return pos_ == d_.size(); }
  uint16_t U16() {
    Need(2);
    uint16_t v = static_cast<uint16_t>(d_[pos_] | (d_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t lo = U16();
    return lo | (static_cast<uint32_t>(U16()) << 16);
  }
  int16_t S16() { return static_cast<int16_t>(U16()); }
  uint8_t U8() {
    Need(1);
    return d_[pos_++];
  }
  std::u16string Str() {
    std::u16string s;
    for (char16_t c; (c = U16()) != 0;) s += c;
    return s;
  }
  // Padding up to the next multiple of four must be zero bytes.
  void SkipPadding() {
    while (pos_ % 4) {
      EXPECT_EQ(U8(), 0) << "non-zero padding at " << pos_ - 1;
    }
  }

 private:
  void Need(size_t n) {
    if (pos_ + n > d_.size()) {
      ADD_FAILURE() << "read past the end at " << pos_;
      throw std::out_of_range("resource too short");
    }
  }
  const std::vector<uint8_t>& d_;
  size_t pos_ = 0;
};

// A menu, class or title field: 0xFFFF + ordinal, or a string ("" for 0).
struct Field {
  bool ordinal = false;
  uint16_t id = 0;
  std::u16string text;
};

inline Field ReadField(Cursor& c) {
  Field f;
  uint16_t first = c.U16();
  if (first == 0xFFFF) {
    f.ordinal = true;
    f.id = c.U16();
    return f;
  }
  if (first == 0) return f;
  f.text += static_cast<char16_t>(first);
  f.text += c.Str();
  return f;
}

struct Item {
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  Field cls, title;
  uint16_t extra = 0;
  size_t offset = 0;
};

struct Dialog {
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  Field menu, cls;
  std::u16string title;
  bool hasFont = false;
  uint16_t pointSize = 0;
  std::u16string face;
  std::vector<Item> items;
};

inline Dialog ReadDialog(const std::vector<uint8_t>& d) {
  Cursor c(d);
  Dialog g;
  g.style = c.U32();
  g.exStyle = c.U32();
  uint16_t count = c.U16();
  g.x = c.S16();
  g.y = c.S16();
  g.cx = c.S16();
  g.cy = c.S16();
  g.menu = ReadField(c);
  g.cls = ReadField(c);
  g.title = c.Str();
  if (g.style & 0x40) {
    g.hasFont = true;
    g.pointSize = c.U16();
    g.face = c.Str();
  }
  for (uint16_t i = 0; i < count; ++i) {
    c.SkipPadding();
    Item it;
    it.offset = c.pos();
    it.style = c.U32();
    it.exStyle = c.U32();
    it.x = c.S16();
    it.y = c.S16();
    it.cx = c.S16();
    it.cy = c.S16();
    it.id = c.U16();
    it.cls = ReadField(c);
    it.title = ReadField(c);
    it.extra = c.U16();
    for (uint16_t k = 2; it.extra && k < it.extra; ++k) c.U8();
    g.items.push_back(it);
  }
  EXPECT_TRUE(c.AtEnd()) << "bytes left after the last item: " << d.size() - c.pos();
  return g;
}

struct MenuItem {
  uint16_t flags = 0;
  uint16_t id = 0;
  std::u16string text;
  std::vector<MenuItem> children;
};

// Items up to the one flagged MF_END (0x80); pop-ups (0x10) have no id and
// their items follow them.
inline std::vector<MenuItem> ReadMenuLevel(Cursor& c) {
  std::vector<MenuItem> items;
  for (;;) {
    MenuItem m;
    m.flags = c.U16();
    if (!(m.flags & 0x10)) m.id = c.U16();
    m.text = c.Str();
    if (m.flags & 0x10) m.children = ReadMenuLevel(c);
    bool last = m.flags & 0x80;
    items.push_back(m);
    if (last) return items;
  }
}

inline std::vector<MenuItem> ReadMenu(const std::vector<uint8_t>& d) {
  Cursor c(d);
  EXPECT_EQ(c.U16(), 0) << "menu template version";
  EXPECT_EQ(c.U16(), 0) << "menu template header size";
  std::vector<MenuItem> items = ReadMenuLevel(c);
  EXPECT_TRUE(c.AtEnd()) << "bytes after the menu's last item";
  return items;
}

struct GroupEntry {
  int width, height, colourCount, reserved, planes, bitCount;
  uint32_t bytes;
  uint16_t id;
};

inline std::vector<GroupEntry> ReadIconGroup(const std::vector<uint8_t>& d) {
  Cursor c(d);
  EXPECT_EQ(c.U16(), 0) << "reserved";
  EXPECT_EQ(c.U16(), 1) << "type (1 = icon)";
  uint16_t count = c.U16();
  std::vector<GroupEntry> out;
  for (uint16_t i = 0; i < count; ++i) {
    GroupEntry e{};
    e.width = c.U8();
    e.height = c.U8();
    e.colourCount = c.U8();
    e.reserved = c.U8();
    e.planes = c.U16();
    e.bitCount = c.U16();
    e.bytes = c.U32();
    e.id = c.U16();
    out.push_back(e);
  }
  EXPECT_TRUE(c.AtEnd());
  return out;
}

// An icon image decoded: pixels as 0xRRGGBB, or -1 where the mask makes
// them transparent; row 0 at the top.
struct Image {
  int width = 0, height = 0, bitCount = 0;
  uint32_t headerHeight = 0, sizeImage = 0;
  std::vector<int64_t> pixels;
  int64_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Image ReadIconImage(const std::vector<uint8_t>& d) {
  Cursor c(d);
  Image im;
  EXPECT_EQ(c.U32(), 40u) << "BITMAPINFOHEADER size";
  im.width = static_cast<int>(c.U32());
  im.headerHeight = c.U32();
  im.height = static_cast<int>(im.headerHeight / 2);
  EXPECT_EQ(c.U16(), 1) << "planes";
  im.bitCount = c.U16();
  EXPECT_EQ(c.U32(), 0u) << "compression";
  im.sizeImage = c.U32();
  for (int i = 0; i < 4; ++i) c.U32();
  std::vector<uint32_t> palette;
  for (int i = 0; i < (1 << im.bitCount); ++i) {
    uint32_t b = c.U8(), g = c.U8(), r = c.U8();
    EXPECT_EQ(c.U8(), 0) << "palette reserved byte";
    palette.push_back(r << 16 | g << 8 | b);
  }
  size_t xorStride = ((static_cast<size_t>(im.width) * im.bitCount + 31) / 32) * 4;
  size_t andStride = ((static_cast<size_t>(im.width) + 31) / 32) * 4;
  size_t xorAt = c.pos(), andAt = xorAt + xorStride * im.height;
  EXPECT_EQ(d.size(), andAt + andStride * im.height) << "image size";
  EXPECT_EQ(im.sizeImage, (xorStride + andStride) * im.height) << "biSizeImage";
  im.pixels.resize(static_cast<size_t>(im.width) * im.height);
  for (int y = 0; y < im.height; ++y) {
    size_t row = static_cast<size_t>(im.height - 1 - y);
    for (int x = 0; x < im.width; ++x) {
      bool clear = d.at(andAt + row * andStride + x / 8) & (0x80 >> (x % 8));
      int index = im.bitCount == 8 ? d.at(xorAt + row * xorStride + x)
                                   : (d.at(xorAt + row * xorStride + x / 2) >> (x % 2 ? 0 : 4)) & 0xF;
      im.pixels[static_cast<size_t>(y) * im.width + x] = clear ? -1 : static_cast<int64_t>(palette.at(index));
      if (clear) {
        EXPECT_EQ(index, 0) << "a transparent pixel is black in the colour bits";
      }
    }
  }
  return im;
}

// String block: sixteen counted strings.
inline std::vector<std::u16string> ReadStringBlock(const std::vector<uint8_t>& d) {
  Cursor c(d);
  std::vector<std::u16string> out;
  for (int i = 0; i < 16; ++i) {
    uint16_t n = c.U16();
    std::u16string s;
    for (uint16_t k = 0; k < n; ++k) s += static_cast<char16_t>(c.U16());
    out.push_back(s);
  }
  EXPECT_TRUE(c.AtEnd());
  return out;
}

}  // namespace rdr
