// The glyph table built with the device against FreeType on this machine:
// every glyph of every face it holds, rendered here in the opposite order
// (so that no glyph owes its pixels to the ones rendered before it), with the
// faces' metrics and the files' size arithmetic.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi/font.h"

namespace {

using dev::gdi::BuiltFace;
using dev::gdi::BuiltFonts;
using dev::gdi::FontFace;

TEST(BuiltGlyphs, EveryFaceAndGlyphIsWhatFreeTypeRendersFromTheSameFile) {
  const BuiltFonts* table = dev::gdi::LinkedBuiltFonts();
  ASSERT_NE(table, nullptr);
  for (int i = 0; i < table->fileCount; ++i) {
    const dev::gdi::BuiltFile& file = table->files[i];
    int winA, winD, upem;
    dev::gdi::FontFileMetrics(file.file, &winA, &winD, &upem);
    EXPECT_EQ(file.winAscent, winA) << file.file;
    EXPECT_EQ(file.winDescent, winD) << file.file;
    EXPECT_EQ(file.unitsPerEm, upem) << file.file;
  }
  for (int i = 0; i < table->faceCount; ++i) {
    const BuiltFace& b = table->faces[i];
    SCOPED_TRACE(testing::Message() << "file " << b.file << ", em64 " << b.em64 << (b.antialiased ? ", smoothed" : ""));
    FontFace* f = dev::gdi::MakeFreeTypeFace(b.file, b.cell, b.em64, b.antialiased);
    const int metrics[][2] = {{b.height, f->height},
                              {b.ascent, f->ascent},
                              {b.descent, f->descent},
                              {b.internalLeading, f->internalLeading},
                              {b.externalLeading, f->externalLeading},
                              {b.aveCharWidth, f->aveCharWidth},
                              {b.maxCharWidth, f->maxCharWidth},
                              {b.underlinePos, f->underlinePos},
                              {b.lineThickness, f->lineThickness}};
    for (const auto& m : metrics) EXPECT_EQ(m[0], m[1]);
    int wrong = 0;
    for (int slot = dev::gdi::kBuiltGlyphSlots - 1; slot >= 0; --slot) {
      const FontFace::Glyph& g = f->Get(dev::gdi::BuiltGlyphChar(slot));
      const dev::gdi::BuiltGlyph& want = b.glyphs[slot];
      bool same = g.advance == want.advance && g.left == want.left && g.top == want.top && g.width == want.width &&
                  g.height == want.height &&
                  !std::memcmp(f->Coverage(g), table->coverage + want.offset, static_cast<size_t>(g.width) * g.height);
      if (!same) ADD_FAILURE() << "glyph U+" << std::hex << static_cast<int>(dev::gdi::BuiltGlyphChar(slot));
      wrong += !same;
    }
    EXPECT_EQ(wrong, 0);
    delete f;
  }
}

// On a machine with the device's fonts the table is not empty.
TEST(BuiltGlyphs, TheTableHoldsFacesWhereTheFontsAreThere) {
  const BuiltFonts* table = dev::gdi::LinkedBuiltFonts();
  ASSERT_NE(table, nullptr);
  bool fonts = false;
  for (int file = 0; dev::gdi::FontFileName(file); ++file) {
    size_t size = 0;
    fonts |= dev::gdi::FontFileData(file, &size) != nullptr;
  }
  if (!fonts) GTEST_SKIP() << "no DejaVu fonts on this machine";
  EXPECT_GT(table->faceCount, 0);
  EXPECT_GT(table->fileCount, 0);
}

}  // namespace
