// Coordinate systems, scaling and the window; tested in tests/standard/plotter_test.cc (CoordinateSystems).

#include "standard/coordinates.h"

#include <algorithm>
#include <cmath>

namespace vardek {

void CoordinateSystem::initialize() {
  rotation_ = 0;
  p1_ = {0, 0};
  p2_ = {kPaperWidth, kPaperHeight};
  set_defaults();
}

void CoordinateSystem::set_defaults() {
  scale_type_ = -1;
  has_window_ = false;
}

namespace {

// P2 may not share a coordinate with P1.
void keep_apart(const Point& p1, Point& p2) {
  if (p2.x == p1.x) p2.x += 1;
  if (p2.y == p1.y) p2.y += 1;
}

}  // namespace

bool CoordinateSystem::input_p1p2(const double* v, std::size_t count) {
  if (count == 0) {
    p1_ = {0, 0};
    p2_ = {frame_width(), frame_height()};
    return true;
  }
  if (count != 2 && count != 4) return false;
  const Point p1{std::round(v[0]), std::round(v[1])};
  Point p2 =
      count == 4 ? Point{std::round(v[2]), std::round(v[3])} : Point{p2_.x + p1.x - p1_.x, p2_.y + p1.y - p1_.y};
  keep_apart(p1, p2);
  p1_ = p1;
  p2_ = p2;
  return true;
}

bool CoordinateSystem::input_relative(const double* v, std::size_t count) {
  if (count == 0) return input_p1p2(v, 0);
  if (count != 2 && count != 4) return false;
  double plotter[4];
  for (std::size_t i = 0; i < count; ++i) plotter[i] = v[i] / 100 * (i % 2 == 0 ? frame_width() : frame_height());
  return input_p1p2(plotter, count);
}

bool CoordinateSystem::scale(const double* v, std::size_t count) {
  if (count == 0) {
    scale_type_ = -1;
    return true;
  }
  if (count != 4 && count != 5 && count != 7) return false;
  const int type = count >= 5 ? static_cast<int>(std::round(v[4])) : 0;
  if (type < 0 || type > 2 || (count == 7 && type == 2)) return false;
  if (type == 2 ? (v[1] == 0 || v[3] == 0) : (v[0] == v[1] || v[2] == v[3])) return false;
  scale_type_ = type;
  std::copy(v, v + 4, sc_);
  left_ = count == 7 ? std::clamp(v[5], 0.0, 100.0) : 50;
  bottom_ = count == 7 ? std::clamp(v[6], 0.0, 100.0) : 50;
  return true;
}

bool CoordinateSystem::rotate(const double* v, std::size_t count, Point& pen) {
  if (count > 1) return false;
  const double angle = count == 0 ? 0 : std::round(v[0]);
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return false;
  const Point paper = to_paper(pen);
  rotation_ = static_cast<int>(angle);
  pen = from_paper(paper);
  return true;
}

bool CoordinateSystem::input_window(const double* v, std::size_t count) {
  if (count == 0) {
    has_window_ = false;
    return true;
  }
  if (count != 4) return false;
  const Point a = to_plotter({v[0], v[1]});
  const Point b = to_plotter({v[2], v[3]});
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
  window_ = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  has_window_ = true;
  return true;
}

void CoordinateSystem::factors(double& fx, double& ox, double& fy, double& oy) const {
  const double xmin = sc_[0], ymin = sc_[2];
  if (scale_type_ == 2) {
    fx = sc_[1];
    fy = sc_[3];
    ox = p1_.x - xmin * fx;
    oy = p1_.y - ymin * fy;
    return;
  }
  const double sx = (p2_.x - p1_.x) / (sc_[1] - xmin);
  const double sy = (p2_.y - p1_.y) / (sc_[3] - ymin);
  if (scale_type_ == 0) {
    fx = sx;
    fy = sy;
    ox = p1_.x - xmin * fx;
    oy = p1_.y - ymin * fy;
    return;
  }
  // Isotropic: one scale for both axes, each keeping its sign; the user
  // rectangle sits in P1-P2 with left % of the spare width on the left and
  // bottom % of the spare height below.
  const double s = std::min(std::fabs(sx), std::fabs(sy));
  fx = std::copysign(s, sx);
  fy = std::copysign(s, sy);
  auto place = [](double p1, double p2, double min, double max, double f, double share) {
    const double length = std::fabs(max - min) * std::fabs(f);
    const double spare = std::fabs(p2 - p1) - length;
    const double base = std::min(p1, p2) + share / 100 * spare + (f < 0 ? length : 0);
    return base - min * f;
  };
  ox = place(p1_.x, p2_.x, xmin, sc_[1], fx, left_);
  oy = place(p1_.y, p2_.y, ymin, sc_[3], fy, bottom_);
}

Point CoordinateSystem::scaled(Point c) const {
  double fx, ox, fy, oy;
  factors(fx, ox, fy, oy);
  return {ox + c.x * fx, oy + c.y * fy};
}

Point CoordinateSystem::to_current(Point p) const {
  if (scale_type_ < 0) return p;
  double fx, ox, fy, oy;
  factors(fx, ox, fy, oy);
  return {(p.x - ox) / fx, (p.y - oy) / fy};
}

Point CoordinateSystem::rotated(Point p) const {
  switch (rotation_) {
    case 90:
      return {kPaperWidth - p.y, p.x};
    case 180:
      return {kPaperWidth - p.x, kPaperHeight - p.y};
    case 270:
      return {p.y, kPaperHeight - p.x};
    default:
      return p;
  }
}

Point CoordinateSystem::from_paper(Point q) const {
  switch (rotation_) {
    case 90:
      return {q.y, kPaperWidth - q.x};
    case 180:
      return {kPaperWidth - q.x, kPaperHeight - q.y};
    case 270:
      return {kPaperHeight - q.y, q.x};
    default:
      return q;
  }
}

bool CoordinateSystem::window(Rect& paper) const {
  if (!has_window_) return false;
  const Point a = to_paper(window_.low);
  const Point b = to_paper(window_.high);
  paper = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  return true;
}

}  // namespace vardek
