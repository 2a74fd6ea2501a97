// The statements that shape labels, and their layout; tested in tests/standard/labels_test.cc.

#include "standard/labels.h"

#include <algorithm>
#include <cmath>

#include "standard/handler.h"

namespace vardek {

namespace {

constexpr double kPlotterUnitsPerCm = 400;
constexpr double kPlotterUnitsPerInch = 1016;
constexpr double kPlotterUnitsPerPoint = kPlotterUnitsPerInch / 72;

bool valid_origin(int n) { return (n >= 1 && n <= 9) || (n >= 11 && n <= 19) || n == 21; }

}  // namespace

void LabelSettings::reset() {
  size_ = Size::kFont;
  width_ = height_ = 0;
  standard_ = alternate_font_ = Font();
  alternate_ = false;
  relative_direction_ = false;
  direction_ = {1, 0};
  slant_ = 0;
  extra_width_ = extra_height_ = 0;
  origin_ = 1;
}

bool LabelSettings::size(const double* v, std::size_t n) {
  if (n == 0) {
    size_ = Size::kFont;
    return true;
  }
  if (n != 2) return false;
  size_ = Size::kAbsolute;
  width_ = v[0];
  height_ = v[1];
  return true;
}

bool LabelSettings::relative_size(const double* v, std::size_t n) {
  if (n != 0 && n != 2) return false;
  size_ = Size::kRelative;
  width_ = n == 0 ? 0.75 : v[0];
  height_ = n == 0 ? 1.5 : v[1];
  return true;
}

bool LabelSettings::font(bool alternate, const double* v, std::size_t n) {
  Font& f = alternate ? alternate_font_ : standard_;
  if (n == 0) {
    f = Font();
    return true;
  }
  if (n % 2 != 0) return false;
  Font changed = f;
  for (std::size_t i = 0; i < n; i += 2) {
    const double kind = std::round(v[i]), value = v[i + 1];
    if (kind == 2) {
      if (value != 0 && value != 1) return false;
      changed.proportional = value == 1;
    } else if (kind == 3) {
      if (!(value > 0)) return false;
      changed.pitch = value;
    } else if (kind == 4) {
      if (!(value > 0)) return false;
      changed.points = value;
    } else if (kind == 1) {
      changed.request.symbol_set = value;
    } else if (kind == 5) {
      changed.request.posture = value;
    } else if (kind == 6) {
      changed.request.weight = value;
    } else if (kind == 7) {
      changed.request.typeface = value;
    } else {
      return false;
    }
  }
  f = changed;
  return true;
}

bool LabelSettings::character_set(bool alternate, const double* v, std::size_t n) {
  if (n > 1) return false;
  double number;
  if (!character_set_number(n == 0 ? 0 : v[0], number)) return false;
  (alternate ? alternate_font_ : standard_).request.symbol_set = number;
  return true;
}

bool LabelSettings::direction(bool relative, const double* v, std::size_t n) {
  if (n != 0 && n != 2) return false;
  if (n == 2 && v[0] == 0 && v[1] == 0) return false;
  relative_direction_ = relative;
  direction_ = n == 0 ? Point{1, 0} : Point{v[0], v[1]};
  return true;
}

bool LabelSettings::slant(const double* v, std::size_t n) {
  if (n > 1) return false;
  slant_ = n == 0 ? 0 : clamped_parameter(v[0]);
  return true;
}

bool LabelSettings::extra_space(const double* v, std::size_t n) {
  if (n > 2) return false;
  extra_width_ = n >= 1 ? clamped_parameter(v[0]) : 0;
  extra_height_ = n >= 2 ? clamped_parameter(v[1]) : 0;
  return true;
}

bool LabelSettings::origin(const double* v, std::size_t n) {
  if (n > 1) return false;
  const double o = n == 0 ? 1 : std::round(v[0]);
  if (!valid_origin(static_cast<int>(std::clamp(o, -1.0, 100.0)))) return false;
  origin_ = static_cast<int>(o);
  return true;
}

Point LabelSettings::character(const CoordinateSystem& c, bool alternate) const {
  switch (size_) {
    case Size::kAbsolute:
      return {width_ * kPlotterUnitsPerCm, height_ * kPlotterUnitsPerCm};
    case Size::kRelative:
      return {width_ / 100 * std::fabs(c.p2().x - c.p1().x), height_ / 100 * std::fabs(c.p2().y - c.p1().y)};
    case Size::kFont:
      break;
  }
  const Font& f = alternate ? alternate_font_ : standard_;
  if (f.proportional) {
    const double h = 2.0 / 3 * f.points * kPlotterUnitsPerPoint;
    return {0.696 * h, h};
  }
  // A fixed-spaced font takes its size from the pitch; the stick font keeps
  // its shape, so its point size is 11.5 at 9 characters per inch.
  const double points = 11.5 * 9 / f.pitch;
  return {2.0 / 3 * kPlotterUnitsPerInch / f.pitch, 2.0 / 3 * points * kPlotterUnitsPerPoint};
}

Point LabelSettings::along(const CoordinateSystem& c) const {
  Point d = direction_;
  if (relative_direction_) {
    d = {d.x / 100 * (c.p2().x - c.p1().x), d.y / 100 * (c.p2().y - c.p1().y)};
  }
  const double size = length(d);
  if (!(size > 0) || !std::isfinite(size)) return {1, 0};
  return d / size;
}

double LabelSettings::advance(const CoordinateSystem& c, bool alternate) const {
  return 1.5 * std::fabs(character(c, alternate).x) * (1 + extra_width_);
}

double LabelSettings::step(const CoordinateSystem& c, bool alternate, double units, double space_units) const {
  if (!proportional(alternate)) return advance(c, alternate);
  return (units + extra_width_ * space_units) * std::fabs(character(c, alternate).x) / 16;
}

double LabelSettings::space_step(const CoordinateSystem& c, bool alternate, LabelFonts& fonts) const {
  if (!proportional(alternate)) return advance(c, alternate);
  const LabelGlyph& space = fonts.space(fonts.choose(request(alternate)));
  return step(c, alternate, space.right - space.left, space.right - space.left);
}

double LabelSettings::line_spacing(const CoordinateSystem& c, bool alternate) const {
  return 2 * std::fabs(character(c, alternate).y) * (1 + extra_height_);
}

void LabelWriter::begin(Point pen, Point carriage_return, const LabelSettings& s, const CoordinateSystem& c,
                        const LabelFonts& fonts) {
  settings_ = &s;
  coordinates_ = &c;
  started_ = line_ = pen;
  carriage_ = carriage_return;
  along_ = s.along(c);
  up_ = {-along_.y, along_.x};
  cursor_ = 0;
  last_step_ = -1;
  placed_.clear();
  drawn_ = 0;
  alternate_ = s.alternate();
  choices_[0] = fonts.choose(s.request(false));
  choices_[1] = fonts.choose(s.request(true));
}

void LabelWriter::text(std::string_view text, LabelFonts& fonts, const Stroke& draw) {
  const LabelSettings& s = *settings_;
  const CoordinateSystem& c = *coordinates_;
  for (const char byte : text) {
    const auto u = static_cast<unsigned char>(byte);
    if (u >= 32 && u != 127) {
      // A character: its glyph (none for a blank) and how far it goes.
      const LabelGlyph* g = u == ' ' ? nullptr : fonts.glyph(choices_[alternate_ ? 1 : 0], u);
      double step = s.space_step(c, alternate_, fonts);
      if (g != nullptr && s.proportional(alternate_)) {
        const LabelGlyph& space = fonts.space(choices_[alternate_ ? 1 : 0]);
        step = s.step(c, alternate_, g->right - g->left, space.right - space.left);
      }
      if (g != nullptr && drawn_ < kMaxLabelCharacters) {
        placed_.push_back({cursor_, g, alternate_, s.character(c, alternate_)});
        ++drawn_;
      }
      cursor_ += step;
      last_step_ = step;
    } else if (u == 127) {
      cursor_ += s.space_step(c, alternate_, fonts);  // an empty cell
    } else if (u == '\b') {
      cursor_ -= last_step_ >= 0 && s.proportional(alternate_) ? last_step_ : s.space_step(c, alternate_, fonts);
      last_step_ = -1;
    } else if (u == '\t') {
      const double stop = 8 * s.space_step(c, alternate_, fonts);
      if (stop > 0) cursor_ = (std::floor(cursor_ / stop + 1e-9) + 1) * stop;
    } else if (u == '\r') {
      finish_line(draw);
      // Back to the carriage-return point, along the text.
      line_ = line_ + dot(carriage_ - line_, along_) * along_;
      cursor_ = 0;
      last_step_ = -1;
    } else if (u == '\n') {
      finish_line(draw);
      const double down = s.line_spacing(c, alternate_);
      line_ = line_ + cursor_ * along_ - down * up_;
      carriage_ = carriage_ - down * up_;
      cursor_ = 0;
      last_step_ = -1;
    } else if (u == 14) {
      alternate_ = true;  // SO
    } else if (u == 15) {
      alternate_ = false;  // SI
    }
  }
}

void LabelWriter::end(const Stroke& draw, Point& pen, Point& carriage_return) {
  finish_line(draw);
  const int o = settings_->label_origin();
  const bool goes_on = o == 1 || o == 2 || o == 3 || o == 11 || o == 12 || o == 13 || o == 21;
  pen = goes_on ? line_ + cursor_ * along_ : started_;
  carriage_return = carriage_;
}

void LabelWriter::finish_line(const Stroke& draw) {
  if (placed_.empty()) return;
  // Where the label origin puts the line: its escapement is the cursor's
  // place at its end.
  const Point size = settings_->character(*coordinates_, alternate_);
  const double w = std::fabs(size.x), h = std::fabs(size.y);
  const int o = settings_->label_origin();
  const int base = o == 21 ? 1 : o > 10 ? o - 10 : o;
  const int column = (base - 1) / 3;  // 0 left, 1 centre, 2 right
  const int row = (base - 1) % 3;     // 0 bottom, 1 middle, 2 top
  double shift_along = -column * cursor_ / 2;
  double shift_across = -row * h / 2;
  if (o >= 11 && o <= 19) {
    shift_along += column == 0 ? w / 2 : column == 2 ? -w / 2 : 0;
    shift_across += row == 0 ? h / 2 : row == 2 ? -h / 2 : 0;
  }
  for (const Placed& p : placed_) {
    const double a = p.along + shift_along;
    draw_glyph(*p.glyph, line_ + a * along_ + shift_across * up_, p.size, choices_[p.alternate ? 1 : 0].slant,
               settings_->proportional(p.alternate), draw);
  }
  placed_.clear();
}

void LabelWriter::draw_glyph(const LabelGlyph& g, Point origin, Point size, double italic, bool proportional,
                             const Stroke& draw) const {
  const double slant = settings_->slant_factor() + italic;
  // Fixed spacing centres the glyph's x = 0 in the character's width;
  // proportional spacing starts its room at the character's origin.
  const double centre = proportional ? -g.left * size.x / 16 : size.x / 2;
  std::vector<Point> points;
  for (const auto& stroke : g.strokes) {
    points.clear();
    for (const Point& v : stroke) {
      const double y = (9 - v.y) * size.y / 21;
      const double x = centre + v.x * size.x / 16 + slant * y;
      points.push_back(origin + x * along_ + y * up_);
    }
    draw(points);
  }
}

}  // namespace vardek
