// Pens, brushes, stock objects, system colours and the object calls that work
// on any kind (SelectObject, DeleteObject, GetObjectW).
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi/font.h"
#include "gdi/objects.h"
#include "windows.h"

namespace dev::gdi {

State* g_state = nullptr;

namespace {

// System colours of the Pocket PC's default scheme (COLORREF).
constexpr COLORREF kDefaultSysColors[C_SYS_COLOR_TYPES] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(255, 255, 255),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(224, 224, 224),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(255, 255, 255),  // COLOR_STATIC
    RGB(0, 0, 0),        // COLOR_STATICTEXT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
};

uint32_t AddStock(State& st, GdiObject o) {
  o.stock = true;
  return st.objects.Add(std::move(o));
}

GdiObject MakePen(int style, int width, COLORREF color) {
  GdiObject o;
  o.kind = ObjKind::Pen;
  o.style = style;
  o.width = std::max(1, width);
  o.color = color & 0x00FFFFFF;
  return o;
}

GdiObject MakeBrush(int style, COLORREF color) {
  GdiObject o;
  o.kind = ObjKind::Brush;
  o.style = style;
  o.color = color & 0x00FFFFFF;
  return o;
}

// A system colour index with or without SYS_COLOR_INDEX_FLAG, or -1.
int SysColorIndex(int index) {
  int i = index & ~SYS_COLOR_INDEX_FLAG;
  return (i >= 0 && i < C_SYS_COLOR_TYPES) ? i : -1;
}

// Deselects `value` from a DC whose state still names it.
void Unselect(uint32_t value) {
  if (GdiObject* o = S().objects.Get(value)) o->selected = std::max(0, o->selected - 1);
}

}  // namespace

void ResetState(int width, int height, int dpi) {
  delete g_state;
  g_state = new State();
  State& st = *g_state;
  st.dpi = dpi > 0 ? dpi : 96;
  st.screen.Resize(std::max(0, width), std::max(0, height), 0xFFFFFF);
  ResetSysColors(st);
  MakeStockObjects(st);
  MakeSystemIcons(st);
}

void SetError(DWORD code) { SetLastError(code); }

void ResetSysColors(State& st) {
  std::copy(std::begin(kDefaultSysColors), std::end(kDefaultSysColors), st.sysColors.begin());
}

void MakeStockObjects(State& st) {
  st.stock.fill(0);
  st.stock[WHITE_BRUSH] = AddStock(st, MakeBrush(BS_SOLID, RGB(255, 255, 255)));
  st.stock[LTGRAY_BRUSH] = AddStock(st, MakeBrush(BS_SOLID, RGB(192, 192, 192)));
  st.stock[GRAY_BRUSH] = AddStock(st, MakeBrush(BS_SOLID, RGB(128, 128, 128)));
  st.stock[DKGRAY_BRUSH] = AddStock(st, MakeBrush(BS_SOLID, RGB(64, 64, 64)));
  st.stock[BLACK_BRUSH] = AddStock(st, MakeBrush(BS_SOLID, RGB(0, 0, 0)));
  st.stock[NULL_BRUSH] = AddStock(st, MakeBrush(BS_NULL, 0));
  st.stock[WHITE_PEN] = AddStock(st, MakePen(PS_SOLID, 1, RGB(255, 255, 255)));
  st.stock[BLACK_PEN] = AddStock(st, MakePen(PS_SOLID, 1, RGB(0, 0, 0)));
  st.stock[NULL_PEN] = AddStock(st, MakePen(PS_NULL, 1, 0));
  GdiObject font;
  font.kind = ObjKind::Font;
  font.logFont = SystemLogFont(st.dpi);
  font.faceDpi = st.dpi;
  st.stock[SYSTEM_FONT] = AddStock(st, std::move(font));
  GdiObject bmp;
  bmp.kind = ObjKind::Bitmap;
  bmp.bits = std::make_unique<Surface>();
  bmp.bits->Resize(1, 1, 0);
  bmp.bitsPixel = 1;
  st.stockBitmap = AddStock(st, std::move(bmp));
  for (int i = 0; i < C_SYS_COLOR_TYPES; ++i) st.sysBrushes[i] = AddStock(st, MakeBrush(BS_SOLID, st.sysColors[i]));
}

HBRUSH SolidBrushFor(COLORREF color) {
  State& st = S();
  color &= 0x00FFFFFF;
  auto it = st.solidBrushes.find(color);
  if (it == st.solidBrushes.end()) it = st.solidBrushes.emplace(color, AddStock(st, MakeBrush(BS_SOLID, color))).first;
  return FromHandleValue<HBRUSH>(it->second);
}

bool BrushColor(HBRUSH brush, uint32_t* px) {
  uint32_t v = HandleValue(brush);
  if (GdiObject* o = FindObject(v, ObjKind::Brush)) {
    if (o->style == BS_NULL) return false;
    *px = ToPixel(o->color);
    return true;
  }
  // A window class gives its background as (HBRUSH)(COLOR_x + 1).
  if (v != 0 && HandleKindOf(v) != HandleKind::Gdi) {
    int i = SysColorIndex(static_cast<int>(v - 1));
    if (i >= 0) {
      *px = ToPixel(S().sysColors[i]);
      return true;
    }
  }
  return false;
}

GdiObject* DcPen(DeviceContext& dc) {
  GdiObject* o = FindObject(dc.st.pen, ObjKind::Pen);
  return o ? o : FindObject(S().stock[BLACK_PEN], ObjKind::Pen);
}
GdiObject* DcBrush(DeviceContext& dc) {
  GdiObject* o = FindObject(dc.st.brush, ObjKind::Brush);
  return o ? o : FindObject(S().stock[WHITE_BRUSH], ObjKind::Brush);
}
GdiObject* DcFont(DeviceContext& dc) {
  GdiObject* o = FindObject(dc.st.font, ObjKind::Font);
  return o ? o : FindObject(S().stock[SYSTEM_FONT], ObjKind::Font);
}

void ReleaseDcObjects(DeviceContext& dc) {
  Unselect(dc.st.pen);
  Unselect(dc.st.brush);
  Unselect(dc.st.font);
  Unselect(dc.st.bitmap);
}

ObjectCounts LiveObjects() {
  ObjectCounts c;
  S().objects.ForEach([&](uint32_t, GdiObject& o) {
    if (o.stock) return;
    switch (o.kind) {
      case ObjKind::Pen: ++c.pens; break;
      case ObjKind::Brush: ++c.brushes; break;
      case ObjKind::Font: ++c.fonts; break;
      case ObjKind::Bitmap: ++c.bitmaps; break;
    }
  });
  S().icons.ForEach([&](uint32_t, IconObject& i) {
    if (i.owner == IconOwner::Program) ++c.icons;
  });
  c.dcs = static_cast<int>(S().dcs.LiveCount());
  return c;
}

std::string Describe(const ObjectCounts& c) {
  return "fonts " + std::to_string(c.fonts) + ", pens " + std::to_string(c.pens) + ", brushes " +
         std::to_string(c.brushes) + ", bitmaps " + std::to_string(c.bitmaps) + ", icons " + std::to_string(c.icons) +
         ", dcs " + std::to_string(c.dcs);
}

FontFace* FaceOf(GdiObject& font) {
  if (!font.face) font.face = FontFace::For(font.logFont, font.faceDpi);
  return font.face;
}

}  // namespace dev::gdi

using namespace dev;
using namespace dev::gdi;

HGDIOBJ WINAPI GetStockObject(int fnObject) {
  if (fnObject < 0 || fnObject >= static_cast<int>(S().stock.size()) || !S().stock[fnObject]) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  return FromHandleValue<HGDIOBJ>(S().stock[fnObject]);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF crColor) {
  return FromHandleValue<HBRUSH>(AddTo(S().objects, MakeBrush(BS_SOLID, crColor)));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lplb) {
  if (!lplb || (lplb->lbStyle != BS_SOLID && lplb->lbStyle != BS_NULL)) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  return FromHandleValue<HBRUSH>(AddTo(S().objects, MakeBrush(static_cast<int>(lplb->lbStyle), lplb->lbColor)));
}

HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF crColor) {
  if (fnPenStyle != PS_SOLID && fnPenStyle != PS_DASH && fnPenStyle != PS_NULL) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  // Wide dashed pens do not exist on the platform: they draw solid.
  if (fnPenStyle == PS_DASH && nWidth > 1) fnPenStyle = PS_SOLID;
  return FromHandleValue<HPEN>(AddTo(S().objects, MakePen(fnPenStyle, nWidth, crColor)));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* lplgpn) {
  if (!lplgpn) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  return CreatePen(static_cast<int>(lplgpn->lopnStyle), lplgpn->lopnWidth.x, lplgpn->lopnColor);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
  DeviceContext* dc = FindDc(hdc);
  uint32_t v = HandleValue(hgdiobj);
  // A pen, brush or font the DC already holds (alive, as a selected object
  // cannot be deleted): nothing changes, as painters that select their
  // font for every row ask again and again.
  if (dc && v && (v == dc->st.font || v == dc->st.pen || v == dc->st.brush)) return hgdiobj;
  GdiObject* o = S().objects.Get(v);
  if (!dc || !o) {
    SetError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  uint32_t* slot = nullptr;
  switch (o->kind) {
    case ObjKind::Pen: slot = &dc->st.pen; break;
    case ObjKind::Brush: slot = &dc->st.brush; break;
    case ObjKind::Font: slot = &dc->st.font; break;
    case ObjKind::Bitmap:
      // A bitmap goes into one memory DC at a time.
      if (!dc->memory || (!o->stock && o->selected > 0 && dc->st.bitmap != v)) {
        SetError(ERROR_INVALID_PARAMETER);
        return NULL;
      }
      slot = &dc->st.bitmap;
      dc->surface = o->bits.get();
      dc->baseClip = SurfaceBounds(*o->bits);
      break;
  }
  uint32_t old = *slot;
  if (old == v) return hgdiobj;
  *slot = v;
  ++o->selected;
  Unselect(old);
  return FromHandleValue<HGDIOBJ>(old);
}

BOOL WINAPI DeleteObject(HGDIOBJ hObject) {
  uint32_t v = HandleValue(hObject);
  GdiObject* o = S().objects.Get(v);
  if (!o) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  // The platform refuses to delete an object that a DC still has selected.
  if (o->selected > 0) return FALSE;
  S().objects.Remove(v);
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  uint32_t v = HandleValue(h);
  if (GdiObject* o = S().objects.Get(v)) {
    switch (o->kind) {
      case ObjKind::Pen: return OBJ_PEN;
      case ObjKind::Brush: return OBJ_BRUSH;
      case ObjKind::Font: return OBJ_FONT;
      case ObjKind::Bitmap: return OBJ_BITMAP;
    }
  }
  if (DeviceContext* dc = S().dcs.Get(v)) return dc->memory ? OBJ_MEMDC : OBJ_DC;
  SetError(ERROR_INVALID_HANDLE);
  return 0;
}

int WINAPI GetObjectW(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject) {
  GdiObject* o = S().objects.Get(HandleValue(hgdiobj));
  if (!o) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto give = [&](const void* data, int size) {
    if (!lpvObject) return size;
    int n = std::min(size, cbBuffer);
    if (n <= 0) return 0;
    std::memcpy(lpvObject, data, static_cast<size_t>(n));
    return n;
  };
  switch (o->kind) {
    case ObjKind::Pen: {
      LOGPEN lp{static_cast<UINT>(o->style), POINT{o->width, 0}, o->color};
      return give(&lp, sizeof lp);
    }
    case ObjKind::Brush: {
      LOGBRUSH lb{static_cast<UINT>(o->style), o->color, 0};
      return give(&lb, sizeof lb);
    }
    case ObjKind::Font: return give(&o->logFont, sizeof o->logFont);
    case ObjKind::Bitmap: {
      BITMAP bm{};
      bm.bmWidth = o->bits->width;
      bm.bmHeight = o->bits->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(o->bitsPixel);
      bm.bmWidthBytes = o->bits->width * 4;
      return give(&bm, sizeof bm);
    }
  }
  return 0;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT uObjectType) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) {
    SetError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  switch (uObjectType) {
    case OBJ_PEN: return FromHandleValue<HGDIOBJ>(dc->st.pen);
    case OBJ_BRUSH: return FromHandleValue<HGDIOBJ>(dc->st.brush);
    case OBJ_FONT: return FromHandleValue<HGDIOBJ>(dc->st.font);
    case OBJ_BITMAP: return FromHandleValue<HGDIOBJ>(dc->st.bitmap);
    default: SetError(ERROR_INVALID_PARAMETER); return NULL;
  }
}

DWORD WINAPI GetSysColor(int nIndex) {
  int i = SysColorIndex(nIndex);
  return i >= 0 ? S().sysColors[i] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
  int i = SysColorIndex(nIndex);
  if (i < 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  return FromHandleValue<HBRUSH>(S().sysBrushes[i]);
}

BOOL WINAPI SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues) {
  if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues))) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (int k = 0; k < cElements; ++k) {
    int i = SysColorIndex(lpaElements[k]);
    if (i < 0) continue;
    S().sysColors[i] = lpaRgbValues[k] & 0x00FFFFFF;
    if (GdiObject* b = S().objects.Get(S().sysBrushes[i])) b->color = S().sysColors[i];
  }
  return TRUE;
}
