// The plotter's PM, EP and FP: outlines and fills; tested in tests/standard/plotter_test.cc and fills_test.cc.

#include <cmath>

#include "standard/plotter.h"

namespace vardek {

void Hpgl2Plotter::polygon_mode(const double* v, std::size_t n) {
  if (n > 1) return;
  switch (n == 0 ? 0 : static_cast<int>(std::round(v[0]))) {
    case 0:
      polygon_.begin(coordinates_.to_paper(position_));
      return;
    case 1:
      polygon_.next_subpolygon(down_);
      return;
    case 2:
      polygon_.end(down_);
      return;
    default:
      return;
  }
}

void Hpgl2Plotter::edge_polygon(bool all_edges) {
  const std::vector<PolygonPoint>& points = polygon_.points();
  draw_shape([&] {
    std::size_t start = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const PolygonPoint& p = points[i];
      if (p.starts) {
        if (all_edges && i > start + 1 && points[i - 1].point != points[start].point) {
          ink_line(points[i - 1].point, points[start].point);
        }
        start = i;
        ink_.lift();
        continue;
      }
      if (all_edges || p.down) {
        ink_line(points[i - 1].point, p.point);
      } else {
        ink_.lift();
      }
    }
    if (all_edges && points.size() > start + 1 && points.back().point != points[start].point) {
      ink_line(points.back().point, points[start].point);
    }
  });
}

void Hpgl2Plotter::outline_polygon() {
  if (pen_ <= 0) return;  // no ink, and nothing else changes
  const OutlineKey key{polygon_.version(), window(), strokes()};
  if (last_outline_ == key) return;
  edge_polygon(false);
  last_outline_ = key;
}

void Hpgl2Plotter::fill_statement(const double* v, std::size_t n) {
  if (n == 0 || (n == 1 && (std::round(v[0]) == 0 || std::round(v[0]) == 1))) {
    fill_polygon(n == 1 && std::round(v[0]) == 1 ? FillRule::kNonZero : FillRule::kEvenOdd);
  }
}

void Hpgl2Plotter::fill_polygon(FillRule rule) {
  if (pen_ <= 0 || fill_type_.empty()) return;
  const FillKey key{polygon_.version(), rule, window(), fill_type_.hatching(coordinates_, diagonal())};
  const WorkedFill* fill = fills_.fill(key, polygon_, strokes());
  if (fill == nullptr) return;  // drawn already
  if (fill->outline) {
    edge_polygon(true);
  } else if (!fill->lines.empty()) {
    draw_shape([&] {
      for (std::size_t i = 0; i + 1 < fill->lines.size() && !ink_.exhausted(); i += 2) {
        ink_.lift();
        ink_line(fill->lines[i], fill->lines[i + 1]);
      }
    });
  } else {
    ink_.fill(fill->contours);
  }
}

}  // namespace vardek
