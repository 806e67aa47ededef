// Fonts: a logical font maps to a DejaVu face at one pixel size; glyphs are
// rasterised once per face and kept, so measuring and drawing read the same
// advances and a repaint renders nothing new.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "wingdi.h"

namespace dev::gdi {

class FontFace {
 public:
  struct Glyph {
    int advance = 0;
    int left = 0, top = 0;  // bitmap origin from the pen position: left, and up from the baseline
    int width = 0, height = 0;
    uint32_t offset = 0;  // coverage bytes in the face's store
    bool loaded = false;
  };

  // The face for a logical font at the screen's dpi; made once per size.
  static FontFace* For(const LOGFONTW& lf, int dpi);

  const Glyph& Get(char16_t c) {
    if (c < kDirect) {
      Glyph& g = direct_[c];
      if (!g.loaded) {
        Load(c, &g);
        if (g.advance <= INT16_MAX) directAdvance_[c] = static_cast<int16_t>(g.advance);
      }
      return g;
    }
    auto it = others_.find(c);
    if (it != others_.end()) return it->second;
    Glyph& g = others_[c];
    Load(c, &g);
    return g;
  }
  // Measuring reads only the advances: one small table for the direct range.
  int Advance(char16_t c) {
    if (c < kDirect && directAdvance_[c] >= 0) return directAdvance_[c];
    return Get(c).advance;
  }
  const uint8_t* Coverage(const Glyph& g) const { return store_.data() + g.offset; }

  // Cell height (ascent + descent), as TEXTMETRIC reports it.
  int height = 0, ascent = 0, descent = 0;
  int internalLeading = 0, externalLeading = 0;
  int aveCharWidth = 0, maxCharWidth = 0;
  int underlinePos = 1, lineThickness = 1;  // underline: pixels below the baseline
  bool antialiased = false;

  ~FontFace();

 private:
  static constexpr char16_t kDirect = 0x0500;  // Latin, Greek and Cyrillic by index
  void Load(char16_t c, Glyph* g);

  void Render(char16_t c, Glyph* g);
  bool OpenFace();

  void* ftFace_ = nullptr;
  int file_ = 0, em64_ = 0;
  bool faceTried_ = false;
  const struct BuiltFace* built_ = nullptr;  // the glyphs rendered when the device was built
  std::vector<Glyph> direct_ = std::vector<Glyph>(kDirect);
  std::vector<int16_t> directAdvance_ = std::vector<int16_t>(kDirect, -1);  // -1 until loaded
  std::unordered_map<char16_t, Glyph> others_;
  std::vector<uint8_t> store_;

  friend FontFace* MakeFace(int file, int cell, int em64, bool aa, bool useBuilt);
};

// Glyphs rendered when the device is built (tools/glyphs), for the faces a
// start draws with, so that a start runs no hinting program and rasterises
// nothing: a face's glyph in the table is, byte for byte, what FreeType
// renders from the same font file, and the table is used only while the file
// on this machine is the one it was made from (its size and table directory,
// which holds a checksum of every table, alike).
struct BuiltGlyph {
  int16_t advance, left, top;
  uint16_t width, height;
  uint32_t offset;  // into BuiltFonts::coverage
};
struct BuiltFile {
  int file;
  uint32_t size;              // of the font file
  uint32_t directoryLength;   // the file's first bytes: its offset table and table directory
  const uint8_t* directory;
  int winAscent, winDescent, unitsPerEm;
};
struct BuiltFace {
  int file, cell, em64;
  bool antialiased;
  int height, ascent, descent, internalLeading, externalLeading, aveCharWidth, maxCharWidth;
  int underlinePos, lineThickness;
  const BuiltGlyph* glyphs;  // BuiltGlyphSlot's slots
};
struct BuiltFonts {
  const BuiltFile* files;
  int fileCount;
  const BuiltFace* faces;
  int faceCount;
  const uint8_t* coverage;
};
// The characters the table holds: printable ASCII, Latin-1 and basic Cyrillic.
constexpr int kBuiltGlyphSlots = 95 + 96 + 96;
inline int BuiltGlyphSlot(char16_t c) {
  if (c >= 0x20 && c < 0x7F) return c - 0x20;
  if (c >= 0xA0 && c < 0x100) return 95 + (c - 0xA0);
  if (c >= 0x400 && c < 0x460) return 95 + 96 + (c - 0x400);
  return -1;
}
inline char16_t BuiltGlyphChar(int slot) {
  if (slot < 95) return static_cast<char16_t>(0x20 + slot);
  if (slot < 95 + 96) return static_cast<char16_t>(0xA0 + slot - 95);
  return static_cast<char16_t>(0x400 + slot - 95 - 96);
}

// For the table's generator and its test: the faces and files it is made of.
// A face made here renders with FreeType alone; the caller deletes it.
FontFace* MakeFreeTypeFace(int file, int cell, int em64, bool aa);
const char* FontFileName(int file);
// The font file's bytes (mapped once), or null when it is not there.
const uint8_t* FontFileData(int file, size_t* size);
// The size arithmetic's vertical metrics of a font file, from FreeType.
void FontFileMetrics(int file, int* winAscent, int* winDescent, int* unitsPerEm);
// Length of a TrueType file's offset table and table directory, or 0.
uint32_t FontDirectoryLength(const uint8_t* data, size_t size);
// The built table linked into this program, or null.
const BuiltFonts* LinkedBuiltFonts();

// The stock SYSTEM_FONT: "Tahoma", 9 points at the given dpi.
LOGFONTW SystemLogFont(int dpi);

}  // namespace dev::gdi
