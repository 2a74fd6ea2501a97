// The ground of strokes and areas on the outline's grid, and the ink's
// extent; tested in tests/outline/outline_test.cc.

#include "outline/ink_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "outline/outline.h"

namespace vardek {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

double arc_tolerance_mm(double radius_mm, Arcs arcs) {
  const double fine = std::clamp(radius_mm / 50, 0.0005, 0.005);
  return arcs == Arcs::kFine ? fine : std::max(fine, kCoarseArcMm);
}

bool ink_extent(const GlyphInk& ink, Rect& box) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  box = {{kInf, kInf}, {-kInf, -kInf}};
  auto add = [&](std::uint32_t begin, std::uint32_t end, double reach) {
    for (std::uint32_t i = begin; i < end; ++i) {
      const Point p = ink.points[i];
      box.low = {std::min(box.low.x, p.x - reach), std::min(box.low.y, p.y - reach)};
      box.high = {std::max(box.high.x, p.x + reach), std::max(box.high.y, p.y + reach)};
    }
  };
  for (const GlyphInk::Item& item : ink.items) {
    if (item.area) {
      for (std::uint32_t c = item.begin; c < item.end; ++c) add(ink.contours[c].first, ink.contours[c].second, 0);
    } else {
      add(item.begin, item.end, item.pen_mm / 2 + kStrokeGrowMm);
    }
  }
  return box.low.x <= box.high.x && box.low.y <= box.high.y;
}

void GridBox::add(const GridBox& o) {
  if (o.empty()) return;
  if (empty()) {
    *this = o;
    return;
  }
  left = std::min(left, o.left);
  bottom = std::min(bottom, o.bottom);
  right = std::max(right, o.right);
  top = std::max(top, o.top);
}

GridBox box_of(const Paths& paths) {
  GridBox box;
  for (const Path& path : paths) {
    for (const IntPoint& p : path) box.add({p.X, p.Y, p.X, p.Y});
  }
  return box;
}

InkGrid::InkGrid(double per_mm, Arcs arcs)
    : per_mm_(per_mm), grow_(std::max(kStrokeGrowMm * per_mm, 1.0)), arcs_(arcs) {}

IntPoint InkGrid::to_grid(Point p) const {
  return IntPoint(static_cast<cInt>(std::llround(p.x * per_mm_)), static_cast<cInt>(std::llround(p.y * per_mm_)));
}

cInt InkGrid::reach(const GlyphInk::Item& item) const {
  if (item.area) return 0;
  // A step more than the offset, for its rounding.
  return static_cast<cInt>(std::ceil(item.pen_mm / 2 * per_mm_ + grow_)) + 1;
}

GridBox InkGrid::box(const GlyphInk& ink, const GlyphInk::Item& item) const {
  GridBox box;
  const cInt r = reach(item);
  auto add = [&](std::uint32_t begin, std::uint32_t end) {
    for (std::uint32_t i = begin; i < end; ++i) {
      const IntPoint p = to_grid(ink.points[i]);
      box.add({p.X - r, p.Y - r, p.X + r, p.Y + r});
    }
  };
  if (item.area) {
    for (std::uint32_t c = item.begin; c < item.end; ++c) add(ink.contours[c].first, ink.contours[c].second);
  } else {
    add(item.begin, item.end);
  }
  return box;
}

Paths InkGrid::shape(const GlyphInk& ink, const GlyphInk::Item& item) const {
  Paths out;
  if (item.area) {
    ClipperLib::Clipper clipper;
    for (std::uint32_t c = item.begin; c < item.end; ++c) {
      Path path;
      path.reserve(ink.contours[c].second - ink.contours[c].first);
      for (std::uint32_t i = ink.contours[c].first; i < ink.contours[c].second; ++i) {
        path.push_back(to_grid(ink.points[i]));
      }
      clipper.AddPath(path, ClipperLib::ptSubject, true);
    }
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftPositive, ClipperLib::pftPositive);
    return out;
  }
  Path path;
  path.reserve(item.end - item.begin);
  for (std::uint32_t i = item.begin; i < item.end; ++i) path.push_back(to_grid(ink.points[i]));
  const double radius = item.pen_mm / 2 * per_mm_;
  ClipperLib::ClipperOffset offset;
  // (Clipper itself keeps the tolerance to a quarter of the radius.)
  offset.ArcTolerance = std::max(arc_tolerance_mm(item.pen_mm / 2, arcs_) * per_mm_, kSubunits / 2.0);
  offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
  offset.Execute(out, radius + grow_);
  return out;
}

}  // namespace vardek
