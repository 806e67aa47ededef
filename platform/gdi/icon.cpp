// Icon objects: drawing with their masks, copying, destroying (and catching
// icons destroyed twice or used afterwards), the device's own icons.
#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "gdi/font.h"
#include "gdi/objects.h"
#include "windows.h"

namespace dev::gdi {
namespace {

void ReportMisuse(const char* what, uint32_t value) {
  ++S().iconMisuse;
#ifndef NDEBUG
  std::fprintf(stderr, "device: %s icon 0x%08X\n", what, value);
#else
  (void)what;
  (void)value;
#endif
}

// A small canvas for the device's icons: colour plus coverage, so the mask is
// whatever the shapes covered.
struct Canvas {
  Surface color, cover;
  explicit Canvas(int size) {
    color.Resize(size, size, 0);
    cover.Resize(size, size, 0);
  }
  RECT All() const { return SurfaceBounds(color); }
  void Ellipse(RECT r, uint32_t px, const uint32_t* outline = nullptr) {
    const uint32_t on = 1;
    EllipsePx(color, r, All(), &px, outline);
    EllipsePx(cover, r, All(), &on, nullptr);
  }
  void Round(RECT r, int radius, uint32_t px, const uint32_t* outline = nullptr) {
    const uint32_t on = 1;
    RoundRectPx(color, r, radius, radius, All(), &px, outline);
    RoundRectPx(cover, r, radius, radius, All(), &on, nullptr);
  }
  void Rect(RECT r, uint32_t px) {
    FillRectPx(color, r, All(), px);
    FillRectPx(cover, r, All(), 1);
  }
  void Polygon(const POINT* p, int n, uint32_t px) {
    FillPolygonPx(color, p, n, All(), px);
    FillPolygonPx(cover, p, n, All(), 1);
  }
  // A letter in bold, centred on its ink within box.
  void Letter(char16_t c, RECT box, int em, uint32_t px) {
    LOGFONTW lf{};
    lf.lfHeight = -std::max(4, em);
    lf.lfWeight = FW_BOLD;
    lf.lfQuality = ANTIALIASED_QUALITY;
    FontFace* f = FontFace::For(lf, 96);
    const FontFace::Glyph& g = f->Get(c);
    if (g.width == 0) return;
    int x = box.left + (box.right - box.left - g.width) / 2;
    int y = box.top + (box.bottom - box.top - g.height) / 2;
    BlendCoveragePx(color, x, y, f->Coverage(g), g.width, g.height, All(), px);
  }
  IconImage Image() const {
    IconImage img;
    img.width = color.width;
    img.height = color.height;
    img.color = color.pixels;
    img.mask.resize(cover.pixels.size());
    for (size_t i = 0; i < cover.pixels.size(); ++i) {
      img.mask[i] = cover.pixels[i] ? 0 : 1;
      if (img.mask[i]) img.color[i] = 0;
    }
    return img;
  }
};

IconImage DrawSpecImage(const IconSpec& look, int size) {
  Canvas c(size);
  int radius = std::max(2, size / 3);
  c.Round(RECT{0, 0, size, size}, radius, ToPixel(look.color));
  c.Letter(look.letter, RECT{0, 0, size, size}, size * 5 / 8, 0xFFFFFF);
  return c.Image();
}

// A program file's icon is drawn once per colour, letter and size; every
// handle made from it afterwards shares the same pixels. Kept for
// the life of the process, like the fonts the letters come from.
const std::shared_ptr<const IconImage>& SpecImage(const IconSpec& look, int size) {
  static auto* drawn = new std::map<std::tuple<uint32_t, char16_t, int>, std::shared_ptr<const IconImage>>;
  auto key = std::make_tuple(look.color, look.letter, size);
  auto it = drawn->find(key);
  if (it == drawn->end())
    it = drawn->emplace(key, std::make_shared<const IconImage>(DrawSpecImage(look, size))).first;
  return it->second;
}

// The system icons (IDI_APPLICATION .. IDI_WINLOGO) at the screen's icon size.
IconImage SystemImage(int which, int size) {
  Canvas c(size);
  int m = std::max(1, size / 16);
  RECT box{m, m, size - m, size - m};
  const uint32_t dark = 0x202020;
  switch (which) {
    case 1:  // IDI_HAND: a red disc with a white cross
      c.Ellipse(box, 0xD01010, &dark);
      c.Letter(u'X', box, size * 9 / 16, 0xFFFFFF);
      break;
    case 2:  // IDI_QUESTION
      c.Ellipse(box, 0x1050C0, &dark);
      c.Letter(u'?', box, size * 5 / 8, 0xFFFFFF);
      break;
    case 3: {  // IDI_EXCLAMATION: a yellow triangle with a black mark
      POINT tri[3] = {{size / 2, m}, {size - m, size - m}, {m, size - m}};
      c.Polygon(tri, 3, 0xF0C000);
      c.Letter(u'!', RECT{0, size / 4, size, size - m}, size / 2, 0x000000);
      break;
    }
    case 4:  // IDI_ASTERISK
      c.Ellipse(box, 0x1050C0, &dark);
      c.Letter(u'i', box, size * 5 / 8, 0xFFFFFF);
      break;
    default: {  // IDI_APPLICATION, IDI_WINLOGO: a blank window with a blue title bar
      RECT win{m, m * 2, size - m, size - m * 2};
      c.Rect(win, 0x000000);
      c.Rect(RECT{win.left + 1, win.top + 1, win.right - 1, win.bottom - 1}, 0xFFFFFF);
      c.Rect(RECT{win.left + 1, win.top + 1, win.right - 1, win.top + 1 + std::max(2, size / 6)}, 0x0030A0);
      break;
    }
  }
  return c.Image();
}

IconObject ToObject(const IconImage& img, IconOwner owner) {
  IconObject o;
  o.width = img.width;
  o.height = img.height;
  o.pixels = std::make_shared<const IconImage>(img);
  o.owner = owner;
  return o;
}

IconObject ToObject(const std::shared_ptr<const IconImage>& img, IconOwner owner) {
  IconObject o;
  o.width = img->width;
  o.height = img->height;
  o.pixels = img;
  o.owner = owner;
  return o;
}

}  // namespace

uint32_t AddIcon(IconObject icon) { return AddTo(S().icons, std::move(icon)); }

IconObject* FindIcon(HICON icon, const char* caller) {
  uint32_t v = HandleValue(icon);
  if (IconObject* o = S().icons.Get(v)) {
    if (o->undrawnSystemIcon >= 0) {
      IconImage img = SystemImage(o->undrawnSystemIcon, o->width);
      o->pixels = std::make_shared<const IconImage>(std::move(img));
      o->undrawnSystemIcon = -1;
    }
    return o;
  }
  SetError(ERROR_INVALID_ICON_HANDLE);
  if (S().icons.Retired(v)) {
    std::string what = std::string(caller) + " used destroyed";
    ReportMisuse(what.c_str(), v);
  }
  return nullptr;
}

// The handles are made at boot, the pixels at first use (FindIcon).
void MakeSystemIcons(State& st) {
  int size = ScaleForDpi(32, st.dpi);
  for (int i = 0; i < static_cast<int>(st.systemIcons.size()); ++i) {
    IconObject o;
    o.width = o.height = size;
    o.owner = IconOwner::Shared;
    o.undrawnSystemIcon = i;
    st.systemIcons[i] = st.icons.Add(std::move(o));
  }
}

int LargeIconSize() { return Scale(32); }
int SmallIconSize() { return Scale(16); }

HICON CreateIconFromSpec(const IconSpec& desc, int size) {
  if (size <= 0 || size > 256) return NULL;
  return FromHandleValue<HICON>(AddIcon(ToObject(SpecImage(desc, size), IconOwner::Device)));
}

void DestroyDeviceIcon(HICON icon) {
  uint32_t v = HandleValue(icon);
  IconObject* o = S().icons.Get(v);
  if (o && o->owner == IconOwner::Device) S().icons.Remove(v);
}

size_t IconSlots() { return S().icons.SlotCount(); }

HICON CreateProgramIconFromSpec(const IconSpec& desc, int size) {
  if (size <= 0 || size > 256) return NULL;
  return FromHandleValue<HICON>(AddIcon(ToObject(SpecImage(desc, size), IconOwner::Program)));
}

bool GetIconImage(HICON icon, IconImage* out) {
  IconObject* o = FindIcon(icon, "GetIconImage");
  if (!o || !out) return false;
  out->width = o->width;
  out->height = o->height;
  out->color = o->color();
  out->mask = o->mask();
  return true;
}

HICON CreateIconFromImage(const IconImage& image) {
  size_t n = static_cast<size_t>(image.width) * image.height;
  if (image.width <= 0 || image.height <= 0 || image.color.size() != n || image.mask.size() != n) return NULL;
  return FromHandleValue<HICON>(AddIcon(ToObject(image, IconOwner::Program)));
}

HICON SystemIcon(int which) {
  if (which < 0 || which >= static_cast<int>(S().systemIcons.size())) return NULL;
  return FromHandleValue<HICON>(S().systemIcons[which]);
}

int IconMisuseCount() { return S().iconMisuse; }

}  // namespace dev::gdi

using namespace dev;
using namespace dev::gdi;

BOOL WINAPI DestroyIcon(HICON hIcon) {
  uint32_t v = HandleValue(hIcon);
  IconObject* o = S().icons.Get(v);
  if (!o) {
    SetError(ERROR_INVALID_ICON_HANDLE);
    if (S().icons.Retired(v)) ReportMisuse("DestroyIcon: destroyed twice:", v);
    return FALSE;
  }
  switch (o->owner) {
    case IconOwner::Shared: return TRUE;
    case IconOwner::Device:
      // Another program's icon (a window's own, answered to WM_GETICON).
      ReportMisuse("DestroyIcon: refused another program's", v);
      SetError(ERROR_ACCESS_DENIED);
      return FALSE;
    case IconOwner::Program: break;
  }
  S().icons.Remove(v);
  return TRUE;
}

BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
  (void)istepIfAniCur;
  (void)hbrFlickerFreeDraw;
  IconObject* icon = FindIcon(hIcon, "DrawIconEx:");
  if (!icon) return FALSE;
  Target t;
  if (!MakeTarget(hdc, &t)) return FALSE;
  int w = cxWidth, h = cyWidth;
  if (w == 0) w = (diFlags & DI_DEFAULTSIZE) ? LargeIconSize() : icon->width;
  if (h == 0) h = (diFlags & DI_DEFAULTSIZE) ? LargeIconSize() : icon->height;
  if (w <= 0 || h <= 0) return TRUE;
  UINT mode = diFlags & DI_NORMAL;
  if (mode == 0) mode = DI_NORMAL;
  int x0 = xLeft + t.ox, y0 = yTop + t.oy;
  RECT vis = Intersect(Intersect(RECT{x0, y0, x0 + w, y0 + h}, t.clip), SurfaceBounds(*t.s));
  if (IsEmpty(vis)) return TRUE;
  // Source column of each destination column (nearest neighbour), kept
  // between calls and never destroyed.
  static auto& columns = *new std::vector<int>;
  columns.resize(static_cast<size_t>(vis.right - vis.left));
  for (int x = vis.left; x < vis.right; ++x)
    columns[x - vis.left] = static_cast<int>(static_cast<int64_t>(x - x0) * icon->width / w);
  for (int y = vis.top; y < vis.bottom; ++y) {
    int sy = static_cast<int>(static_cast<int64_t>(y - y0) * icon->height / h);
    uint32_t* row = t.s->pixels.data() + static_cast<size_t>(y) * t.s->width + vis.left;
    const uint32_t* crow = icon->color().data() + static_cast<size_t>(sy) * icon->width;
    const uint8_t* mrow = icon->mask().data() + static_cast<size_t>(sy) * icon->width;
    int n = vis.right - vis.left;
    // The platform's two passes: AND with the mask, then XOR with the image.
    switch (mode) {
      case DI_NORMAL:
        for (int i = 0; i < n; ++i) {
          int sx = columns[i];
          row[i] = (mrow[sx] ? row[i] : 0) ^ crow[sx];
        }
        break;
      case DI_MASK:
        for (int i = 0; i < n; ++i) row[i] = mrow[columns[i]] ? row[i] : 0;
        break;
      default:
        for (int i = 0; i < n; ++i) row[i] = crow[columns[i]];
        break;
    }
  }
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, NULL, DI_NORMAL | DI_DEFAULTSIZE);
}

HICON WINAPI CopyIcon(HICON hIcon) {
  IconObject* o = FindIcon(hIcon, "CopyIcon:");
  if (!o) return NULL;
  IconObject copy = *o;
  copy.owner = IconOwner::Program;
  return FromHandleValue<HICON>(AddIcon(std::move(copy)));
}

HICON WINAPI CreateIconIndirect(PICONINFO piconinfo) {
  if (!piconinfo) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  GdiObject* mask = FindObject(HandleValue(piconinfo->hbmMask), ObjKind::Bitmap);
  GdiObject* color = FindObject(HandleValue(piconinfo->hbmColor), ObjKind::Bitmap);
  if (!mask) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  IconImage icon;
  const Surface& m = *mask->bits;
  if (color) {
    const Surface& c = *color->bits;
    icon.width = c.width;
    icon.height = c.height;
    icon.color = c.pixels;
  } else {
    // A monochrome icon: the mask bitmap holds the AND mask over the XOR image.
    icon.width = m.width;
    icon.height = m.height / 2;
    icon.color.assign(m.pixels.begin() + static_cast<ptrdiff_t>(icon.width) * icon.height, m.pixels.end());
  }
  if (icon.width <= 0 || icon.height <= 0 || m.width < icon.width || m.height < icon.height) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  icon.mask.resize(static_cast<size_t>(icon.width) * icon.height);
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x)
      icon.mask[static_cast<size_t>(y) * icon.width + x] = m.At(x, y) != 0 ? 1 : 0;
  return FromHandleValue<HICON>(AddIcon(ToObject(std::make_shared<const IconImage>(std::move(icon)), IconOwner::Program)));
}

BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
  IconObject* o = FindIcon(hIcon, "GetIconInfo:");
  if (!o || !piconinfo) return FALSE;
  // The caller owns the two bitmaps made here.
  HBITMAP maskBmp = CreateBitmap(o->width, o->height, 1, 1, NULL);
  HBITMAP colorBmp = CreateBitmap(o->width, o->height, 1, 32, NULL);
  if (!maskBmp || !colorBmp) {
    DeleteObject(maskBmp);
    DeleteObject(colorBmp);
    return FALSE;
  }
  Surface& m = *FindObject(HandleValue(maskBmp), ObjKind::Bitmap)->bits;
  Surface& c = *FindObject(HandleValue(colorBmp), ObjKind::Bitmap)->bits;
  const std::vector<uint8_t>& mask = o->mask();
  for (size_t i = 0; i < mask.size(); ++i) m.pixels[i] = mask[i] ? 0xFFFFFF : 0;
  c.pixels = o->color();
  piconinfo->fIcon = TRUE;
  piconinfo->xHotspot = static_cast<DWORD>(o->width / 2);
  piconinfo->yHotspot = static_cast<DWORD>(o->height / 2);
  piconinfo->hbmMask = maskBmp;
  piconinfo->hbmColor = colorBmp;
  return TRUE;
}
