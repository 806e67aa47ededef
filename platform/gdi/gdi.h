// The device's drawing part as the other parts see it: surfaces, device
// contexts over them, device-owned icons, PNG output and object counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/profile.h"
#include "windef.h"

namespace dev::gdi {

// Sets up the screen (size, dpi) and the system colours; drops every object
// left from an earlier boot.
void Boot(const Profile& profile);

// Pixels 0x00RRGGBB, row-major, top row first.
struct Surface {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  void Resize(int w, int h, uint32_t fill = 0) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
  }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// 0x00RRGGBB (a surface pixel) to and from a COLORREF (0x00BBGGRR).
inline uint32_t ToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF ToColorRef(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

// A device context that draws into `surface`: logical (0,0) lies at `origin`
// of the surface, and nothing is drawn outside `clip` (surface coordinates,
// also cut to the surface). The surface must outlive the DC. The window
// manager makes these for GetDC and BeginPaint.
HDC CreateSurfaceDC(Surface* surface, POINT origin, RECT clip);
// Releases a DC made by CreateSurfaceDC; its selected objects stay alive.
void ReleaseSurfaceDC(HDC dc);

// A control's own rendering kept between paints, to be copied again and
// again. After drawing into `pixels`, Seal() notes for each row how many
// rows from it down are the same, so that a copy reads each such run once.
struct KeptImage {
  Surface pixels;
  std::vector<int> same;  // rows alike from this one down (itself included)
  void Seal();
};

// Copies `image` whole to logical (x, y) of `dc`, cut to the DC's clip.
// False for a bad DC.
bool DrawKept(HDC dc, int x, int y, const KeptImage& image);

// The screen's framebuffer (resized by Boot and SetScreenSize).
Surface& ScreenSurface();

// A device-owned icon for a program file or a simulated window: a rounded
// square in the IconSpec's colour with its letter in white, size x size.
HICON CreateIconFromSpec(const IconSpec& desc, int size);
// Frees such an icon when what it belongs to goes (a simulated window).
void DestroyDeviceIcon(HICON icon);
// The icon table's slots: every icon that has a handle now (the device's
// own and shared ones included) and the slots free to be used again.
size_t IconSlots();

// Raw image of an icon: colour pixels (0x00RRGGBB) and a mask, one byte per
// pixel, 1 where the icon is transparent. For image lists and back ends.
struct IconImage {
  int width = 0, height = 0;
  std::vector<uint32_t> color;
  std::vector<uint8_t> mask;
};
bool GetIconImage(HICON icon, IconImage* out);
HICON CreateIconFromImage(const IconImage& image);

// A solid brush of the device's own in `color`, made once per colour and
// kept like the system-colour brushes (never deleted, not counted among the
// live objects): for the controls' fills, which would otherwise make and
// delete a brush each time.
HBRUSH SolidBrushFor(COLORREF color);

// Icon sizes for the screen's dpi: SM_CXICON (32 at 96 dpi) and SM_CXSMICON (16).
int LargeIconSize();
int SmallIconSize();

// Writes `surface` as an 8-bit RGB PNG file. On failure the reason alone
// (the system's, such as "No such file or directory") goes to `error`.
bool WritePng(const Surface& surface, const std::string& path, std::string* error);

struct ObjectCounts {
  int fonts = 0, pens = 0, brushes = 0, bitmaps = 0, icons = 0, dcs = 0;
  bool operator==(const ObjectCounts&) const = default;
};
// Objects created and not yet deleted, by kind. Stock objects, system-colour
// brushes, shared system icons and the device's own icons (CreateIconFromSpec)
// are not counted; every live DC is, window DCs from GetDC included.
ObjectCounts LiveObjects();
// "fonts 2, pens 1, brushes 4, bitmaps 0, icons 3, dcs 1"
std::string Describe(const ObjectCounts& counts);

// Icons destroyed twice or used after they were destroyed (each also reported
// on stderr with its handle in debug builds).
int IconMisuseCount();

// ---- The screen -----------------------------------------------------------------
//
// The drawing part owns the screen's size and dpi (set by Boot from the
// profile); every floor above reads them here.

// Screen size after a rotation: the framebuffer is resized (cleared) and
// HORZRES/VERTRES follow.
void SetScreenSize(int width, int height);
int ScreenWidth();
int ScreenHeight();
int ScreenDpi();

// A size given at 96 dpi in pixels of a `dpi` screen, rounded to nearest.
constexpr int ScaleForDpi(int value, int dpi) { return (value * dpi + 48) / 96; }
// The same for this device's screen.
int Scale(int value);

}  // namespace dev::gdi
