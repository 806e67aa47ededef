// The records behind drawing handles (pens, brushes, fonts, bitmaps, icons,
// device contexts) and the drawing part's state. Used by the API files of
// this folder only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/handles.h"
#include "gdi/gdi.h"
#include "gdi/raster.h"
#include "windows.h"

namespace dev::gdi {

class FontFace;

enum class ObjKind : uint8_t { Pen, Brush, Font, Bitmap };

struct GdiObject {
  ObjKind kind = ObjKind::Pen;
  bool stock = false;  // stock objects and system-colour brushes: never deleted, never counted
  int selected = 0;    // device contexts it is selected into
  // Pens and brushes.
  int style = 0;  // PS_* or BS_*
  int width = 1;
  COLORREF color = 0;
  // Fonts.
  LOGFONTW logFont{};
  // A font's face, made when the font is first measured or drawn with
  // (FaceOf): making one loads the typeface and sets its size, which a font
  // that is created and never used need not pay for.
  FontFace* face = nullptr;
  int faceDpi = 0;
  // Bitmaps (the pixels stay put while the table grows).
  std::unique_ptr<Surface> bits;
  int bitsPixel = 32;
};

// Who owns an icon: the program (DestroyIcon frees it and LiveObjects counts
// it), the system (shared, DestroyIcon does nothing) or another program of
// the device (DestroyIcon refuses it).
enum class IconOwner : uint8_t { Program, Shared, Device };

struct IconObject {
  int width = 0, height = 0;
  // The pixels, never changed once made, so every handle made from one kept
  // image shares them (a refresh makes a handle a row from a few images):
  // color 0x00RRGGBB, mask 1 where the icon is transparent (the AND mask).
  std::shared_ptr<const IconImage> pixels;
  const std::vector<uint32_t>& color() const { return Pixels().color; }
  const std::vector<uint8_t>& mask() const { return Pixels().mask; }
  const IconImage& Pixels() const {
    static const IconImage kNone;
    return pixels ? *pixels : kNone;
  }
  IconOwner owner = IconOwner::Program;
  // A system icon whose pixels are drawn when first asked for (FindIcon):
  // its IDI_ ordinal from IDI_APPLICATION, or -1 once drawn or for any
  // other icon. Most starts never show one.
  int undrawnSystemIcon = -1;
};

struct DcState {
  uint32_t pen = 0, brush = 0, font = 0, bitmap = 0;
  COLORREF textColor = 0x000000, bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT textAlign = 0;
  POINT pos{0, 0};        // current position (logical)
  POINT viewport{0, 0};   // viewport origin
  bool hasUserClip = false;
  RECT userClip{};        // surface coordinates
};

struct DeviceContext {
  Surface* surface = nullptr;
  bool memory = false;
  POINT origin{0, 0};  // where logical (0,0) lies before the viewport origin
  RECT baseClip{};     // surface coordinates
  DcState st;
  std::vector<DcState> saved;
};

struct State {
  HandleTable<GdiObject> objects{HandleKind::Gdi};
  HandleTable<IconObject> icons{HandleKind::Icon};
  HandleTable<DeviceContext> dcs{HandleKind::Dc};
  std::array<uint32_t, 20> stock{};  // handle values by GetStockObject index
  uint32_t stockBitmap = 0;          // the 1x1 bitmap a new memory DC starts with
  std::array<COLORREF, C_SYS_COLOR_TYPES> sysColors{};
  std::array<uint32_t, C_SYS_COLOR_TYPES> sysBrushes{};
  std::unordered_map<COLORREF, uint32_t> solidBrushes;  // SolidBrushFor's, by colour
  std::array<uint32_t, 6> systemIcons{};  // IDI_APPLICATION .. IDI_WINLOGO
  int iconMisuse = 0;
  int dpi = 96;
  Surface screen;
};

// Tables hold at most this many live entries; past it creation fails with
// ERROR_NOT_ENOUGH_MEMORY, as the platform's GDI runs out.
constexpr size_t kMaxObjects = 65000;
void SetError(DWORD code);
template <class T>
uint32_t AddTo(HandleTable<T>& table, T item) {
  if (table.LiveCount() >= kMaxObjects) {
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  return table.Add(std::move(item));
}

// The part's state, made with defaults (240x320 at 96 dpi) on first use.
// Inline with the look-ups below: every drawing call makes them.
void ResetState(int width, int height, int dpi);
extern State* g_state;
inline State& S() {
  if (__builtin_expect(g_state == nullptr, 0)) ResetState(240, 320, 96);
  return *g_state;
}

// Lookups; null when the handle is stale or of another kind.
inline DeviceContext* FindDc(HDC dc) { return S().dcs.Get(HandleValue(dc)); }
inline GdiObject* FindObject(uint32_t value, ObjKind kind) {
  GdiObject* o = S().objects.Get(value);
  return (o && o->kind == kind) ? o : nullptr;
}
IconObject* FindIcon(HICON icon, const char* caller);

// Resolves a brush argument: a brush handle, or a system colour index plus
// one. Returns false for a null brush or an invalid handle.
bool BrushColor(HBRUSH brush, uint32_t* px);
// The face of a font object, made the first time it is asked for.
FontFace* FaceOf(GdiObject& font);

// What a drawing call targets: the surface, the logical-to-surface offset and
// the effective clip (surface coordinates).
struct Target {
  Surface* s = nullptr;
  int ox = 0, oy = 0;
  RECT clip{};
};
bool MakeTarget(HDC dc, Target* t, DeviceContext** out = nullptr);

// The DC's selected objects, falling back to the stock defaults when a
// selected object has gone.
GdiObject* DcPen(DeviceContext& dc);
GdiObject* DcBrush(DeviceContext& dc);
GdiObject* DcFont(DeviceContext& dc);

// Drops a DC's hold on its selected objects (when the DC goes away).
void ReleaseDcObjects(DeviceContext& dc);

// Stock pieces made at reset.
void MakeStockObjects(State& st);
void ResetSysColors(State& st);
void MakeSystemIcons(State& st);

uint32_t AddIcon(IconObject icon);  // 0 when the table is full
// An icon like CreateIconFromSpec's that the program owns (ExtractIconExW).
HICON CreateProgramIconFromSpec(const IconSpec& desc, int size);
// IDI_APPLICATION + which, shared.
HICON SystemIcon(int which);
void SetError(DWORD code);

}  // namespace dev::gdi
