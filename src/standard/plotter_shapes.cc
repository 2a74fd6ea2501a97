// The plotter's rectangles and wedges (EA ER RA RR EW WG); tested in tests/standard/plotter_test.cc.

#include <algorithm>
#include <cmath>

#include "standard/curves.h"
#include "standard/plotter.h"

namespace vardek {

// Swaps the buffer for the ring in curve_ and then fills it even-odd, or draws its edges. replace
// marks every edge pen-down, so edge_polygon(false) draws all of them.
void Hpgl2Plotter::draw_replaced_polygon(bool fill) {
  polygon_.replace(curve_);
  if (fill) {
    fill_polygon(FillRule::kEvenOdd);
  } else {
    edge_polygon(false);
  }
}

void Hpgl2Plotter::rectangle(const double* v, std::size_t n, bool relative, bool fill) {
  // Only exactly two parameters, the opposite corner, are taken.
  if (n != 2) return;
  const Point a = coordinates_.to_current(position_);
  const Point b = relative ? a + Point{v[0], v[1]} : Point{v[0], v[1]};
  // A closed ring of five points. Example: the pen at (0,0) with relative (10,5) gives (0,0),
  // (10,0), (10,5), (0,5), (0,0).
  curve_.assign({a, {b.x, a.y}, b, {a.x, b.y}, a});
  if (!onto_paper(curve_)) return;
  draw_replaced_polygon(fill);
}

void Hpgl2Plotter::wedge(const double* v, std::size_t n, bool fill) {
  if (n != 3 && n != 4) return;
  curve_.clear();
  // The start angle is wrapped by fmod, so 450 becomes 90, and the sweep is clamped to ±360.
  const bool whole =
      wedge_points(coordinates_.to_current(position_), v[0], std::fmod(clamped_parameter(v[1]), 360.0),
                   std::clamp(clamped_parameter(v[2]), -360.0, 360.0), chord_rule(v, n, 3), curve_);
  if (!onto_paper(curve_)) return;
  // Setting the last point equal to the first closes the ring exactly, with no rounding gap.
  if (whole) curve_.back() = curve_.front();  // a 360 degree wedge is its circle
  draw_replaced_polygon(fill);
}

}  // namespace vardek
