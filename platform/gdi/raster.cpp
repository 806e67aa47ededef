#include "gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace dev::gdi {

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

inline uint32_t* Row(Surface& s, int y) { return s.pixels.data() + static_cast<size_t>(y) * s.width; }

// A shape given by an inside test over pixel centres, filled and outlined.
template <class Inside>
void ShapePx(Surface& s, RECT box, const RECT& clip, const uint32_t* fill, const uint32_t* outline, Inside inside) {
  RECT vis = Intersect(Intersect(box, clip), SurfaceBounds(s));
  if (IsEmpty(vis)) return;
  for (int y = vis.top; y < vis.bottom; ++y) {
    uint32_t* row = Row(s, y);
    for (int x = vis.left; x < vis.right; ++x) {
      if (!inside(x, y)) continue;
      // The neighbours matter only for an outline.
      if (outline && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
        row[x] = *outline;
      else if (fill)
        row[x] = *fill;
    }
  }
}

// The dash pattern of PS_DASH: six pixels drawn, two left out.
constexpr int kDashOn = 6;
constexpr int kDashPeriod = 8;

}  // namespace

uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
  uint32_t r;
  switch (rop2) {
    case 1: r = 0; break;
    case 2: r = ~(d | p); break;
    case 3: r = d & ~p; break;
    case 4: r = ~p; break;
    case 5: r = p & ~d; break;
    case 6: r = ~d; break;
    case 7: r = d ^ p; break;
    case 8: r = ~(d & p); break;
    case 9: r = d & p; break;
    case 10: r = ~(d ^ p); break;
    case 11: r = d; break;
    case 12: r = d | ~p; break;
    case 14: r = p | ~d; break;
    case 15: r = d | p; break;
    case 16: r = kRgbMask; break;
    default: r = p; break;  // R2_COPYPEN
  }
  return r & kRgbMask;
}

void FillRectPx(Surface& s, RECT r, const RECT& clip, uint32_t px) {
  RECT vis = Intersect(Intersect(r, clip), SurfaceBounds(s));
  if (IsEmpty(vis)) return;
  size_t width = static_cast<size_t>(vis.right - vis.left);
  uint32_t* p = Row(s, vis.top) + vis.left;
  // Columns one pixel wide (the sides of edges and frames) are most of the
  // calls: a store a row.
  if (width == 1) {
    for (int y = vis.top; y < vis.bottom; ++y, p += s.width) *p = px;
    return;
  }
  for (int y = vis.top; y < vis.bottom; ++y, p += s.width) std::fill_n(p, width, px);
}

void Rop2RectPx(Surface& s, RECT r, const RECT& clip, uint32_t px, int rop2) {
  if (rop2 == 13) return FillRectPx(s, r, clip, px);
  RECT vis = Intersect(Intersect(r, clip), SurfaceBounds(s));
  if (IsEmpty(vis)) return;
  for (int y = vis.top; y < vis.bottom; ++y) {
    uint32_t* row = Row(s, y);
    for (int x = vis.left; x < vis.right; ++x) row[x] = ApplyRop2(rop2, px, row[x]);
  }
}

void PlotPx(Surface& s, int x, int y, const RECT& clip, uint32_t px, int rop2) {
  if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  uint32_t& d = Row(s, y)[x];
  d = ApplyRop2(rop2, px, d);
}

uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t code = (rop >> 16) & 0xFF;
  switch (code) {
    case 0xCC: return s & kRgbMask;
    case 0xF0: return p & kRgbMask;
    case 0x00: return 0;
    case 0xFF: return kRgbMask;
    case 0x55: return ~d & kRgbMask;
    case 0x5A: return (p ^ d) & kRgbMask;
    case 0x66: return (s ^ d) & kRgbMask;
    case 0x88: return s & d & kRgbMask;
    case 0xEE: return (s | d) & kRgbMask;
    default: break;
  }
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  return r & kRgbMask;
}

void PatRectPx(Surface& s, RECT r, const RECT& clip, uint32_t pat, uint32_t rop) {
  uint32_t code = (rop >> 16) & 0xFF;
  if (code == 0xF0) return FillRectPx(s, r, clip, pat);
  RECT vis = Intersect(Intersect(r, clip), SurfaceBounds(s));
  if (IsEmpty(vis)) return;
  for (int y = vis.top; y < vis.bottom; ++y) {
    uint32_t* row = Row(s, y);
    for (int x = vis.left; x < vis.right; ++x) row[x] = ApplyRop3(rop, pat, 0, row[x]);
  }
}

void LinePx(Surface& s, int x0, int y0, int x1, int y1, const RECT& clip, const LinePen& pen, int* dashPhase) {
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  bool xMajor = dx >= dy;
  int steps = xMajor ? dx : dy;
  int width = std::max(1, pen.width);
  int before = width / 2;
  RECT vis = Intersect(clip, SurfaceBounds(s));
  if (IsEmpty(vis) || steps == 0) return;
  int phase = dashPhase ? *dashPhase : 0;

  // Axis-aligned lines in copy mode are spans: the common case (grid lines,
  // frames) goes straight to FillRectPx.
  if ((dx == 0 || dy == 0) && !pen.dashed) {
    RECT r;
    if (dy == 0) {
      int a = sx > 0 ? x0 : x1 + 1, b = sx > 0 ? x1 : x0 + 1;
      r = RECT{a, y0 - before, b, y0 - before + width};
    } else {
      int a = sy > 0 ? y0 : y1 + 1, b = sy > 0 ? y1 : y0 + 1;
      r = RECT{x0 - before, a, x0 - before + width, b};
    }
    Rop2RectPx(s, r, vis, pen.px, pen.rop2);
    if (dashPhase) *dashPhase = phase + steps;
    return;
  }

  // A line whose box (widened by the pen) misses the clip draws nothing.
  RECT box{std::min(x0, x1) - width, std::min(y0, y1) - width, std::max(x0, x1) + width + 1,
           std::max(y0, y1) + width + 1};
  if (IsEmpty(Intersect(box, vis))) {
    if (dashPhase) *dashPhase = phase + steps;
    return;
  }
  int x = x0, y = y0;
  int64_t err = xMajor ? 2 * int64_t{dy} - dx : 2 * int64_t{dx} - dy;
  for (int i = 0; i < steps; ++i, ++phase) {
    if (!pen.dashed || (phase % kDashPeriod) < kDashOn) {
      for (int k = 0; k < width; ++k) {
        int px = xMajor ? x : x - before + k;
        int py = xMajor ? y - before + k : y;
        PlotPx(s, px, py, vis, pen.px, pen.rop2);
      }
    }
    if (xMajor) {
      x += sx;
      if (err > 0) {
        y += sy;
        err -= 2 * int64_t{dx};
      }
      err += 2 * int64_t{dy};
    } else {
      y += sy;
      if (err > 0) {
        x += sx;
        err -= 2 * int64_t{dy};
      }
      err += 2 * int64_t{dx};
    }
  }
  if (dashPhase) *dashPhase = phase;
}

void FillPolygonPx(Surface& s, const POINT* pts, int n, const RECT& clip, uint32_t px) {
  if (n < 3) return;
  RECT vis = Intersect(clip, SurfaceBounds(s));
  if (IsEmpty(vis)) return;
  LONG minY = pts[0].y, maxY = pts[0].y;
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, pts[i].y);
    maxY = std::max(maxY, pts[i].y);
  }
  int y0 = std::max<int>(minY, vis.top), y1 = std::min<int>(maxY, vis.bottom);
  static auto& xs = *new std::vector<double>;  // kept between calls, never destroyed
  for (int y = y0; y < y1; ++y) {
    double cy = y + 0.5;
    xs.clear();
    for (int i = 0; i < n; ++i) {
      const POINT& a = pts[i];
      const POINT& b = pts[(i + 1) % n];
      if (a.y == b.y) continue;
      double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      if (cy < lo || cy >= hi) continue;
      xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    uint32_t* row = Row(s, y);
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      int xa = static_cast<int>(std::ceil(xs[k] - 0.5)), xb = static_cast<int>(std::ceil(xs[k + 1] - 0.5));
      xa = std::max<int>(xa, vis.left);
      xb = std::min<int>(xb, vis.right);
      for (int x = xa; x < xb; ++x) row[x] = px;
    }
  }
}

void EllipsePx(Surface& s, RECT r, const RECT& clip, const uint32_t* fill, const uint32_t* outline) {
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  ShapePx(s, r, clip, fill, outline, [&](int x, int y) {
    double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  });
}

void RoundRectPx(Surface& s, RECT r, int w, int h, const RECT& clip, const uint32_t* fill, const uint32_t* outline) {
  double rx = std::min(w, static_cast<int>(r.right - r.left)) / 2.0;
  double ry = std::min(h, static_cast<int>(r.bottom - r.top)) / 2.0;
  ShapePx(s, r, clip, fill, outline, [&](int x, int y) {
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
    if (rx <= 0 || ry <= 0) return true;
    double px = x + 0.5, py = y + 0.5;
    double ccx = px < r.left + rx ? r.left + rx : (px > r.right - rx ? r.right - rx : px);
    double ccy = py < r.top + ry ? r.top + ry : (py > r.bottom - ry ? r.bottom - ry : py);
    double u = (px - ccx) / rx, v = (py - ccy) / ry;
    return u * u + v * v <= 1.0;
  });
}

namespace {

// Steps GradientChannel(c0, c1, i, n) for i = 0, 1, 2, ... without a division
// per step: |c1 - c0| * i / n is carried as a quotient and a remainder.
class ChannelStepper {
 public:
  ChannelStepper(uint16_t c0, uint16_t c1, int n)
      : c0_(c0), negative_(c1 < c0), n_(n > 0 ? n : 1) {
    int64_t d = negative_ ? int64_t{c0} - c1 : int64_t{c1} - c0;
    if (n <= 0) d = 0;
    whole_ = d / n_;
    part_ = d % n_;
  }
  uint16_t value() const { return static_cast<uint16_t>(negative_ ? c0_ - q_ : c0_ + q_); }
  void Next() {
    q_ += whole_;
    r_ += part_;
    if (r_ >= n_) {
      r_ -= n_;
      ++q_;
    }
  }
  void Skip(int steps) {
    for (int i = 0; i < steps; ++i) Next();
  }

 private:
  int64_t c0_;
  bool negative_;
  int64_t n_;
  int64_t whole_ = 0, part_ = 0, q_ = 0, r_ = 0;
};

struct PixelStepper {
  ChannelStepper r, g, b;
  PixelStepper(Color16 a, Color16 c, int n) : r(a.r, c.r, n), g(a.g, c.g, n), b(a.b, c.b, n) {}
  uint32_t value() const {
    return (static_cast<uint32_t>(r.value() >> 8) << 16) | (static_cast<uint32_t>(g.value() >> 8) << 8) |
           static_cast<uint32_t>(b.value() >> 8);
  }
  void Next() {
    r.Next();
    g.Next();
    b.Next();
  }
  void Skip(int steps) {
    r.Skip(steps);
    g.Skip(steps);
    b.Skip(steps);
  }
};

}  // namespace

void GradientRectPx(Surface& s, RECT r, const RECT& clip, Color16 a, Color16 b, bool vertical) {
  RECT vis = Intersect(Intersect(r, clip), SurfaceBounds(s));
  if (IsEmpty(vis)) return;
  if (vertical) {
    PixelStepper step(a, b, r.bottom - r.top);
    step.Skip(vis.top - r.top);
    for (int y = vis.top; y < vis.bottom; ++y, step.Next())
      std::fill(Row(s, y) + vis.left, Row(s, y) + vis.right, step.value());
    return;
  }
  // A list's rows repeat the same gradient: the last row of colours made is
  // kept and copied while the colours, the width and the visible part match.
  struct Kept {
    Color16 a{}, b{};
    int width = -1, skip = 0;
    std::vector<uint32_t> pixels;
  };
  static Kept* kept = new Kept;
  int width = r.right - r.left, skip = vis.left - r.left, count = vis.right - vis.left;
  if (kept->width != width || kept->skip != skip || static_cast<int>(kept->pixels.size()) != count ||
      std::memcmp(&kept->a, &a, sizeof a) != 0 || std::memcmp(&kept->b, &b, sizeof b) != 0) {
    PixelStepper step(a, b, width);
    step.Skip(skip);
    kept->pixels.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i, step.Next()) kept->pixels[static_cast<size_t>(i)] = step.value();
    kept->a = a;
    kept->b = b;
    kept->width = width;
    kept->skip = skip;
  }
  for (int y = vis.top; y < vis.bottom; ++y) std::copy(kept->pixels.begin(), kept->pixels.end(), Row(s, y) + vis.left);
}

void GradientTrianglePx(Surface& s, const POINT p[3], const Color16 c[3], const RECT& clip) {
  RECT box{std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
           std::max({p[0].x, p[1].x, p[2].x}), std::max({p[0].y, p[1].y, p[2].y})};
  RECT vis = Intersect(Intersect(box, clip), SurfaceBounds(s));
  double det = static_cast<double>(p[1].y - p[2].y) * (p[0].x - p[2].x) +
               static_cast<double>(p[2].x - p[1].x) * (p[0].y - p[2].y);
  if (IsEmpty(vis) || det == 0) return;
  for (int y = vis.top; y < vis.bottom; ++y) {
    uint32_t* row = Row(s, y);
    for (int x = vis.left; x < vis.right; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double w0 = ((p[1].y - p[2].y) * (px - p[2].x) + (p[2].x - p[1].x) * (py - p[2].y)) / det;
      double w1 = ((p[2].y - p[0].y) * (px - p[2].x) + (p[0].x - p[2].x) * (py - p[2].y)) / det;
      double w2 = 1.0 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      auto mix = [&](uint16_t Color16::*ch) {
        double v = w0 * (c[0].*ch) + w1 * (c[1].*ch) + w2 * (c[2].*ch);
        return static_cast<uint32_t>(std::clamp(v, 0.0, 65535.0)) >> 8;
      };
      row[x] = (mix(&Color16::r) << 16) | (mix(&Color16::g) << 8) | mix(&Color16::b);
    }
  }
}

void BlendCoveragePx(Surface& s, int x, int y, const uint8_t* cov, int w, int h, const RECT& clip, uint32_t px) {
  RECT vis = Intersect(Intersect(RECT{x, y, x + w, y + h}, clip), SurfaceBounds(s));
  if (IsEmpty(vis)) return;
  uint32_t pr = (px >> 16) & 0xFF, pg = (px >> 8) & 0xFF, pb = px & 0xFF;
  for (int yy = vis.top; yy < vis.bottom; ++yy) {
    const uint8_t* c = cov + static_cast<size_t>(yy - y) * w - x;
    uint32_t* row = Row(s, yy);
    for (int xx = vis.left; xx < vis.right; ++xx) {
      uint32_t a = c[xx];
      if (a == 0) continue;
      if (a == 255) {
        row[xx] = px;
        continue;
      }
      uint32_t d = row[xx];
      uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
      dr = (pr * a + dr * (255 - a) + 127) / 255;
      dg = (pg * a + dg * (255 - a) + 127) / 255;
      db = (pb * a + db * (255 - a) + 127) / 255;
      row[xx] = (dr << 16) | (dg << 8) | db;
    }
  }
}

}  // namespace dev::gdi
