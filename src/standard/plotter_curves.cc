// The plotter's curves: AA, AR, AT, RT, BZ, BR, CI; tested in tests/standard/plotter_test.cc.

#include <algorithm>
#include <cmath>

#include "standard/curves.h"
#include "standard/plotter.h"

namespace vardek {

ChordRule Hpgl2Plotter::chord_rule(const double* v, std::size_t n, std::size_t index) const {
  return {n > index, n > index ? v[index] : 0, chord_tolerance_};
}

void Hpgl2Plotter::move_through(const std::vector<Point>& points) {
  for (const Point& p : points) move(coordinates_.to_plotter(p));
}

void Hpgl2Plotter::arc(const double* v, std::size_t n, bool relative) {
  if (n != 3 && n != 4) return;
  const Point here = coordinates_.to_current(position_);
  const Point centre = relative ? here + Point{v[0], v[1]} : Point{v[0], v[1]};
  curve_.clear();
  arc_points({centre, length(here - centre), angle_of(here - centre), clamped_parameter(v[2])}, chord_rule(v, n, 3),
             curve_);
  move_through(curve_);
  carriage_ = position_;
}

void Hpgl2Plotter::three_point_arc(const double* v, std::size_t n, bool relative) {
  if (n == 4 || n == 5) {
    const Point s = coordinates_.to_current(position_);
    const Point m = relative ? s + Point{v[0], v[1]} : Point{v[0], v[1]};
    const Point e = relative ? s + Point{v[2], v[3]} : Point{v[2], v[3]};
    curve_.clear();
    three_point_arc_points(s, m, e, chord_rule(v, n, 4), curve_);
    move_through(curve_);
  }
  carriage_ = position_;
}

void Hpgl2Plotter::bezier(const double* v, std::size_t n, bool relative) {
  for (std::size_t i = 0; i + 5 < n; i += 6) {
    const Point here = coordinates_.to_current(position_);
    Point c[4] = {here, {v[i], v[i + 1]}, {v[i + 2], v[i + 3]}, {v[i + 4], v[i + 5]}};
    if (relative) {
      for (int k = 1; k < 4; ++k) c[k] = here + c[k];
    }
    // Flattened in plotter units (the mapping is affine).
    Point p[4];
    for (int k = 0; k < 4; ++k) p[k] = coordinates_.to_plotter(c[k]);
    curve_.clear();
    bezier_points(p, curve_);
    for (const Point& q : curve_) move(q);
  }
  carriage_ = position_;
}

bool Hpgl2Plotter::onto_paper(std::vector<Point>& points) const {
  for (Point& p : points) {
    const Point plotter = coordinates_.to_plotter(p);
    if (!reachable(plotter)) return false;
    p = coordinates_.to_paper(plotter);
  }
  return true;
}

void Hpgl2Plotter::circle(const double* v, std::size_t n) {
  if (n != 1 && n != 2) return;
  curve_.clear();
  circle_points(coordinates_.to_current(position_), v[0], chord_rule(v, n, 1), curve_);
  if (!onto_paper(curve_)) return;
  curve_.back() = curve_.front();
  if (polygon_.collecting()) {
    polygon_.add_ring(curve_, down_);
    return;
  }
  draw_shape([&] {
    for (std::size_t i = 1; i < curve_.size(); ++i) ink_line(curve_[i - 1], curve_[i]);
  });
}

}  // namespace vardek
