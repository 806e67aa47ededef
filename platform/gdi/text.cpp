// Fonts as objects, text measuring and text drawing (ExtTextOutW, DrawTextW).
// Measuring and drawing walk the same glyph advances, so a string drawn at x
// ends exactly at x plus its measured extent.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/font.h"
#include "gdi/objects.h"
#include "windows.h"

namespace dev::gdi {
namespace {

size_t Length(const char16_t* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

struct TextStyle {
  FontFace* face = nullptr;
  const LOGFONTW* lf = nullptr;
  uint32_t textPx = 0, bkPx = 0;
  bool opaque = false;
};

bool StyleOf(DeviceContext& dc, TextStyle* st) {
  GdiObject* f = DcFont(dc);
  if (!f || !FaceOf(*f)) return false;
  st->face = f->face;
  st->lf = &f->logFont;
  st->textPx = ToPixel(dc.st.textColor);
  st->bkPx = ToPixel(dc.st.bkColor);
  st->opaque = dc.st.bkMode == OPAQUE;
  return true;
}

// Tab stops for DT_EXPANDTABS: every eight average character widths from the
// line's start. tabWidth 0 means tabs are plain (zero-width) characters.
int CharAdvance(FontFace& f, char16_t c, int x, int tabWidth) {
  if (c == u'\t' && tabWidth > 0) return (x / tabWidth + 1) * tabWidth - x;
  return f.Advance(c);
}

int RunWidth(FontFace& f, const char16_t* s, int n, int tabWidth) {
  int w = 0;
  for (int i = 0; i < n; ++i) w += CharAdvance(f, s[i], w, tabWidth);
  return w;
}

// Glyphs of s with the pen starting at (x, top of the cell), cut to clip.
// Returns the pen's end position.
int DrawGlyphs(Surface& s, FontFace& f, const LOGFONTW& lf, int x, int top, const char16_t* text, int n,
               const int* dx, int tabWidth, const RECT& clip, uint32_t px) {
  int baseline = top + f.ascent;
  int start = x;
  for (int i = 0; i < n; ++i) {
    const FontFace::Glyph& g = f.Get(text[i]);
    if (g.width > 0)
      BlendCoveragePx(s, x + g.left, baseline - g.top, f.Coverage(g), g.width, g.height, clip, px);
    x += dx ? dx[i] : CharAdvance(f, text[i], x - start, tabWidth);
  }
  if (lf.lfUnderline)
    FillRectPx(s, RECT{start, baseline + f.underlinePos, x, baseline + f.underlinePos + f.lineThickness}, clip, px);
  if (lf.lfStrikeOut) {
    int y = baseline - (f.ascent - f.internalLeading) / 3;
    FillRectPx(s, RECT{start, y, x, y + f.lineThickness}, clip, px);
  }
  return x;
}

struct Line {
  int start = 0, length = 0;
  int width = 0;
};

// The text of one DrawTextW call after prefix processing, and its lines.
struct Layout {
  std::u16string text;
  std::vector<int> underlined;  // indices into text of characters marked with '&'
  std::vector<Line> lines;
};

void StripPrefixes(const char16_t* s, int n, bool noPrefix, Layout* out) {
  out->text.clear();
  out->underlined.clear();
  for (int i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (!noPrefix && c == u'&') {
      if (i + 1 < n && s[i + 1] == u'&') {
        out->text.push_back(u'&');
        ++i;
        continue;
      }
      if (i + 1 < n) out->underlined.push_back(static_cast<int>(out->text.size()));
      continue;
    }
    out->text.push_back(c);
  }
}

// Breaks [start, end) of the text into lines no wider than maxWidth, at
// spaces; a word wider than the line stands alone on its line. The spaces
// where a line breaks are dropped.
void WrapParagraph(FontFace& f, const std::u16string& t, int start, int end, int maxWidth, int tabWidth,
                   std::vector<Line>* lines) {
  if (start == end) {
    lines->push_back(Line{start, 0, 0});
    return;
  }
  int lineStart = start;
  while (lineStart < end) {
    int lineEnd = -1;  // end of the last word that fits
    int next = end;    // where the following line starts
    int i = lineStart;
    while (true) {
      int wordEnd = i;
      while (wordEnd < end && t[wordEnd] != u' ') ++wordEnd;
      int w = RunWidth(f, t.data() + lineStart, wordEnd - lineStart, tabWidth);
      if (w > maxWidth && lineEnd >= 0) {
        next = i;
        break;
      }
      lineEnd = wordEnd;
      int j = wordEnd;
      while (j < end && t[j] == u' ') ++j;
      if (j >= end || w > maxWidth) {
        next = j;
        break;
      }
      i = j;
    }
    lines->push_back(Line{lineStart, lineEnd - lineStart, 0});
    lineStart = next;
  }
}

void BreakLines(FontFace& f, UINT fmt, int maxWidth, int tabWidth, Layout* lay) {
  lay->lines.clear();
  const std::u16string& t = lay->text;
  int n = static_cast<int>(t.size());
  if (fmt & DT_SINGLELINE) {
    lay->lines.push_back(Line{0, n, 0});
    return;
  }
  int start = 0;
  while (true) {
    int end = start;
    while (end < n && t[end] != u'\r' && t[end] != u'\n') ++end;
    if (fmt & DT_WORDBREAK)
      WrapParagraph(f, t, start, end, maxWidth, tabWidth, &lay->lines);
    else
      lay->lines.push_back(Line{start, end - start, 0});
    if (end >= n) break;
    start = end + ((t[end] == u'\r' && end + 1 < n && t[end + 1] == u'\n') ? 2 : 1);
    if (start >= n) break;
  }
}

// Cuts a line that is too wide and puts "..." after what fits.
void AddEllipsis(FontFace& f, int maxWidth, int tabWidth, Layout* lay, Line* line) {
  const char16_t dots[] = u"...";
  int dotsWidth = RunWidth(f, dots, 3, 0);
  int keep = 0, w = 0;
  while (keep < line->length) {
    int a = CharAdvance(f, lay->text[line->start + keep], w, tabWidth);
    if (w + a + dotsWidth > maxWidth) break;
    w += a;
    ++keep;
  }
  // The shortened line goes at the end of the text, so the others keep their indices.
  int start = static_cast<int>(lay->text.size());
  lay->text.append(lay->text, line->start, keep);
  lay->text.append(dots, 3);
  size_t marks = lay->underlined.size();
  for (size_t k = 0; k < marks; ++k) {
    int u = lay->underlined[k];
    if (u >= line->start && u < line->start + keep) lay->underlined.push_back(start + (u - line->start));
  }
  line->start = start;
  line->length = keep + 3;
}

Layout& Scratch() {
  static auto* lay = new Layout;  // never destroyed: text may be drawn while the process exits
  return *lay;
}

}  // namespace
}  // namespace dev::gdi

using namespace dev;
using namespace dev::gdi;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
  if (!lplf) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  GdiObject o;
  o.kind = ObjKind::Font;
  o.logFont = *lplf;
  o.faceDpi = S().dpi;
  return FromHandleValue<HFONT>(AddTo(S().objects, std::move(o)));
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !lptm) {
    SetError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  GdiObject* font = DcFont(*dc);
  FontFace& f = *FaceOf(*font);
  TEXTMETRICW tm{};
  tm.tmHeight = f.height;
  tm.tmAscent = f.ascent;
  tm.tmDescent = f.descent;
  tm.tmInternalLeading = f.internalLeading;
  tm.tmExternalLeading = f.externalLeading;
  tm.tmAveCharWidth = f.aveCharWidth;
  tm.tmMaxCharWidth = f.maxCharWidth;
  tm.tmWeight = font->logFont.lfWeight ? font->logFont.lfWeight : FW_NORMAL;
  tm.tmDigitizedAspectX = S().dpi;
  tm.tmDigitizedAspectY = S().dpi;
  tm.tmFirstChar = 0x0020;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x001F;
  tm.tmBreakChar = 0x0020;
  tm.tmItalic = font->logFont.lfItalic;
  tm.tmUnderlined = font->logFont.lfUnderline;
  tm.tmStruckOut = font->logFont.lfStrikeOut;
  // Variable pitch (the bit set means "not fixed"), TrueType, outline.
  tm.tmPitchAndFamily = 0x01 | 0x02 | 0x04 | FF_SWISS;
  tm.tmCharSet = font->logFont.lfCharSet;
  *lptm = tm;
  return TRUE;
}

int WINAPI GetTextFaceW(HDC hdc, int nCount, LPWSTR lpFaceName) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) {
    SetError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const WCHAR* name = DcFont(*dc)->logFont.lfFaceName;
  int len = 0;
  while (len < LF_FACESIZE && name[len]) ++len;
  if (!lpFaceName) return len + 1;
  if (nCount <= 0) return 0;
  int n = std::min(len, nCount - 1);
  std::memcpy(lpFaceName, name, static_cast<size_t>(n) * sizeof(WCHAR));
  lpFaceName[n] = 0;
  return n;
}

BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR lpszStr, int cchString, int nMaxExtent, LPINT lpnFit,
                                  LPINT alpDx, LPSIZE lpSize) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !lpszStr || cchString < 0 || !lpSize) {
    SetError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  FontFace& f = *FaceOf(*DcFont(*dc));
  lpSize->cy = f.height;
  if (!lpnFit && !alpDx) {
    // The extent alone, as most callers ask it.
    int w = 0;
    for (int i = 0; i < cchString; ++i) w += f.Advance(lpszStr[i]);
    lpSize->cx = w;
    return TRUE;
  }
  // Without lpnFit there is no maximum: every partial extent is reported.
  bool limit = lpnFit != nullptr && nMaxExtent >= 0;
  int w = 0, fit = 0;
  bool fitting = true;
  for (int i = 0; i < cchString; ++i) {
    w += f.Advance(lpszStr[i]);
    if (fitting && limit && w > nMaxExtent) fitting = false;
    if (fitting) {
      if (alpDx) alpDx[i] = w;
      ++fit;
    }
  }
  if (lpnFit) *lpnFit = fit;
  lpSize->cx = w;
  lpSize->cy = f.height;
  return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize) {
  return GetTextExtentExPointW(hdc, lpString, c, 0, NULL, NULL, lpSize);
}

BOOL WINAPI ExtTextOutW(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString, UINT cbCount,
                        const int* lpDx) {
  Target t;
  DeviceContext* dc;
  if (!MakeTarget(hdc, &t, &dc)) return FALSE;
  TextStyle st;
  if (!StyleOf(*dc, &st)) return FALSE;
  FontFace& f = *st.face;
  int n = lpString ? static_cast<int>(cbCount) : 0;
  bool updateCp = (dc->st.textAlign & TA_UPDATECP) != 0;
  if (updateCp) {
    X = dc->st.pos.x;
    Y = dc->st.pos.y;
  }
  int width = 0;
  for (int i = 0; i < n; ++i) width += lpDx ? lpDx[i] : f.Advance(lpString[i]);

  UINT h = dc->st.textAlign & (TA_CENTER | TA_RIGHT);
  int x = h == TA_CENTER ? X - width / 2 : (h == TA_RIGHT ? X - width : X);
  UINT v = dc->st.textAlign & TA_BASELINE;
  int top = v == TA_BASELINE ? Y - f.ascent : (v == TA_BOTTOM ? Y - f.height : Y);

  RECT clip = t.clip;
  if (lprc) {
    RECT r{lprc->left + t.ox, lprc->top + t.oy, lprc->right + t.ox, lprc->bottom + t.oy};
    if (fuOptions & ETO_OPAQUE) FillRectPx(*t.s, r, t.clip, st.bkPx);
    if (fuOptions & ETO_CLIPPED) clip = Intersect(clip, r);
  }
  int sx = x + t.ox, sy = top + t.oy;
  if (st.opaque && n > 0) FillRectPx(*t.s, RECT{sx, sy, sx + width, sy + f.height}, clip, st.bkPx);
  DrawGlyphs(*t.s, f, *st.lf, sx, sy, lpString, n, lpDx, 0, clip, st.textPx);
  if (updateCp) {
    if (h == TA_RIGHT)
      dc->st.pos.x = X - width;
    else if (h != TA_CENTER)
      dc->st.pos.x = X + width;
  }
  return TRUE;
}

int WINAPI DrawTextW(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
  Target t;
  DeviceContext* dc;
  if (!MakeTarget(hDC, &t, &dc)) return 0;
  if (!lpString || !lpRect) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  TextStyle st;
  if (!StyleOf(*dc, &st)) return 0;
  FontFace& f = *st.face;
  int n = nCount < 0 ? static_cast<int>(Length(lpString)) : nCount;
  int maxWidth = lpRect->right - lpRect->left;
  int tabWidth = (uFormat & DT_EXPANDTABS) ? 8 * std::max(1, f.aveCharWidth) : 0;
  int lineHeight = f.height + ((uFormat & DT_EXTERNALLEADING) ? f.externalLeading : 0);

  Layout& lay = Scratch();
  StripPrefixes(lpString, n, (uFormat & DT_NOPREFIX) != 0, &lay);
  BreakLines(f, uFormat, maxWidth, tabWidth, &lay);
  int widest = 0;
  for (Line& line : lay.lines) {
    line.width = RunWidth(f, lay.text.data() + line.start, line.length, tabWidth);
    if ((uFormat & DT_END_ELLIPSIS) && line.width > maxWidth) {
      AddEllipsis(f, maxWidth, tabWidth, &lay, &line);
      line.width = RunWidth(f, lay.text.data() + line.start, line.length, tabWidth);
    }
    widest = std::max(widest, line.width);
  }
  int total = lineHeight * static_cast<int>(lay.lines.size());

  if (uFormat & DT_CALCRECT) {
    lpRect->right = lpRect->left + widest;
    lpRect->bottom = lpRect->top + total;
    return total;
  }

  // DT_VCENTER and DT_BOTTOM place a single line only.
  int y = lpRect->top;
  bool placed = (uFormat & DT_SINGLELINE) && (uFormat & (DT_VCENTER | DT_BOTTOM));
  if (placed) {
    int height = lpRect->bottom - lpRect->top;
    y = (uFormat & DT_BOTTOM) ? lpRect->bottom - lineHeight : lpRect->top + (height - lineHeight) / 2;
  }
  RECT clip = t.clip;
  if (!(uFormat & DT_NOCLIP))
    clip = Intersect(clip, RECT{lpRect->left + t.ox, lpRect->top + t.oy, lpRect->right + t.ox, lpRect->bottom + t.oy});

  int lineTop = y;
  for (const Line& line : lay.lines) {
    int x = lpRect->left;
    if (uFormat & DT_CENTER)
      x = lpRect->left + (maxWidth - line.width) / 2;
    else if (uFormat & DT_RIGHT)
      x = lpRect->right - line.width;
    int sx = x + t.ox, sy = lineTop + t.oy;
    if (st.opaque && line.width > 0)
      FillRectPx(*t.s, RECT{sx, sy, sx + line.width, sy + lineHeight}, clip, st.bkPx);
    const char16_t* text = lay.text.data() + line.start;
    DrawGlyphs(*t.s, f, *st.lf, sx, sy, text, line.length, nullptr, tabWidth, clip, st.textPx);
    for (int u : lay.underlined) {
      if (u < line.start || u >= line.start + line.length) continue;
      int ux = sx + RunWidth(f, text, u - line.start, tabWidth);
      int uw = CharAdvance(f, lay.text[u], ux - sx, tabWidth);
      int uy = sy + f.ascent + f.underlinePos;
      FillRectPx(*t.s, RECT{ux, uy, ux + uw, uy + f.lineThickness}, clip, st.textPx);
    }
    lineTop += lineHeight;
  }
  return placed ? (y - lpRect->top) + lineHeight : total;
}
