// Fuzz target: the device's readers of image resources over raw bytes. The
// first byte picks the reader: a bitmap (header, palette, rows), one icon
// image (the same with its height doubled and an AND mask after the rows),
// or an icon group directory followed by the image it leads to, as loading
// an icon by its group reads them. Whatever the bytes, a reader stays inside
// them (the sanitizers catch a read past the end or an overflow) and either
// refuses them or gives an image whose size it can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gdi/icon_format.h"

namespace {

using dev::gdi::IconImage;

void ExpectSound(const IconImage& image) {
  if (image.width <= 0 || image.width > 1024 || image.height <= 0 || image.height > 1024) std::abort();
  size_t pixels = static_cast<size_t>(image.width) * image.height;
  if (image.color.size() != pixels || image.mask.size() != pixels) std::abort();
}

// Scaled as a window asks for it: the system's two icon sizes.
void ExpectScales(const IconImage& image) {
  for (int size : {16, 32}) {
    IconImage scaled = dev::gdi::ScaleIcon(image, size, size);
    if (scaled.width != size || scaled.height != size) std::abort();
    ExpectSound(scaled);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* bytes = data + 1;
  size_t length = size - 1;
  switch (data[0] % 3) {
    case 0: {
      dev::gdi::Surface surface;
      if (!dev::gdi::DecodeDib(bytes, length, &surface)) return 0;
      if (surface.width <= 0 || surface.width > 1024 || surface.height <= 0 || surface.height > 1024) std::abort();
      if (surface.pixels.size() != static_cast<size_t>(surface.width) * surface.height) std::abort();
      return 0;
    }
    case 1: {
      IconImage image;
      if (!dev::gdi::DecodeIconImage(bytes, length, &image)) return 0;
      ExpectSound(image);
      ExpectScales(image);
      return 0;
    }
    default: {
      std::vector<dev::gdi::IconDirEntry> entries;
      if (!dev::gdi::ParseIconGroup(bytes, length, &entries)) return 0;
      int pick = dev::gdi::ChooseIconEntry(entries, 32, 32);
      if (pick < 0 || pick >= static_cast<int>(entries.size())) std::abort();
      size_t directory = 6 + entries.size() * 14;
      IconImage image;
      if (!dev::gdi::DecodeIconImage(bytes + directory, length - directory, &image)) return 0;
      ExpectSound(image);
      ExpectScales(image);
      return 0;
    }
  }
}
