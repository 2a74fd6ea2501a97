// The plotter's pen motion: PA, PR, PU, PD and PE; tested in tests/standard/plotter_test.cc.

#include "standard/plotter.h"

namespace vardek {

void Hpgl2Plotter::move_in_mode(bool absolute, const double* v, std::size_t n) {
  absolute_ = absolute;
  move_pairs(v, n, absolute_);
  if (n >= 2) carriage_ = position_;
}

void Hpgl2Plotter::move_with_pen(bool down, bool first, const double* v, std::size_t n) {
  if (first) set_pen(down);
  move_pairs(v, n, absolute_);
  if (n >= 2) carriage_ = position_;
}

Point Hpgl2Plotter::target(double x, double y, bool absolute) const {
  if (absolute) return coordinates_.to_plotter({x, y});
  if (!coordinates_.scaling()) return position_ + Point{x, y};
  // Relative in user units: from where the pen is, in user units.
  return coordinates_.to_plotter(coordinates_.to_current(position_) + Point{x, y});
}

void Hpgl2Plotter::move_pairs(const double* v, std::size_t n, bool absolute) {
  if (polygon_.collecting() || !down_ || coordinates_.scaling() || coordinates_.rotation() != 0 ||
      !line_type_.solid()) {
    for (std::size_t i = 0; i + 1 < n; i += 2) move(target(v[i], v[i + 1], absolute));
    return;
  }
  // The commonest case, a polyline drawn in plotter units on the unturned
  // paper, in batches.
  Point batch[256];
  std::size_t held = 0;
  use_line_ink(line_width_);
  Point at = position_;
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    const Point p = absolute ? Point{v[i], v[i + 1]} : at + Point{v[i], v[i + 1]};
    if (!reachable(p)) continue;  // the pen stays
    batch[held++] = p;
    at = p;
    if (held == std::size(batch)) {
      ink_.polyline(paper_, batch, held);
      paper_ = at;
      held = 0;
    }
  }
  ink_.polyline(paper_, batch, held);
  position_ = paper_ = at;
}

void Hpgl2Plotter::set_pen(bool down) {
  if (!down) ink_.lift();
  down_ = down;
}

void Hpgl2Plotter::ink_line(Point from, Point to) {
  use_line_ink(line_width_);
  line_type_.line(from, to, diagonal(), ink_);
}

bool Hpgl2Plotter::move(Point target) {
  if (!reachable(target)) return false;
  const Point paper = coordinates_.to_paper(target);
  if (polygon_.collecting()) {
    polygon_.move(paper, down_);
  } else if (down_) {
    ink_line(paper_, paper);
  } else {
    ink_.lift();
  }
  position_ = target;
  paper_ = paper;
  return true;
}

void Hpgl2Plotter::encoded_begin() { encoded_absolute_ = absolute_; }

void Hpgl2Plotter::encoded_step(const EncodedStep& step) {
  // As statement(): with the ink exhausted nothing more is carried out
  // (a dashed line walks its patterns even where it draws nothing).
  if (ink_.exhausted()) return;
  if (step.kind == EncodedStep::Kind::kSelectPen) {
    if (!polygon_.collecting()) use_pen(step.pen);
    return;
  }
  set_pen(!step.pen_up);
  move(target(step.x, step.y, step.absolute));
}

void Hpgl2Plotter::encoded_end() {
  absolute_ = encoded_absolute_;
  carriage_ = position_;
}

}  // namespace vardek
