// The icon resource formats: the group directory (RT_GROUP_ICON) and one
// image (RT_ICON: a BITMAPINFOHEADER with doubled height, a palette for 1, 4
// and 8 bits per pixel, the colour rows and the AND mask rows, bottom row
// first, every row padded to 32 bits). Plain functions over bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/gdi.h"

namespace dev::gdi {

struct IconDirEntry {
  int width = 0, height = 0;  // 0 in the directory means 256
  int colorCount = 0;
  int bitCount = 0;
  uint32_t bytes = 0;
  uint16_t id = 0;  // RT_ICON ordinal
};

bool ParseIconGroup(const uint8_t* data, size_t size, std::vector<IconDirEntry>* out);

// The entry to load for cx x cy: the size nearest to it (a larger one wins a
// tie, as scaling down looks better), then the most colours.
int ChooseIconEntry(const std::vector<IconDirEntry>& entries, int cx, int cy);

// Decodes one RT_ICON image. A 32-bit image with any alpha takes its
// transparency from the alpha channel, otherwise from the AND mask.
bool DecodeIconImage(const uint8_t* data, size_t size, IconImage* out);

// Decodes a device-independent bitmap (RT_BITMAP: header, palette, rows) into
// a surface.
bool DecodeDib(const uint8_t* data, size_t size, Surface* out);

// Nearest-neighbour scaling.
IconImage ScaleIcon(const IconImage& in, int width, int height);

}  // namespace dev::gdi
