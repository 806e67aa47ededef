// Gradient fills and single-line text with an ellipsis.
#include "look/look.h"

#include <string.h>

// A COLORREF channel becomes a 16-bit vertex channel by a shift of 8 bits.
static void SetVertex(TRIVERTEX* v, LONG x, LONG y, COLORREF colour) {
  v->x = x;
  v->y = y;
  v->Red = (USHORT)(GetRValue(colour) << 8);
  v->Green = (USHORT)(GetGValue(colour) << 8);
  v->Blue = (USHORT)(GetBValue(colour) << 8);
  v->Alpha = 0;
}

BOOL DrawDoubleGradient(HDC dc, const RECT* rect, COLORREF first, COLORREF second, int vertical) {
  TRIVERTEX vertices[2];
  GRADIENT_RECT piece = {0, 1};
  SetVertex(&vertices[0], rect->left, rect->top, first);
  SetVertex(&vertices[1], rect->right, rect->bottom, second);
  return GradientFill(dc, vertices, 2, &piece, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// Two halves, A to B and B to C, meeting at the middle; with an odd extent
// the first half is the narrower one.
BOOL DrawTripleGradient(HDC dc, const RECT* rect, COLORREF a, COLORREF b, COLORREF c, int vertical) {
  TRIVERTEX vertices[4];
  GRADIENT_RECT pieces[2] = {{0, 1}, {2, 3}};
  LONG l = rect->left, t = rect->top, r = rect->right, bottom = rect->bottom;
  if (vertical) {
    LONG mid = t + (bottom - t) / 2;
    SetVertex(&vertices[0], l, t, a);
    SetVertex(&vertices[1], r, mid, b);
    SetVertex(&vertices[2], l, mid, b);
    SetVertex(&vertices[3], r, bottom, c);
  } else {
    LONG mid = l + (r - l) / 2;
    SetVertex(&vertices[0], l, t, a);
    SetVertex(&vertices[1], mid, bottom, b);
    SetVertex(&vertices[2], mid, t, b);
    SetVertex(&vertices[3], r, bottom, c);
  }
  return GradientFill(dc, vertices, 4, pieces, 2, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// Draws one line of text; a text wider than the rectangle is clipped before
// a "..." that ends at the rectangle's right edge. The dots are drawn with
// the caller's format unchanged, so that they share the text's vertical
// alignment instead of standing at the top of their rectangle.
int DrawTextEllipsis(HDC dc, const WCHAR* text, int count, RECT* rect, UINT format) {
  static const WCHAR dots[] = TEXT("...");
  SIZE dotsSize = {0, 0};
  SIZE textSize = {0, 0};
  GetTextExtentPoint32W(dc, text, (int)wcslen(text), &textSize);
  if (textSize.cx <= rect->right - rect->left) return DrawTextW(dc, text, count, rect, format);

  // Only a text that does not fit needs the dots measured.
  GetTextExtentPoint32W(dc, dots, 3, &dotsSize);
  rect->right -= dotsSize.cx;
  int result = DrawTextW(dc, text, count, rect, format);
  rect->left = rect->right;
  rect->right = rect->left + dotsSize.cx;
  DrawTextW(dc, dots, -1, rect, format);
  return result;
}
