#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kelvora {

Canvas::Canvas(int width, int height)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      bits_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 255) {}

bool Canvas::Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

std::size_t Canvas::Offset(int x, int y) const {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
}

Rgb Canvas::PixelAt(int x, int y) const {
  if (!Contains(x, y)) return kWhite;
  const std::size_t at = Offset(x, y);
  return {bits_[at], bits_[at + 1], bits_[at + 2]};
}

void Canvas::Plot(int x, int y, Rgb color) {
  if (!Contains(x, y)) return;
  const std::size_t at = Offset(x, y);
  bits_[at] = color.r;
  bits_[at + 1] = color.g;
  bits_[at + 2] = color.b;
}

void Canvas::PenDot(int x, int y) {
  // A wide pen is centred on the path with the extra pixel to the upper left,
  // so a width-2 line covers the path's row or column and the one before it.
  const int from = -(penWidth_ / 2);
  for (int dy = from; dy < from + penWidth_; ++dy) {
    for (int dx = from; dx < from + penWidth_; ++dx) Plot(x + dx, y + dy, penColor_);
  }
}

void Canvas::LineTo(int x, int y) {
  // Bresenham from the current point; the end point itself stays unpainted so
  // that joined segments never paint their shared point twice.
  int cx = penPos_.x;
  int cy = penPos_.y;
  penPos_ = {x, y};
  if (!ClipFar(cx, cy, x, y)) return;
  const int dx = std::abs(x - cx);
  const int dy = -std::abs(y - cy);
  const int sx = cx < x ? 1 : -1;
  const int sy = cy < y ? 1 : -1;
  int err = dx + dy;
  while (cx != x || cy != y) {
    PenDot(cx, cy);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      err += dx;
      cy += sy;
    }
  }
}

bool Canvas::ClipFar(int& x0, int& y0, int& x1, int& y1) const {
  // Segments that stay near the raster are walked as they are, pixel for
  // pixel. Only an end far outside (a node thrown off by a huge shape value)
  // is pulled in along the segment to a margin around the raster, so that the
  // walk stays short; its pixels beyond the edge are clipped anyway.
  constexpr int kNear = 4096;
  const auto far = [](int v) { return v < -kNear || v > kNear; };
  if (!far(x0) && !far(y0) && !far(x1) && !far(y1)) return true;
  const ext margin = 2 * penWidth_ + 2;
  const ext lo[2] = {-margin, -margin};
  const ext hi[2] = {width_ + margin, height_ + margin};
  const ext p0[2] = {static_cast<ext>(x0), static_cast<ext>(y0)};
  const ext d[2] = {static_cast<ext>(x1) - x0, static_cast<ext>(y1) - y0};
  ext t0 = 0;
  ext t1 = 1;
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (p0[axis] < lo[axis] || p0[axis] > hi[axis]) return false;
      continue;
    }
    ext ta = (lo[axis] - p0[axis]) / d[axis];
    ext tb = (hi[axis] - p0[axis]) / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return false;
  const int nx0 = RoundPixel(p0[0] + t0 * d[0]);
  const int ny0 = RoundPixel(p0[1] + t0 * d[1]);
  const int nx1 = RoundPixel(p0[0] + t1 * d[0]);
  const int ny1 = RoundPixel(p0[1] + t1 * d[1]);
  x0 = nx0;
  y0 = ny0;
  x1 = nx1;
  y1 = ny1;
  return true;
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
      const bool edge =
          x < left + penWidth_ || x >= right - penWidth_ || y < top + penWidth_ || y >= bottom - penWidth_;
      Plot(x, y, edge ? penColor_ : brushColor_);
    }
  }
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  // A pixel belongs to the ellipse when its centre lies inside the ellipse
  // inscribed in the box; it is outline when one of its four neighbours does
  // not. The box's first and last columns and rows are always reached.
  const ext cx = (static_cast<ext>(left) + right) / 2;
  const ext cy = (static_cast<ext>(top) + bottom) / 2;
  const ext rx = (static_cast<ext>(right) - left) / 2;
  const ext ry = (static_cast<ext>(bottom) - top) / 2;
  const auto inside = [&](int x, int y) {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    const ext u = (x + 0.5L - cx) / rx;
    const ext v = (y + 0.5L - cy) / ry;
    return u * u + v * v <= 1.0L;
  };
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      Plot(x, y, edge ? penColor_ : brushColor_);
    }
  }
}

int RoundPixel(ext value) {
  // Far beyond any raster a position only has to stay far away; holding it
  // there keeps the conversion to int defined.
  constexpr ext kFar = 1 << 30;
  if (!(value > -kFar)) return -(1 << 30);
  if (value > kFar) return 1 << 30;
  // nearbyintl follows the rounding mode, which the program never changes from
  // round to nearest even.
  return static_cast<int>(std::nearbyintl(value));
}

int NodeRow(int story, int storyCount) {
  const ext height = static_cast<ext>(260 * story) / static_cast<ext>(storyCount);
  return RoundPixel(280.0L - height);
}

int NodeColumn(int amplitude, double shape) {
  return RoundPixel(90.0L - static_cast<ext>(amplitude) * static_cast<ext>(shape));
}

}  // namespace kelvora
