#include "gdi/icon_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dev::gdi {
namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

struct DibHeader {
  int width = 0, height = 0;  // height of the colour image (already halved for icons)
  int bpp = 0;
  uint32_t headerSize = 0;
  uint32_t paletteCount = 0;
  bool topDown = false;
};

// Reads the header and checks that the palette and `rowsNeeded` of each
// plane fit in the data. Returns the offset of the first colour row.
bool ReadHeader(const uint8_t* data, size_t size, bool icon, DibHeader* h, size_t* pixelsAt) {
  if (size < 40) return false;
  h->headerSize = U32(data);
  if (h->headerSize < 40 || h->headerSize > size) return false;
  h->width = I32(data + 4);
  int32_t height = I32(data + 8);
  h->bpp = U16(data + 14);
  uint32_t compression = U32(data + 16);
  uint32_t clrUsed = U32(data + 32);
  if (compression != 0) return false;  // BI_RGB only
  if (h->bpp != 1 && h->bpp != 4 && h->bpp != 8 && h->bpp != 24 && h->bpp != 32) return false;
  if (h->width <= 0 || h->width > 1024) return false;
  // The height's sign gives the row order. Its size is taken in 64 bits, so
  // that the most negative height (which has no positive counterpart) is
  // refused as too tall like any other beyond the bound.
  int64_t rows = height;
  h->topDown = rows < 0;
  if (rows < 0) rows = -rows;
  if (icon) rows /= 2;
  if (rows <= 0 || rows > 1024) return false;
  h->height = static_cast<int>(rows);
  h->paletteCount = h->bpp <= 8 ? (clrUsed ? std::min<uint32_t>(clrUsed, 1u << h->bpp) : (1u << h->bpp)) : 0;
  size_t at = h->headerSize + static_cast<size_t>(h->paletteCount) * 4;
  if (at > size) return false;
  *pixelsAt = at;
  return true;
}

size_t Stride(int width, int bpp) { return ((static_cast<size_t>(width) * bpp + 31) / 32) * 4; }

uint32_t PixelAt(const uint8_t* row, int x, int bpp, const uint8_t* palette, uint32_t paletteCount, uint8_t* alpha) {
  *alpha = 0;
  uint32_t index;
  switch (bpp) {
    case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    case 4: index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F; break;
    case 8: index = row[x]; break;
    case 24: return (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
    default:
      *alpha = row[x * 4 + 3];
      return (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
  }
  if (index >= paletteCount) return 0;
  const uint8_t* q = palette + index * 4;
  return (q[2] << 16) | (q[1] << 8) | q[0];
}

}  // namespace

bool ParseIconGroup(const uint8_t* data, size_t size, std::vector<IconDirEntry>* out) {
  out->clear();
  if (!data || size < 6 || U16(data) != 0 || U16(data + 2) != 1) return false;
  int count = U16(data + 4);
  if (size < 6 + static_cast<size_t>(count) * 14) return false;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + i * 14;
    IconDirEntry d;
    d.width = e[0] ? e[0] : 256;
    d.height = e[1] ? e[1] : 256;
    d.colorCount = e[2];
    d.bitCount = U16(e + 6);
    d.bytes = U32(e + 8);
    d.id = U16(e + 12);
    out->push_back(d);
  }
  return !out->empty();
}

int ChooseIconEntry(const std::vector<IconDirEntry>& entries, int cx, int cy) {
  int best = -1;
  auto depth = [](const IconDirEntry& e) { return e.bitCount ? e.bitCount : (e.colorCount ? 4 : 8); };
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const IconDirEntry& e = entries[i];
    if (best < 0) {
      best = i;
      continue;
    }
    const IconDirEntry& b = entries[best];
    int de = std::abs(e.width - cx) + std::abs(e.height - cy), db = std::abs(b.width - cx) + std::abs(b.height - cy);
    if (de != db) {
      if (de < db) best = i;
      continue;
    }
    if (e.width != b.width) {
      if (e.width > b.width) best = i;
      continue;
    }
    if (depth(e) > depth(b)) best = i;
  }
  return best;
}

bool DecodeIconImage(const uint8_t* data, size_t size, IconImage* out) {
  DibHeader h;
  size_t at;
  if (!data || !ReadHeader(data, size, true, &h, &at)) return false;
  size_t xorStride = Stride(h.width, h.bpp), andStride = Stride(h.width, 1);
  size_t xorBytes = xorStride * h.height, andBytes = andStride * h.height;
  if (at + xorBytes > size) return false;
  bool hasMask = at + xorBytes + andBytes <= size;
  const uint8_t* palette = data + h.headerSize;
  const uint8_t* xorRows = data + at;
  const uint8_t* andRows = data + at + xorBytes;
  out->width = h.width;
  out->height = h.height;
  out->color.assign(static_cast<size_t>(h.width) * h.height, 0);
  out->mask.assign(static_cast<size_t>(h.width) * h.height, 0);
  bool anyAlpha = false;
  std::vector<uint8_t> alpha(static_cast<size_t>(h.width) * h.height);
  for (int y = 0; y < h.height; ++y) {
    int srcRow = h.topDown ? y : h.height - 1 - y;
    const uint8_t* row = xorRows + xorStride * srcRow;
    const uint8_t* mrow = andRows + andStride * srcRow;
    for (int x = 0; x < h.width; ++x) {
      size_t k = static_cast<size_t>(y) * h.width + x;
      uint8_t a;
      out->color[k] = PixelAt(row, x, h.bpp, palette, h.paletteCount, &a);
      alpha[k] = a;
      anyAlpha |= a != 0;
      out->mask[k] = hasMask ? ((mrow[x >> 3] >> (7 - (x & 7))) & 1) : 0;
    }
  }
  if (h.bpp == 32 && anyAlpha) {
    for (size_t k = 0; k < alpha.size(); ++k) {
      out->mask[k] = alpha[k] < 128 ? 1 : 0;
      if (out->mask[k]) out->color[k] = 0;
    }
  }
  return true;
}

bool DecodeDib(const uint8_t* data, size_t size, Surface* out) {
  DibHeader h;
  size_t at;
  if (!data || !ReadHeader(data, size, false, &h, &at)) return false;
  size_t stride = Stride(h.width, h.bpp);
  if (at + stride * h.height > size) return false;
  out->Resize(h.width, h.height, 0);
  const uint8_t* palette = data + h.headerSize;
  for (int y = 0; y < h.height; ++y) {
    const uint8_t* row = data + at + stride * (h.topDown ? y : h.height - 1 - y);
    for (int x = 0; x < h.width; ++x) {
      uint8_t a;
      out->pixels[static_cast<size_t>(y) * h.width + x] = PixelAt(row, x, h.bpp, palette, h.paletteCount, &a);
    }
  }
  return true;
}

IconImage ScaleIcon(const IconImage& in, int width, int height) {
  if (in.width == width && in.height == height) return in;
  IconImage out;
  out.width = width;
  out.height = height;
  out.color.resize(static_cast<size_t>(width) * height);
  out.mask.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    int sy = static_cast<int>(static_cast<int64_t>(y) * in.height / height);
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>(static_cast<int64_t>(x) * in.width / width);
      size_t s = static_cast<size_t>(sy) * in.width + sx, d = static_cast<size_t>(y) * width + x;
      out.color[d] = in.color[s];
      out.mask[d] = in.mask[s];
    }
  }
  return out;
}

}  // namespace dev::gdi
