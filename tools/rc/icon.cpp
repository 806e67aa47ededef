// Icon source files of our own (the format is in README.md) and the
// platform's icon formats: each image becomes an RT_ICON resource (a
// BITMAPINFOHEADER with the doubled height, the palette, the colour pixels
// bottom-up and the 1-bit transparency mask, rows DWORD-aligned), and the
// set becomes an RT_GROUP_ICON directory.
#include <map>
#include <sstream>

#include "rc.h"

namespace rc {
namespace {

constexpr uint32_t kTransparent = 0xFFFFFFFF;

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

uint32_t ParseColour(const std::string& text, const Location& where) {
  if (text == "none" || text == "transparent") return kTransparent;
  if (text.size() != 7 || text[0] != '#') throw Error(where, "colour '" + text + "' is not #RRGGBB or none");
  uint32_t v = 0;
  for (size_t i = 1; i < 7; ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    if (!std::isxdigit(static_cast<unsigned char>(c))) throw Error(where, "colour '" + text + "' is not #RRGGBB");
    v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
  }
  return v;  // 0xRRGGBB
}

// One image: pixels as 0xRRGGBB or kTransparent, row 0 at the top.
IconImage Encode(int width, int height, int bitCount, const std::vector<uint32_t>& pixels,
                 const std::vector<uint32_t>& paletteOrder, const Location& where) {
  // Palette: black first (transparent pixels use it too), then the colours in
  // the order the palette declares them.
  std::vector<uint32_t> palette{0x000000};
  std::map<uint32_t, int> index{{0x000000, 0}};
  for (uint32_t colour : paletteOrder) {
    if (colour == kTransparent || index.count(colour)) continue;
    bool used = false;
    for (uint32_t p : pixels) used = used || p == colour;
    if (!used) continue;
    index[colour] = static_cast<int>(palette.size());
    palette.push_back(colour);
  }
  size_t slots = size_t{1} << bitCount;
  if (palette.size() > slots)
    throw Error(where, "image uses " + std::to_string(palette.size()) + " colours (black included); " +
                           std::to_string(slots) + " fit");
  palette.resize(slots, 0);

  size_t xorStride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
  size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  size_t xorSize = xorStride * height, andSize = andStride * height;

  Bytes b;
  b.U32(40);
  b.U32(static_cast<uint32_t>(width));
  b.U32(static_cast<uint32_t>(height * 2));
  b.U16(1);
  b.U16(static_cast<uint32_t>(bitCount));
  b.U32(0);  // BI_RGB
  b.U32(static_cast<uint32_t>(xorSize + andSize));
  b.U32(0);
  b.U32(0);
  b.U32(0);
  b.U32(0);
  for (uint32_t c : palette) {
    b.U8(c & 0xFF);
    b.U8((c >> 8) & 0xFF);
    b.U8((c >> 16) & 0xFF);
    b.U8(0);
  }
  std::vector<uint8_t> xorBits(xorSize, 0), andBits(andSize, 0);
  for (int y = 0; y < height; ++y) {
    size_t row = static_cast<size_t>(height - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      int i = p == kTransparent ? 0 : index.at(p);
      if (p == kTransparent) andBits[row * andStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      if (bitCount == 8) {
        xorBits[row * xorStride + x] = static_cast<uint8_t>(i);
      } else {
        uint8_t& byte = xorBits[row * xorStride + x / 2];
        byte |= static_cast<uint8_t>(x % 2 ? i : i << 4);
      }
    }
  }
  b.v.insert(b.v.end(), xorBits.begin(), xorBits.end());
  b.v.insert(b.v.end(), andBits.begin(), andBits.end());
  return IconImage{width, height, bitCount, std::move(b.v)};
}

}  // namespace

std::vector<IconImage> CompileIconSource(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  std::map<char, uint32_t> keys;
  std::vector<uint32_t> order;
  std::vector<IconImage> images;
  bool inPalette = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    Location where{name, static_cast<int>(n + 1)};
    std::string line = Trim(lines[n]);
    if (line.empty() || line[0] == ';') continue;
    if (line == "palette") {
      inPalette = true;
      continue;
    }
    if (line.rfind("image", 0) == 0) {
      inPalette = false;
      int width = 0, height = 0, colours = 0;
      char x = 0;
      std::istringstream header(line.substr(5));
      if (!(header >> width >> x >> height >> colours) || x != 'x')
        throw Error(where, "expected 'image WIDTHxHEIGHT COLOURS'");
      if (width < 1 || width > 256 || height < 1 || height > 256)
        throw Error(where, "image size must be 1..256 pixels a side");
      if (colours != 16 && colours != 256) throw Error(where, "an image has 16 or 256 colours");
      std::vector<uint32_t> pixels;
      for (int y = 0; y < height; ++y) {
        size_t at = n + 1 + static_cast<size_t>(y);
        Location rowWhere{name, static_cast<int>(at + 1)};
        if (at >= lines.size()) throw Error(rowWhere, "image has " + std::to_string(y) + " of its " +
                                                          std::to_string(height) + " rows");
        std::string row = Trim(lines[at]);
        if (static_cast<int>(row.size()) != width)
          throw Error(rowWhere, "row has " + std::to_string(row.size()) + " pixels, not " + std::to_string(width));
        for (char c : row) {
          auto it = keys.find(c);
          if (it == keys.end()) throw Error(rowWhere, std::string("pixel '") + c + "' is not in the palette");
          pixels.push_back(it->second);
        }
      }
      images.push_back(Encode(width, height, colours == 16 ? 4 : 8, pixels, order, where));
      n += static_cast<size_t>(height);
      continue;
    }
    if (!inPalette) throw Error(where, "expected 'palette' or 'image'");
    std::istringstream entry(line);
    std::string key, colour;
    entry >> key >> colour;
    if (key.size() != 1 || colour.empty()) throw Error(where, "a palette line is KEY #RRGGBB or KEY none");
    if (keys.count(key[0])) throw Error(where, "palette key '" + key + "' given twice");
    keys[key[0]] = ParseColour(colour, where);
    order.push_back(keys[key[0]]);
  }
  if (images.empty()) throw Error({name, static_cast<int>(lines.size())}, "no image in the icon");
  return images;
}

std::vector<uint8_t> IconGroup(const std::vector<IconImage>& images, const std::vector<uint16_t>& ids) {
  Bytes b;
  b.U16(0);  // reserved
  b.U16(1);  // icons
  b.U16(static_cast<uint32_t>(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    const IconImage& image = images[i];
    b.U8(image.width == 256 ? 0 : image.width);
    b.U8(image.height == 256 ? 0 : image.height);
    b.U8(image.bitCount < 8 ? 1u << image.bitCount : 0);
    b.U8(0);
    b.U16(1);
    b.U16(static_cast<uint32_t>(image.bitCount));
    b.U32(static_cast<uint32_t>(image.data.size()));
    b.U16(ids[i]);
  }
  return b.v;
}

}  // namespace rc
