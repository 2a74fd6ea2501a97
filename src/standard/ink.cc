// The ink: lines and fills clipped and bounded; tested through tests/standard/plotter_test.cc and fills_test.cc.

#include "standard/ink.h"

namespace vardek {

void Ink::set_window(const Rect* window) {
  if (!has_window_ && window == nullptr) return;
  has_window_ = window != nullptr;
  if (has_window_) window_ = *window;
  open_ = false;
}

void Ink::fill(const std::vector<Ring>& contours) {
  open_ = false;
  std::uint64_t points = 0;
  for (const Ring& ring : contours) {
    if (ring.size() >= 3) points += ring.size();
  }
  if (points == 0) return;
  if (points + ink_due_ > points_left_ || exhausted_) {
    exhausted_ = true;
    return;
  }
  if (ink_due_) add_ink();
  PathKind kind = PathKind::kFill;
  for (const Ring& ring : contours) {
    if (ring.size() < 3) continue;
    add(kind, ring[0]);
    for (std::size_t i = 1; i < ring.size(); ++i) add(PathKind::kEdge, ring[i]);
    kind = PathKind::kContour;
  }
}

void Ink::polyline(Point from, const Point* points, std::size_t count) {
  if (lines_left_ < count) {
    for (std::size_t i = 0; i < count; from = points[i++]) line(from, points[i]);
    return;
  }
  lines_left_ -= count;
  if (has_window_) {
    for (std::size_t i = 0; i < count; from = points[i++]) clipped_line(from, points[i]);
    return;
  }
  if (count == 0) return;
  if (points_left_ < count + 2 || exhausted_) {
    for (std::size_t i = 0; i < count; from = points[i++]) visible_line(from, points[i], false);
    return;
  }
  // The first line as line() draws it; every later one goes on from the
  // one before, and a dot where the path already is adds nothing.
  visible_line(from, points[0], false);
  std::size_t held = count_;
  for (std::size_t i = 1; i < count; ++i) {
    if (points[i] == points[i - 1]) continue;
    if (held == kBatch) {
      count_ = held;
      flush();
      held = 0;
    }
    points_[held++] = {PathKind::kLine, points[i].x, points[i].y};
    --points_left_;
  }
  count_ = held;
  last_ = points[count - 1];
}

bool Ink::visible_part(Point from, Point to, double& t0, double& t1) const {
  t0 = 0;
  t1 = 1;
  if (!has_window_) return true;
  // Liang-Barsky.
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {from.x - window_.low.x, window_.high.x - from.x, from.y - window_.low.y,
                       window_.high.y - from.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;  // parallel to this edge and outside it
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        if (t > t1) return false;
        if (t > t0) t0 = t;
      } else {
        if (t < t0) return false;
        if (t < t1) t1 = t;
      }
    }
  }
  return true;
}

void Ink::clipped_line(Point from, Point to) {
  double t0, t1;
  if (!visible_part(from, to, t0, t1)) {
    open_ = false;
    return;
  }
  const double dx = to.x - from.x, dy = to.y - from.y;
  Point a = from, b = to;
  bool cut_end = false;
  if (t0 > 0) a = {from.x + t0 * dx, from.y + t0 * dy};
  if (t1 < 1) {
    b = {from.x + t1 * dx, from.y + t1 * dy};
    cut_end = true;
  }
  visible_line(a, b, cut_end);
}

}  // namespace vardek
