// The plotter's labels (LB) and CP; tested in tests/standard/labels_test.cc.

#include "standard/plotter.h"

namespace vardek {

void Hpgl2Plotter::label_begin() {
  in_label_ = !polygon_.collecting();
  if (in_label_) label_.begin(position_, carriage_, labels_, coordinates_, fonts_);
}

void Hpgl2Plotter::label(std::string_view text, bool ends) {
  if (!in_label_ || ink_.exhausted()) return;
  // Characters are drawn with the pen down, solid, whatever the line type,
  // in the thinnest line (their stroke comes from the font, not from the
  // pen's width); the pen is as it was afterwards. Each font is read when
  // a character first needs it.
  use_line_ink(0);
  const LabelWriter::Stroke draw = [this](const std::vector<Point>& stroke) {
    ink_.lift();
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      const Point a = stroke[i - 1], b = stroke[i];
      if (reachable(a) && reachable(b)) ink_.line(coordinates_.to_paper(a), coordinates_.to_paper(b));
    }
    ink_.lift();
  };
  label_.text(text, fonts_, draw);
  if (!ends) return;
  Point pen = position_;
  label_.end(draw, pen, carriage_);
  in_label_ = false;
  if (reachable(pen)) {
    position_ = pen;
    paper_ = coordinates_.to_paper(position_);
  }
  ink_.lift();
}

void Hpgl2Plotter::character_plot(const double* v, std::size_t n) {
  if (n != 0 && n != 2) return;
  const Point along = labels_.along(coordinates_);
  const Point up{-along.y, along.x};
  // A space: a cell, or in a proportional font the room of its space.
  const bool alternate = labels_.alternate();
  const double cell = labels_.space_step(coordinates_, alternate, fonts_);
  const double line = labels_.line_spacing(coordinates_, alternate);
  Point target;
  if (n == 0) {
    // A carriage return and a line feed.
    target = position_ + dot(carriage_ - position_, along) * along - line * up;
    carriage_ = carriage_ - line * up;
  } else {
    const double spaces = clamped_parameter(v[0]), lines = clamped_parameter(v[1]);
    target = position_ + spaces * cell * along + lines * line * up;
    carriage_ = carriage_ + lines * line * up;
  }
  // A move with the pen up, which is as it was afterwards.
  if (!reachable(target)) return;
  ink_.lift();
  position_ = target;
  paper_ = coordinates_.to_paper(position_);
}

}  // namespace vardek
