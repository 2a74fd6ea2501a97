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
  const OutlineKey key{polygon_.version(), window(), strokes(), line_width_, line_tone_};
  if (last_outline_ == key) return;
  edge_polygon(false);
  last_outline_ = key;
}

void Hpgl2Plotter::fill_statement(const double* v, std::size_t n) {
  if (n == 0 || (n == 1 && (std::round(v[0]) == 0 || std::round(v[0]) == 1))) {
    fill_polygon(n == 1 && std::round(v[0]) == 1 ? FillRule::kNonZero : FillRule::kEvenOdd);
  }
}

FillInk Hpgl2Plotter::fill_ink(const HatchStyle& hatching) const {
  const double width = line_width_;
  if (pens_.white(pen_)) return {width, InkTone::erase(), false};
  // Hatching is drawn in lines of the pen, and a pattern in black lines.
  if (hatching.spacing > 0) return {width, InkTone::draw(), opaque_};
  if (fill_type_.pattern() != 0) return {width, InkTone::pattern(fill_type_.pattern()), opaque_};
  // A shade's white lets what lies under it show under TR1 and covers it
  // under TR0; a solid fill in a colour covers either way (the white dots
  // of a colour's dither are not transparent).
  const double colour = pens_.fill_share(pen_);
  const double share = fill_type_.level() * colour;
  if (share >= 1) return {width, InkTone::draw(), false};
  return {width, InkTone::shade(share), opaque_ || (colour < 1 && fill_type_.level() >= 1)};
}

void Hpgl2Plotter::fill_polygon(FillRule rule) {
  const HatchStyle hatching = fill_type_.hatching(coordinates_, diagonal());
  const FillInk ink = fill_ink(hatching);
  if (ink.tone.blank() && !ink.erase_first) return;  // no ink, and the paper shows through
  const FillKey key{polygon_.version(), rule, window(), hatching, ink.erase_first};
  const WorkedFill* fill = fills_.fill(key, polygon_, strokes(), ink);
  if (fill == nullptr) return;  // drawn already
  if (fill->outline) {
    edge_polygon(true);
    return;
  }
  // Erasing covers the last outline; ink drawn after erasing would be
  // covered by that outline drawn again.
  const bool erases = ink.erase_first || ink.tone.erases();
  if (erases || erased_) last_outline_.reset();
  if (ink.erase_first) {
    ink_.set_ink(ink.width, InkTone::erase());
    ink_.fill(fill->contours);
  }
  if (fill->hatched) {
    draw_shape([&] {
      for (std::size_t i = 0; i + 1 < fill->lines.size() && !ink_.exhausted(); i += 2) {
        ink_.lift();
        ink_line(fill->lines[i], fill->lines[i + 1]);
      }
    });
  } else if (!ink.tone.blank()) {
    ink_.set_ink(ink.width, ink.tone);
    ink_.fill(fill->contours);
  }
  erased_ = erases;
}

}  // namespace vardek
