// Rectangle helpers. A rectangle holds the points with left <= x < right and
// top <= y < bottom; one without such points is empty.
#include <algorithm>

#include "windows.h"

BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

// An empty intersection leaves the empty rectangle (0, 0, 0, 0).
BOOL WINAPI IntersectRect(LPRECT to, const RECT* a, const RECT* b) {
  if (!to || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(to);
    return FALSE;
  }
  *to = r;
  return TRUE;
}

// Empty rectangles take no part in a union.
BOOL WINAPI UnionRect(LPRECT to, const RECT* a, const RECT* b) {
  if (!to || !a || !b) return FALSE;
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    SetRectEmpty(to);
    return FALSE;
  }
  if (ea) {
    *to = *b;
    return TRUE;
  }
  if (eb) {
    *to = *a;
    return TRUE;
  }
  *to = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
             std::max(a->bottom, b->bottom)};
  return TRUE;
}

// `a` less `b`, when what is left is still a rectangle (b covers a whole side).
BOOL WINAPI SubtractRect(LPRECT to, const RECT* a, const RECT* b) {
  if (!to || !a || !b) return FALSE;
  RECT r = *a;
  if (IsRectEmpty(&r)) {
    SetRectEmpty(to);
    return FALSE;
  }
  RECT cut;
  if (IntersectRect(&cut, a, b)) {
    if (cut.left == r.left && cut.right == r.right) {
      if (cut.top == r.top)
        r.top = cut.bottom;
      else if (cut.bottom == r.bottom)
        r.bottom = cut.top;
    } else if (cut.top == r.top && cut.bottom == r.bottom) {
      if (cut.left == r.left)
        r.left = cut.right;
      else if (cut.right == r.right)
        r.right = cut.left;
    }
  }
  if (IsRectEmpty(&r)) {
    SetRectEmpty(to);
    return FALSE;
  }
  *to = r;
  return TRUE;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
