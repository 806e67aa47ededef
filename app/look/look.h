// Shared drawing resources, drawing primitives, colour themes and the
// painters of the main list.
#pragma once

#include <windows.h>
#include <commctrl.h>

// Fonts, the grid-line pen, brushes and icons shared by every painter.
typedef struct GdiResourceSet {
  HFONT NormalFont;
  HFONT BoldFont;
  HPEN LinePen;
  HBRUSH WhiteBrush;
  HBRUSH LightGreyBrush;
  HBRUSH HighlightBrush;
  HBRUSH StaticBrush;
  HICON DefaultIconSmall;
  HICON DefaultIconLarge;
  HICON WindowsViewIcon;
  HICON ProcessesViewIcon;
  HICON ViewMarkIcon;
} GdiResourceSet;

extern GdiResourceSet GdiResources;

// System colours of the Pocket PC, by index with the index flag set.
#define TLV_COLOR_HIGHLIGHT 0x4000000D
#define TLV_COLOR_HIGHLIGHTTEXT 0x4000000E
#define TLV_COLOR_STATIC 0x40000019
#define TLV_COLOR_STATICTEXT 0x4000001A

void CreateGdiResources(void);
BOOL DrawDoubleGradient(HDC dc, const RECT* rect, COLORREF first, COLORREF second, int vertical);
BOOL DrawTripleGradient(HDC dc, const RECT* rect, COLORREF a, COLORREF b, COLORREF c, int vertical);
int DrawTextEllipsis(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format);

// A colour theme: the seven list colours, five display flags and the gradient type.
typedef struct ThemeRecord {
  COLORREF BkColor1;
  COLORREF BkColor2;
  COLORREF LineColor;
  COLORREF TextNormalColor;
  COLORREF TextSelectColor;
  COLORREF SelectColor1;
  COLORREF SelectColor2;
  BYTE ShowLines;
  BYTE BigItemsProcess;
  BYTE BigItemsWindows;
  BYTE ShowIcon;
  BYTE BoldFontOnSelect;
  LONG GradientType;
} ThemeRecord;

#define BUILT_IN_THEME_COUNT 10
extern const ThemeRecord BuiltInThemes[BUILT_IN_THEME_COUNT];

void ApplyTheme(const ThemeRecord* theme);

int DrawListRow(HWND list, const DRAWITEMSTRUCT* item);
int DrawPlainListRow(HWND list, const DRAWITEMSTRUCT* item);
int PaintListBackground(HWND list, const NMCUSTOMDRAW* draw);
