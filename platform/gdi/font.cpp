/*
 * Turns a logical font into a face kept for the life of the process, and fills that face's glyphs
 * on demand. FontFace::For picks a font file, works out a cell height and an em size, and looks
 * them up in a map, where MakeFace fills a gap. Glyphs arrive through Load, either copied from the
 * built table when it fits the font file at hand or rendered by FreeType. Both ways append
 * coverage bytes to the face's one store. With no font file the metrics fall back to fixed
 * numbers, so text can still be measured.
 */
#include "gdi/font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

// The generated table (tools/glyphs), where the program links one.
extern "C" const dev::gdi::BuiltFonts* tlv_built_fonts() __attribute__((weak));

namespace dev::gdi {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// The order carries meaning: in each family of four, adding 1 gives bold and adding 2 gives the
// slanted style, which is how ChooseFile gets its result. kFileNames follows the same order, and
// the built table's entries are matched by these numbers.
enum FontFile {
  kSans,
  kSansBold,
  kSansOblique,
  kSansBoldOblique,
  kSerif,
  kSerifBold,
  kSerifItalic,
  kSerifBoldItalic,
  kMono,
  kMonoBold,
  kMonoOblique,
  kMonoBoldOblique,
  kCondensed,
  kCondensedBold,
  kCondensedOblique,
  kCondensedBoldOblique,
  kFileCount
};

constexpr const char* kFileNames[kFileCount] = {
    "DejaVuSans.ttf",      "DejaVuSans-Bold.ttf",      "DejaVuSans-Oblique.ttf",      "DejaVuSans-BoldOblique.ttf",
    "DejaVuSerif.ttf",     "DejaVuSerif-Bold.ttf",     "DejaVuSerif-Italic.ttf",      "DejaVuSerif-BoldItalic.ttf",
    "DejaVuSansMono.ttf",  "DejaVuSansMono-Bold.ttf",  "DejaVuSansMono-Oblique.ttf",  "DejaVuSansMono-BoldOblique.ttf",
    "DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSansCondensed-Oblique.ttf",
    "DejaVuSansCondensed-BoldOblique.ttf",
};

// A failed start is remembered as null and not tried again; the callers test for null before they
// open a face.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

// A font file mapped into memory, once, for the life of the process: every
// size made from it reads the same bytes, and faces made from it stay valid
// while anything may still draw text.
struct FileView {
  const uint8_t* data = nullptr;
  // 0 when the file could not be mapped, which is how callers recognise a missing font.
  size_t size = 0;
};

FileView MapFile(const std::string& path) {
  FileView view;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return view;
  struct stat st;
  // An empty file is left out because mmap refuses a length of zero.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      view.data = static_cast<const uint8_t*>(p);
      view.size = static_cast<size_t>(st.st_size);
    }
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  return view;
}

const FileView& FileBytes(int file) {
  static FileView* views = new FileView[kFileCount];
  static bool tried[kFileCount];
  // Marked before the attempt, so a missing file costs one failed open and not one per lookup. The
  // index is not checked here and must lie below kFileCount.
  if (!tried[file]) {
    tried[file] = true;
    views[file] = MapFile(std::string(kFontDir) + kFileNames[file]);
  }
  return views[file];
}

// Compares whole names, ignoring the case of ASCII letters.
bool FaceNameIs(const LOGFONTW& lf, const char* name) {
  size_t i = 0;
  for (; name[i]; ++i) {
    if (i >= LF_FACESIZE) return false;
    char16_t c = lf.lfFaceName[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    char n = name[i];
    if (n >= 'A' && n <= 'Z') n = static_cast<char>(n - 'A' + 'a');
    if (c != static_cast<char16_t>(n)) return false;
  }
  // Both names must end together: "Tahoma" does not match "Tahoma Bold". A name that fills the
  // array has no terminator to look at.
  return i >= LF_FACESIZE || lf.lfFaceName[i] == 0;
}

// "MS Shell Dlg" and "Tahoma", one face on the platform, are DejaVu Sans
// Condensed: its letters average what the platform's face averages (6 pixels
// at 8 points and 96 dpi, 12 at 192), so dialog units come out as wide as the
// templates were drawn for and lists cut their texts where the platform does.
// Plain DejaVu Sans averages about 7 there and runs every dialog past the
// screen's right edge. Without the condensed files both fall back to DejaVu
// Sans, as does every face we do not know.
int ChooseFile(const LOGFONTW& lf) {
  int family = kSans;
  // The tests run in order, and pitch counts as much as a name: "Tahoma" asked for with
  // FIXED_PITCH becomes the mono family.
  if (FaceNameIs(lf, "Courier New") || FaceNameIs(lf, "Courier") || FaceNameIs(lf, "Lucida Console") ||
      (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
    family = kMono;
  else if (FaceNameIs(lf, "Times New Roman") || FaceNameIs(lf, "Times") || FaceNameIs(lf, "Georgia") ||
           (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
    family = kSerif;
  else if (FaceNameIs(lf, "MS Shell Dlg") || FaceNameIs(lf, "Tahoma"))
    family = kCondensed;
  bool bold = lf.lfWeight >= FW_SEMIBOLD;
  // Bold italic serif is 4 + 1 + 2 = 7, kSerifBoldItalic.
  int file = family + (bold ? 1 : 0) + (lf.lfItalic ? 2 : 0);
  // Keeps the style while changing family: condensed bold, 13, becomes 13 - 12 + 0 = 1, kSansBold.
  if (family == kCondensed && FileBytes(file).size == 0) file = file - kCondensed + kSans;
  return file;
}

// The table's entry for a font file, when the file here is the one the
// table was made from.
const BuiltFile* BuiltFileFor(int file) {
  static const BuiltFile* found[kFileCount];
  static bool tried[kFileCount];
  // A null answer is cached as well, so the directory comparison runs at most once per file.
  if (tried[file]) return found[file];
  tried[file] = true;
  const BuiltFonts* table = LinkedBuiltFonts();
  if (!table) return nullptr;
  const FileView& bytes = FileBytes(file);
  for (int i = 0; i < table->fileCount; ++i) {
    const BuiltFile& b = table->files[i];
    // The lengths are compared before the bytes, and FontDirectoryLength never exceeds the file's
    // size, so memcmp stays inside the mapping.
    if (b.file == file && b.size == bytes.size && FontDirectoryLength(bytes.data, bytes.size) == b.directoryLength &&
        std::memcmp(bytes.data, b.directory, b.directoryLength) == 0)
      found[file] = &b;
  }
  return found[file];
}

const BuiltFace* BuiltFaceFor(int file, int cell, int em64, bool aa) {
  // This also guarantees that the table below is not null. The four values must then match
  // exactly, since the stored glyphs were rendered for one size and mode.
  if (!BuiltFileFor(file)) return nullptr;
  const BuiltFonts* table = LinkedBuiltFonts();
  for (int i = 0; i < table->faceCount; ++i) {
    const BuiltFace& f = table->faces[i];
    if (f.file == file && f.cell == cell && f.em64 == em64 && f.antialiased == aa) return &f;
  }
  return nullptr;
}

}  // namespace

// The symbol is weak: its address is null in a program that links no table, so it is tested before
// the call.
const BuiltFonts* LinkedBuiltFonts() { return tlv_built_fonts ? tlv_built_fonts() : nullptr; }

const char* FontFileName(int file) { return file >= 0 && file < kFileCount ? kFileNames[file] : nullptr; }

const uint8_t* FontFileData(int file, size_t* size) {
  const FileView& bytes = FileBytes(file);
  *size = bytes.size;
  return bytes.data;
}

uint32_t FontDirectoryLength(const uint8_t* data, size_t size) {
  if (!data || size < 12) return 0;
  // A 12-byte header, then 16 bytes per table, with the table count big-endian in bytes 4 and 5. A
  // font with 19 tables gives 12 + 16 * 19 = 316.
  uint32_t length = 12 + 16u * ((static_cast<uint32_t>(data[4]) << 8) | data[5]);
  return length <= size ? length : 0;
}

// The defaults are written first, so that a missing file still leaves FontFace::For with non-zero
// divisors.
void FontFileMetrics(int file, int* winAscent, int* winDescent, int* unitsPerEm) {
  *winAscent = 1901;
  *winDescent = 483;
  *unitsPerEm = 2048;
  const FileView& bytes = FileBytes(file);
  FT_Face face = nullptr;
  if (Library() && bytes.size &&
      FT_New_Memory_Face(Library(), bytes.data, static_cast<FT_Long>(bytes.size), 0, &face) == 0) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      *winAscent = os2->usWinAscent;
      *winDescent = os2->usWinDescent;
    }
    *unitsPerEm = face->units_per_EM;
    FT_Done_Face(face);
  }
}

FontFace* MakeFace(int file, int cell, int em64, bool aa, bool useBuilt);

FontFace* MakeFreeTypeFace(int file, int cell, int em64, bool aa) { return MakeFace(file, cell, em64, aa, false); }

// Opens the FreeType face on first need and remembers a failure, so later glyphs go straight to
// the fallback advance.
bool FontFace::OpenFace() {
  if (faceTried_) return ftFace_ != nullptr;
  faceTried_ = true;
  const FileView& bytes = FileBytes(file_);
  FT_Face face = nullptr;
  if (Library() && bytes.size &&
      FT_New_Memory_Face(Library(), bytes.data, static_cast<FT_Long>(bytes.size), 0, &face) == 0) {
    // The size is in 64ths of a point, and at 72 dpi a point is a pixel: 768 asks for an em of 12
    // pixels.
    FT_Set_Char_Size(face, 0, em64_, 72, 72);
    ftFace_ = face;
  }
  return ftFace_ != nullptr;
}

// The caller owns the result. FontFace::For keeps it in its map for good.
FontFace* MakeFace(int file, int cell, int em64, bool aa, bool useBuilt) {
  auto* f = new FontFace();
  f->antialiased = aa;
  f->file_ = file;
  f->em64_ = em64;
  if (const BuiltFace* b = useBuilt ? BuiltFaceFor(file, cell, em64, aa) : nullptr) {
    // Its FreeType face is opened only for a glyph the table lacks.
    f->built_ = b;
    f->height = b->height;
    f->ascent = b->ascent;
    f->descent = b->descent;
    f->internalLeading = b->internalLeading;
    f->externalLeading = b->externalLeading;
    f->aveCharWidth = b->aveCharWidth;
    f->maxCharWidth = b->maxCharWidth;
    f->underlinePos = b->underlinePos;
    f->lineThickness = b->lineThickness;
    return f;
  }
  FT_Face face = f->OpenFace() ? static_cast<FT_Face>(f->ftFace_) : nullptr;
  f->height = cell;
  int winA = 1901, winD = 483, upem = 2048;
  if (face) {
    upem = face->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      winA = os2->usWinAscent;
      winD = os2->usWinDescent;
    } else {
      // FreeType gives the descender as a negative number, hence the sign change.
      winA = face->ascender;
      winD = -face->descender;
    }
  }
  // The ascent is rounded and the descent takes the rest, so the two always add up to the cell.
  // With the default metrics a cell of 16 gives 16 * 1901 / 2384 = 12.76, so 13 and 3.
  f->ascent = static_cast<int>(std::lround(static_cast<double>(cell) * winA / (winA + winD)));
  f->descent = cell - f->ascent;
  f->internalLeading = std::max(0, cell - static_cast<int>(std::lround(em64 / 64.0)));
  // This loads a glyph, so height and antialiased must be set by now: Render reads both.
  f->aveCharWidth = f->Advance(u'x');
  f->maxCharWidth = face ? static_cast<int>(std::ceil((face->bbox.xMax - face->bbox.xMin) * (em64 / 64.0) / upem))
                         : cell;
  if (face && face->underline_position < 0)
    f->underlinePos = std::max(1, static_cast<int>(std::lround(-face->underline_position * (em64 / 64.0) / upem)));
  // Keeps the underline within the descent where there is room: a descent of 3 allows at most 2.
  f->underlinePos = std::min(f->underlinePos, std::max(1, f->descent - 1));
  f->lineThickness = std::max(1, static_cast<int>(std::lround(em64 / 64.0 / 14.0)));
  return f;
}

FontFace::~FontFace() {
  if (ftFace_) FT_Done_Face(static_cast<FT_Face>(ftFace_));
}

FontFace* FontFace::For(const LOGFONTW& lfIn, int dpi) {
  LOGFONTW lf = lfIn;
  // A height of zero asks for a default, taken from the system font.
  if (lf.lfHeight == 0) lf.lfHeight = SystemLogFont(dpi).lfHeight;
  int file = ChooseFile(lf);
  // The size arithmetic needs the face's vertical metrics, read once per file.
  static int metrics[kFileCount][3];
  // Units per em doubles as the mark that this file's row is filled.
  if (!metrics[file][2]) {
    if (const BuiltFile* b = BuiltFileFor(file)) {
      metrics[file][0] = b->winAscent;
      metrics[file][1] = b->winDescent;
      metrics[file][2] = b->unitsPerEm;
    } else {
      FontFileMetrics(file, &metrics[file][0], &metrics[file][1], &metrics[file][2]);
    }
  }
  int winA = metrics[file][0], winD = metrics[file][1], upem = metrics[file][2];

  // A positive height is the cell (ascent + descent); a negative one is the
  // em, the cell without its internal leading.
  int cell;
  int em64;
  // With the default metrics a height of 16 gives an em of 880 / 64 = 13.75 pixels, and a height
  // of -12 gives a cell of 12 * 2384 / 2048 = 13.97, so 14.
  if (lf.lfHeight > 0) {
    cell = lf.lfHeight;
    em64 = static_cast<int>(std::lround(64.0 * cell * upem / (winA + winD)));
  } else {
    int em = -lf.lfHeight;
    em64 = em * 64;
    cell = static_cast<int>(std::lround(static_cast<double>(em) * (winA + winD) / upem));
  }
  cell = std::clamp(cell, 1, 2000);
  em64 = std::clamp(em64, 64, 2000 * 64);
  bool aa = lf.lfQuality == ANTIALIASED_QUALITY || lf.lfQuality == CLEARTYPE_QUALITY;

  // Faces and their glyphs are kept for the life of the process, never
  // destroyed: text may still be drawn while the process exits.
  static auto* faces = new std::map<std::tuple<int, int, int, bool>, FontFace*>;
  // Only what changes the pixels is in the key, so "Tahoma" and "MS Shell Dlg" of one size and
  // style share a face.
  auto key = std::make_tuple(file, cell, em64, aa);
  auto it = faces->find(key);
  if (it != faces->end()) return it->second;
  FontFace* f = MakeFace(file, cell, em64, aa, true);
  faces->emplace(key, f);
  return f;
}

void FontFace::Load(char16_t c, Glyph* g) {
  // Set before any return, so that control characters and failed glyphs are not loaded again.
  g->loaded = true;
  // Control characters take no room and show nothing.
  if (c < 0x20 || c == 0x7F) return;
  int slot = built_ ? BuiltGlyphSlot(c) : -1;
  // A face from the table still comes here for characters outside the table's ranges.
  if (slot < 0) {
    Render(c, g);
    return;
  }
  const BuiltGlyph& b = built_->glyphs[slot];
  g->advance = b.advance;
  g->left = b.left;
  g->top = b.top;
  g->width = b.width;
  g->height = b.height;
  // An offset and not a pointer is kept, because the store may move as it grows. For the same
  // reason a pointer from Coverage holds only until the next glyph is loaded.
  g->offset = static_cast<uint32_t>(store_.size());
  const uint8_t* bytes = LinkedBuiltFonts()->coverage + b.offset;
  store_.insert(store_.end(), bytes, bytes + static_cast<size_t>(b.width) * b.height);
}

void FontFace::Render(char16_t c, Glyph* g) {
  if (!OpenFace()) {
    // With no font the character takes half the cell and has an empty bitmap.
    g->advance = std::max(1, height / 2);
    return;
  }
  auto* face = static_cast<FT_Face>(ftFace_);
  FT_Int32 flags = FT_LOAD_RENDER | (antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
  if (FT_Load_Char(face, c, flags) != 0) {
    g->advance = std::max(1, height / 2);
    return;
  }
  FT_GlyphSlot slot = face->glyph;
  // The advance is in 64ths of a pixel and is rounded to nearest: 544 is 8.5 pixels and becomes 9.
  g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bm = slot->bitmap;
  g->left = slot->bitmap_left;
  g->top = slot->bitmap_top;
  g->width = static_cast<int>(bm.width);
  g->height = static_cast<int>(bm.rows);
  g->offset = static_cast<uint32_t>(store_.size());
  store_.resize(store_.size() + static_cast<size_t>(g->width) * g->height);
  uint8_t* out = store_.data() + g->offset;
  for (int y = 0; y < g->height; ++y) {
    // Rows in FreeType's bitmap may be padded, so they are stepped by pitch; the store packs them
    // at exactly width bytes.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g->width; ++x) {
      uint8_t v;
      // One bit per pixel, highest bit first: x = 10 is bit 0x20 of byte 1. It is widened to 0 or
      // 255, so both modes leave one coverage byte per pixel.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        v = row[x];
      out[static_cast<size_t>(y) * g->width + x] = v;
    }
  }
}

LOGFONTW SystemLogFont(int dpi) {
  LOGFONTW lf{};
  // Negative, so it is an em height. At 96 dpi it is (864 + 36) / 72 = 12 after truncation, giving
  // -12.
  lf.lfHeight = -((9 * dpi + 36) / 72);
  lf.lfWeight = FW_NORMAL;
  const char16_t name[] = u"Tahoma";
  // The range includes the terminating zero.
  std::copy(std::begin(name), std::end(name), lf.lfFaceName);
  return lf;
}

}  // namespace dev::gdi
