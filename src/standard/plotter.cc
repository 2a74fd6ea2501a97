#include "standard/plotter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vardek {

namespace {

constexpr double kDefaultChord = 5;
constexpr double kMinChord = 0.5;
constexpr double kMaxChord = 180;
constexpr int kMaxBezierSegments = 256;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

bool in_range(const Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxPlotterUnits &&
         std::fabs(p.y) <= kMaxPlotterUnits;
}

// A clamped real parameter.
double clamped(double v) { return std::clamp(v, -32768.0, 32767.0); }

Point on_circle(Point centre, double radius, double angle_degrees) {
  const double a = radians(angle_degrees);
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

}  // namespace

Hpgl2Plotter::Hpgl2Plotter(PathSink& sink, std::string font_path, std::uint64_t max_ink_points)
    : ink_(sink, max_ink_points), font_path_(std::move(font_path)) {
  initialize();
}

void Hpgl2Plotter::initialize() {
  coordinates_.initialize();
  set_defaults();
  position_ = {0, 0};
  paper_ = coordinates_.to_paper(position_);
  carriage_ = position_;
  down_ = false;
  ink_.lift();
}

void Hpgl2Plotter::set_defaults() {
  coordinates_.set_defaults();
  ink_.set_window(nullptr);
  absolute_ = true;
  chord_tolerance_ = false;
  in_polygon_ = false;
  clear_polygon();
  fill_type_ = FillType();
  line_type_.reset();
  labels_.reset();
}

double Hpgl2Plotter::diagonal() const {
  return std::hypot(coordinates_.p2().x - coordinates_.p1().x, coordinates_.p2().y - coordinates_.p1().y);
}

const HersheyFont* Hpgl2Plotter::font() {
  if (font_state_ == FontState::kUnread) font_state_ = font_.load(font_path_) ? FontState::kRead : FontState::kFailed;
  return font_state_ == FontState::kRead ? &font_ : nullptr;
}

void Hpgl2Plotter::statement(Mnemonic m, const double* v, std::size_t n, bool first, bool) {
  // Once the ink is exhausted the run is refused: nothing more is worth
  // carrying out.
  if (ink_.exhausted()) return;
  // In polygon mode only the statements that make points count.
  if (in_polygon_) {
    switch (m) {
      case mnemonic("PA"): case mnemonic("PR"): case mnemonic("PU"): case mnemonic("PD"):
      case mnemonic("AA"): case mnemonic("AR"): case mnemonic("AT"): case mnemonic("RT"):
      case mnemonic("CI"): case mnemonic("BZ"): case mnemonic("BR"): case mnemonic("PM"):
      case mnemonic("IN"): case mnemonic("DF"):
        break;
      default:
        return;
    }
  }
  switch (m) {
    case mnemonic("IN"):
      initialize();
      return;
    case mnemonic("DF"):
      set_defaults();
      return;
    case mnemonic("PA"):
    case mnemonic("PR"):
      absolute_ = m == mnemonic("PA");
      move_pairs(v, n, absolute_);
      if (n >= 2) carriage_ = position_;
      return;
    case mnemonic("PU"):
    case mnemonic("PD"):
      if (first) set_pen(m == mnemonic("PD"));
      move_pairs(v, n, absolute_);
      if (n >= 2) carriage_ = position_;
      return;
    case mnemonic("SP"):
      if (n <= 1) {
        pen_ = n == 0 ? 0 : static_cast<int>(std::clamp(std::round(v[0]), -32768.0, 32767.0));
        line_type_.clear_residue();
      }
      return;
    case mnemonic("LT"):
      line_type_.set(v, n, position_);
      return;
    case mnemonic("UL"):
      line_type_.define(v, n);
      return;
    case mnemonic("SI"):
      labels_.size(v, n);
      return;
    case mnemonic("SR"):
      labels_.relative_size(v, n);
      return;
    case mnemonic("SD"):
    case mnemonic("AD"):
      labels_.font(m == mnemonic("AD"), v, n);
      return;
    case mnemonic("SS"):
    case mnemonic("SA"):
      if (n == 0) labels_.select(m == mnemonic("SA"));
      return;
    case mnemonic("DI"):
    case mnemonic("DR"):
      if (m == mnemonic("DI") ? labels_.direction(v, n) : labels_.relative_direction(v, n)) carriage_ = position_;
      return;
    case mnemonic("DV"):
      carriage_ = position_;  // (every text path is read as DV0)
      return;
    case mnemonic("SL"):
      labels_.slant(v, n);
      return;
    case mnemonic("ES"):
      labels_.extra_space(v, n);
      return;
    case mnemonic("LO"):
      if (labels_.origin(v, n)) carriage_ = position_;
      return;
    case mnemonic("CP"):
      character_plot(v, n);
      return;
    case mnemonic("CT"):
      if (n == 0) chord_tolerance_ = false;
      if (n == 1 && (v[0] == 0 || v[0] == 1)) chord_tolerance_ = v[0] == 1;
      return;
    case mnemonic("AA"):
    case mnemonic("AR"): {
      if (n != 3 && n != 4) return;
      const Point here = coordinates_.to_current(position_);
      const Point centre = m == mnemonic("AA") ? Point{v[0], v[1]} : Point{here.x + v[0], here.y + v[1]};
      const double radius = std::hypot(here.x - centre.x, here.y - centre.y);
      const double start = degrees(std::atan2(here.y - centre.y, here.x - centre.x));
      arc(centre, radius, start, clamped(v[2]), chord_angle(v, n, 3, radius));
      carriage_ = position_;
      return;
    }
    case mnemonic("AT"):
    case mnemonic("RT"):
      three_point_arc(v, n, m == mnemonic("RT"));
      carriage_ = position_;
      return;
    case mnemonic("BZ"):
    case mnemonic("BR"):
      bezier(v, n, m == mnemonic("BR"));
      carriage_ = position_;
      return;
    case mnemonic("CI"):
      circle(v, n);
      return;
    case mnemonic("PM"):
      polygon_mode(v, n);
      return;
    case mnemonic("EP"):
      if (n == 0) outline_polygon();
      return;
    case mnemonic("FP"):
      if (n == 0 || (n == 1 && (std::round(v[0]) == 0 || std::round(v[0]) == 1))) {
        fill_polygon(n == 1 && std::round(v[0]) == 1 ? FillRule::kNonZero : FillRule::kEvenOdd);
      }
      return;
    case mnemonic("FT"):
      fill_type(v, n);
      return;
    case mnemonic("EA"):
    case mnemonic("ER"):
    case mnemonic("RA"):
    case mnemonic("RR"):
      rectangle(v, n, m == mnemonic("ER") || m == mnemonic("RR"), m == mnemonic("RA") || m == mnemonic("RR"));
      return;
    case mnemonic("EW"):
    case mnemonic("WG"):
      wedge(v, n, m == mnemonic("WG"));
      return;
    case mnemonic("IP"):
      if (coordinates_.input_p1p2(v, n)) line_type_.clear_residue();
      return;
    case mnemonic("IR"):
      if (coordinates_.input_relative(v, n)) line_type_.clear_residue();
      return;
    case mnemonic("SC"):
      coordinates_.scale(v, n);
      return;
    case mnemonic("RO"):
      if (coordinates_.rotate(v, n, position_)) {
        paper_ = coordinates_.to_paper(position_);
        carriage_ = position_;
        line_type_.clear_residue();
        // A window turns with the coordinate system.
        Rect window;
        ink_.set_window(coordinates_.window(window) ? &window : nullptr);
      }
      return;
    case mnemonic("IW"):
      if (coordinates_.input_window(v, n)) {
        Rect window;
        ink_.set_window(coordinates_.window(window) ? &window : nullptr);
      }
      return;
    default:
      return;  // nothing that puts ink on the paper
  }
}

Point Hpgl2Plotter::target(double x, double y, bool absolute) const {
  if (absolute) return coordinates_.to_plotter({x, y});
  if (!coordinates_.scaling()) return {position_.x + x, position_.y + y};
  // Relative in user units: from where the pen is, in user units.
  const Point here = coordinates_.to_current(position_);
  return coordinates_.to_plotter({here.x + x, here.y + y});
}

void Hpgl2Plotter::move_pairs(const double* v, std::size_t n, bool absolute) {
  if (in_polygon_ || !down_ || pen_ <= 0 || coordinates_.scaling() || coordinates_.rotation() != 0 ||
      !line_type_.solid()) {
    for (std::size_t i = 0; i + 1 < n; i += 2) move(target(v[i], v[i + 1], absolute));
    return;
  }
  // The commonest case, a polyline drawn in plotter units on the unturned
  // paper, in batches.
  Point batch[256];
  std::size_t held = 0;
  Point at = position_;
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    const Point p = absolute ? Point{v[i], v[i + 1]} : Point{at.x + v[i], at.y + v[i + 1]};
    if (!in_range(p)) continue;  // the pen stays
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
  if (pen_ > 0) line_type_.line(from, to, diagonal(), ink_);
}

bool Hpgl2Plotter::move(Point target) {
  if (!in_range(target)) return false;
  const Point paper = coordinates_.to_paper(target);
  if (in_polygon_) {
    add_polygon_point(paper, new_subpolygon_, down_);
    new_subpolygon_ = false;
  } else if (down_) {
    ink_line(paper_, paper);
  } else {
    ink_.lift();
  }
  position_ = target;
  paper_ = paper;
  return true;
}

double Hpgl2Plotter::chord_angle(const double* v, std::size_t n, std::size_t index, double radius) const {
  if (n <= index) return kDefaultChord;
  const double value = std::fabs(clamped(v[index]));
  if (!chord_tolerance_) return std::clamp(value, kMinChord, kMaxChord);
  // CT1: the largest distance between chord and arc.
  if (!(radius > 0) || value >= 2 * radius) return kMaxChord;
  return std::clamp(2 * degrees(std::acos(1 - value / radius)), kMinChord, kMaxChord);
}

void Hpgl2Plotter::arc(Point centre, double radius, double start, double sweep, double chord) {
  // Beyond one turn: the turn, then the rest, ending where the whole angle
  // ends.
  const double turn = std::fabs(sweep) > 360 ? std::copysign(360.0, sweep) : 0;
  const double rest = std::fabs(sweep) > 360 ? std::fmod(sweep, 360.0) : sweep;
  for (const double part : {turn, rest}) {
    if (part == 0) continue;
    const int chords = static_cast<int>(std::ceil(std::fabs(part) / chord - 1e-9));
    for (int i = 1; i <= chords; ++i) {
      move(coordinates_.to_plotter(on_circle(centre, radius, start + part * i / chords)));
    }
    start += part;
  }
}

void Hpgl2Plotter::three_point_arc(const double* v, std::size_t n, bool relative) {
  if (n != 4 && n != 5) return;
  const Point s = coordinates_.to_current(position_);
  const Point m = relative ? Point{s.x + v[0], s.y + v[1]} : Point{v[0], v[1]};
  const Point e = relative ? Point{s.x + v[2], s.y + v[3]} : Point{v[2], v[3]};
  if (m == s || m == e) {
    move(coordinates_.to_plotter(e));  // a line, or a dot when all three meet
    return;
  }
  if (e == s) {
    // A full circle whose diameter runs from the start to the intermediate.
    const Point centre{(s.x + m.x) / 2, (s.y + m.y) / 2};
    const double radius = std::hypot(s.x - centre.x, s.y - centre.y);
    arc(centre, radius, degrees(std::atan2(s.y - centre.y, s.x - centre.x)), 360,
        chord_angle(v, n, 4, radius));
    return;
  }
  const double ax = m.x - s.x, ay = m.y - s.y, bx = e.x - s.x, by = e.y - s.y;
  const double cross = ax * by - ay * bx;
  if (std::fabs(cross) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by)) {
    move(coordinates_.to_plotter(e));  // collinear: a straight line to the end
    return;
  }
  // The circle through the three points.
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
  const Point centre{s.x + (by * a2 - ay * b2) / (2 * cross), s.y + (ax * b2 - bx * a2) / (2 * cross)};
  const double radius = std::hypot(s.x - centre.x, s.y - centre.y);
  auto angle = [&](const Point& p) { return degrees(std::atan2(p.y - centre.y, p.x - centre.x)); };
  auto positive = [](double a) { return a < 0 ? a + 360 : a; };
  const double start = angle(s);
  const double to_end = positive(std::fmod(angle(e) - start, 360.0));
  const double to_middle = positive(std::fmod(angle(m) - start, 360.0));
  // Counter-clockwise if that passes the intermediate point first.
  const double sweep = to_middle < to_end ? to_end : to_end - 360;
  const double chord = chord_angle(v, n, 4, radius);
  const int chords = static_cast<int>(std::ceil(std::fabs(sweep) / chord - 1e-9));
  for (int i = 1; i < chords; ++i) move(coordinates_.to_plotter(on_circle(centre, radius, start + sweep * i / chords)));
  move(coordinates_.to_plotter(e));
}

void Hpgl2Plotter::bezier(const double* v, std::size_t n, bool relative) {
  for (std::size_t i = 0; i + 5 < n; i += 6) {
    const Point here = coordinates_.to_current(position_);
    Point c[4] = {here, {v[i], v[i + 1]}, {v[i + 2], v[i + 3]}, {v[i + 4], v[i + 5]}};
    if (relative) {
      for (int k = 1; k < 4; ++k) c[k] = {here.x + c[k].x, here.y + c[k].y};
    }
    // Flattened in plotter units (the mapping is affine), finely enough
    // that no segment strays more than a quarter unit from the curve.
    Point p[4];
    for (int k = 0; k < 4; ++k) p[k] = coordinates_.to_plotter(c[k]);
    const double d = std::max(std::hypot(p[0].x - 2 * p[1].x + p[2].x, p[0].y - 2 * p[1].y + p[2].y),
                              std::hypot(p[1].x - 2 * p[2].x + p[3].x, p[1].y - 2 * p[2].y + p[3].y));
    const double wanted = std::ceil(std::sqrt(0.75 * d / 0.25));
    const int segments = std::isfinite(wanted) ? std::clamp(static_cast<int>(wanted), 1, kMaxBezierSegments) : 1;
    for (int k = 1; k <= segments; ++k) {
      const double t = static_cast<double>(k) / segments, u = 1 - t;
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      move(k == segments ? p[3]
                         : Point{b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
                                 b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y});
    }
  }
}

std::vector<Point> Hpgl2Plotter::circle_points(Point centre, double radius, double chord) const {
  // A negative radius starts at 180 degrees.
  const double start = radius < 0 ? 180 : 0;
  radius = std::fabs(radius);
  const int chords = static_cast<int>(std::ceil(360 / chord - 1e-9));
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(chords) + 1);
  for (int i = 0; i <= chords; ++i) {
    const Point p = coordinates_.to_plotter(on_circle(centre, radius, start + 360.0 * i / chords));
    if (!in_range(p)) return {};
    points.push_back(coordinates_.to_paper(p));
  }
  points.back() = points.front();
  return points;
}

void Hpgl2Plotter::circle(const double* v, std::size_t n) {
  if (n != 1 && n != 2) return;
  const Point centre = coordinates_.to_current(position_);
  const std::vector<Point> points = circle_points(centre, v[0], chord_angle(v, n, 1, std::fabs(v[0])));
  if (points.empty()) return;
  if (in_polygon_) {
    // A circle is a closed subpolygon of its own.
    close_subpolygon();
    subpolygon_ = polygon_.size();
    for (std::size_t i = 0; i < points.size(); ++i) add_polygon_point(points[i], i == 0, true);
    new_subpolygon_ = true;
    return;
  }
  const LineType::Residue residue = line_type_.residue();
  ink_.lift();
  for (std::size_t i = 1; i < points.size(); ++i) ink_line(points[i - 1], points[i]);
  ink_.lift();
  line_type_.restore(residue);
}

void Hpgl2Plotter::add_polygon_point(Point paper, bool starts, bool down) {
  if (polygon_.size() == kMaxPolygonPoints) return;  // the buffer is full
  if (starts) subpolygon_ = polygon_.size();
  polygon_.push_back({paper, starts, down});
  ++polygon_version_;
  fill_budget_ = std::min(fill_budget_ + kFillWorkPerPoint, std::uint64_t{1} << 62);
}

void Hpgl2Plotter::clear_polygon() {
  polygon_.clear();
  ++polygon_version_;
}

void Hpgl2Plotter::close_subpolygon() {
  if (polygon_.size() < subpolygon_ + 2) return;  // no edge to close
  const Point first = polygon_[subpolygon_].point;
  if (polygon_.back().point != first) add_polygon_point(first, false, down_);
}

void Hpgl2Plotter::polygon_mode(const double* v, std::size_t n) {
  if (n > 1) return;
  const int mode = n == 0 ? 0 : static_cast<int>(std::round(v[0]));
  switch (mode) {
    case 0:
      // The pen's place before PM0 is the first point.
      clear_polygon();
      in_polygon_ = true;
      new_subpolygon_ = false;
      add_polygon_point(coordinates_.to_paper(position_), true, false);
      return;
    case 1:
      if (!in_polygon_) return;
      close_subpolygon();
      new_subpolygon_ = true;
      return;
    case 2:
      if (!in_polygon_) return;
      close_subpolygon();
      in_polygon_ = false;
      return;
    default:
      return;
  }
}

void Hpgl2Plotter::edge_polygon(bool all_edges) {
  const LineType::Residue residue = line_type_.residue();
  ink_.lift();
  std::size_t start = 0;
  for (std::size_t i = 0; i < polygon_.size(); ++i) {
    const PolygonPoint& p = polygon_[i];
    if (p.starts) {
      if (all_edges && i > start + 1 && polygon_[i - 1].point != polygon_[start].point) {
        ink_line(polygon_[i - 1].point, polygon_[start].point);
      }
      start = i;
      ink_.lift();
      continue;
    }
    if (all_edges || p.down) {
      ink_line(polygon_[i - 1].point, p.point);
    } else {
      ink_.lift();
    }
  }
  if (all_edges && polygon_.size() > start + 1 && polygon_.back().point != polygon_[start].point) {
    ink_line(polygon_.back().point, polygon_[start].point);
  }
  ink_.lift();
  line_type_.restore(residue);
}

void Hpgl2Plotter::outline_polygon() {
  if (pen_ <= 0) return;  // no ink, and nothing else changes
  OutlineKey key{polygon_version_, std::nullopt, strokes()};
  if (const Rect* window = ink_.window()) key.window = *window;
  if (last_outline_ == key) return;
  edge_polygon(false);
  last_outline_ = key;
}

void Hpgl2Plotter::fill_type(const double* v, std::size_t n) {
  if (n == 0) {
    fill_type_ = FillType();
    return;
  }
  if (n > 3) return;
  const double type = std::round(v[0]);
  if (type == 3 || type == 4) {
    if (n >= 2 && !(v[1] >= 0)) return;
    const std::size_t k = type == 3 ? 0 : 1;
    if (n >= 2) fill_type_.spacing[k] = v[1];
    if (n >= 3) fill_type_.angle[k] = clamped(v[2]);
  } else if (type == 10) {
    if (n >= 2) {
      if (std::isnan(v[1])) return;
      fill_type_.level = std::clamp(v[1], 0.0, 100.0);
    }
  } else if (type != 1 && type != 2 && type != 11 && type != 21 && type != 22) {
    return;
  }
  fill_type_.type = static_cast<int>(type);
}

void Hpgl2Plotter::fill_polygon(FillRule rule) {
  if (pen_ <= 0) return;
  const int type = fill_type_.type;
  if (type == 10 && fill_type_.level < 50) return;
  FillKey key{polygon_version_, rule, std::nullopt, 0, 0};
  if (const Rect* window = ink_.window()) key.window = *window;
  if (type == 3 || type == 4) {
    const std::size_t k = type == 3 ? 0 : 1;
    // The spacing in current units along x, on the paper.
    double spacing = fill_type_.spacing[k];
    if (spacing > 0 && coordinates_.scaling()) {
      const Point a = coordinates_.to_plotter({0, 0}), b = coordinates_.to_plotter({spacing, 0});
      spacing = std::hypot(b.x - a.x, b.y - a.y);
    }
    if (!(spacing > 0) || !std::isfinite(spacing)) spacing = diagonal() / 100;
    key.spacing = spacing;
    key.angle = fill_type_.angle[k] + coordinates_.rotation();
    key.crossed = type == 4;
  }
  // The same fill again (FP after FP, say) is not worked out again, and
  // not drawn again where it would add nothing.
  const Strokes now = strokes();
  if (last_fill_.key == key) {
    if (last_fill_.drawn_whole || last_fill_.drawn_with == now) return;
  } else {
    last_fill_.key = key;
    last_fill_.drawn_whole = false;
    last_fill_.drawn_with.reset();
    last_fill_.contours.clear();
    last_fill_.lines.clear();
    std::vector<Ring> rings;
    for (const PolygonPoint& p : polygon_) {
      if (p.starts || rings.empty()) rings.emplace_back();
      rings.back().push_back(p.point);
    }
    const Rect* window = key.window ? &*key.window : nullptr;
    if (polygon_version_ == complex_version_ || fill_budget_ < polygon_.size()) {
      last_fill_.outline = true;
    } else {
      std::uint64_t work = 0;
      Hatching done = Hatching::kTooDense;
      if (key.spacing > 0) {
        done = hatch_area(rings, rule, window, key.spacing, key.angle, last_fill_.lines, &work);
        if (done == Hatching::kDrawn && key.crossed) {
          done = hatch_area(rings, rule, window, key.spacing, key.angle + 90, last_fill_.lines, &work);
        }
      }
      // Hatching too dense to draw line by line looks solid.
      last_fill_.outline =
          done == Hatching::kTooComplex ||
          (done == Hatching::kTooDense && !fill_area(rings, rule, window, last_fill_.contours, &work));
      if (done != Hatching::kDrawn) last_fill_.lines.clear();
      if (last_fill_.outline) complex_version_ = polygon_version_;
      fill_budget_ -= std::min(fill_budget_, work);
    }
  }
  if (!last_fill_.outline && last_fill_.lines.empty()) {
    last_fill_.drawn_whole = true;
  } else if (line_type_.solid()) {
    last_fill_.drawn_whole = true;
  } else {
    last_fill_.drawn_with = now;
  }
  if (last_fill_.outline) {
    edge_polygon(true);
    return;
  }
  if (!last_fill_.lines.empty()) {
    const LineType::Residue residue = line_type_.residue();
    for (std::size_t i = 0; i + 1 < last_fill_.lines.size() && !ink_.exhausted(); i += 2) {
      ink_.lift();
      ink_line(last_fill_.lines[i], last_fill_.lines[i + 1]);
    }
    ink_.lift();
    line_type_.restore(residue);
    return;
  }
  ink_.fill(last_fill_.contours);
}

void Hpgl2Plotter::rectangle(const double* v, std::size_t n, bool relative, bool fill) {
  if (n != 2) return;
  const Point a = coordinates_.to_current(position_);
  const Point b = relative ? Point{a.x + v[0], a.y + v[1]} : Point{v[0], v[1]};
  const Point corners[5] = {a, {b.x, a.y}, b, {a.x, b.y}, a};
  Point paper[5];
  for (int i = 0; i < 5; ++i) {
    const Point p = coordinates_.to_plotter(corners[i]);
    if (!in_range(p)) return;
    paper[i] = coordinates_.to_paper(p);
  }
  clear_polygon();
  for (int i = 0; i < 5; ++i) add_polygon_point(paper[i], i == 0, true);
  if (fill) {
    fill_polygon(FillRule::kEvenOdd);
  } else {
    edge_polygon(false);
  }
}

void Hpgl2Plotter::wedge(const double* v, std::size_t n, bool fill) {
  if (n != 3 && n != 4) return;
  const Point centre = coordinates_.to_current(position_);
  const double radius = std::fabs(v[0]);
  // The zero reference is at 180 degrees for a negative radius.
  const double start = std::fmod(clamped(v[1]), 360.0) + (v[0] < 0 ? 180 : 0);
  const double sweep = std::clamp(clamped(v[2]), -360.0, 360.0);
  const double chord = chord_angle(v, n, 3, radius);
  std::vector<Point> paper;
  auto add = [&](Point current) {
    const Point p = coordinates_.to_plotter(current);
    if (!in_range(p)) return false;
    paper.push_back(coordinates_.to_paper(p));
    return true;
  };
  const bool whole = std::fabs(sweep) == 360;
  if (!whole && !add(centre)) return;
  const int chords = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / chord - 1e-9)));
  for (int i = 0; i <= chords; ++i) {
    if (!add(on_circle(centre, radius, start + sweep * i / chords))) return;
  }
  if (whole) {
    paper.back() = paper.front();  // a 360 degree wedge is its circle
  } else if (!add(centre)) {
    return;
  }
  clear_polygon();
  for (std::size_t i = 0; i < paper.size(); ++i) add_polygon_point(paper[i], i == 0, true);
  if (fill) {
    fill_polygon(FillRule::kEvenOdd);
  } else {
    edge_polygon(false);
  }
}

void Hpgl2Plotter::encoded_begin() { encoded_absolute_ = absolute_; }

void Hpgl2Plotter::encoded_step(const EncodedStep& step) {
  // As statement(): with the ink exhausted nothing more is carried out
  // (a dashed line walks its patterns even where it draws nothing).
  if (ink_.exhausted()) return;
  if (step.kind == EncodedStep::Kind::kSelectPen) {
    if (!in_polygon_) pen_ = step.pen;
    return;
  }
  set_pen(!step.pen_up);
  move(target(step.x, step.y, step.absolute));
}

void Hpgl2Plotter::encoded_end() {
  absolute_ = encoded_absolute_;
  carriage_ = position_;
}

void Hpgl2Plotter::label_begin() {
  in_label_ = !in_polygon_;
  if (in_label_) label_.begin(position_, carriage_, labels_, coordinates_);
}

void Hpgl2Plotter::label(std::string_view text, bool ends) {
  if (!in_label_ || ink_.exhausted()) return;
  // Characters are drawn with the pen down, solid, whatever the pen and the
  // line type; the pen is as it was afterwards.
  if (pen_ > 0 && LabelWriter::needs_font(text)) font();  // read when first needed
  const HersheyFont* glyphs = pen_ > 0 && font_state_ == FontState::kRead ? &font_ : nullptr;
  const LabelWriter::Stroke draw = [this](const std::vector<Point>& stroke) {
    ink_.lift();
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      const Point a = stroke[i - 1], b = stroke[i];
      if (in_range(a) && in_range(b)) ink_.line(coordinates_.to_paper(a), coordinates_.to_paper(b));
    }
    ink_.lift();
  };
  label_.text(text, glyphs, draw);
  if (!ends) return;
  Point pen = position_;
  label_.end(glyphs, draw, pen, carriage_);
  in_label_ = false;
  if (in_range(pen)) {
    position_ = pen;
    paper_ = coordinates_.to_paper(position_);
  }
  ink_.lift();
}

void Hpgl2Plotter::character_plot(const double* v, std::size_t n) {
  if (n != 0 && n != 2) return;
  const Point along = labels_.along(coordinates_);
  const Point up{-along.y, along.x};
  const double cell = labels_.advance(coordinates_, labels_.alternate());
  const double line = labels_.line_spacing(coordinates_, labels_.alternate());
  Point target;
  if (n == 0) {
    // A carriage return and a line feed.
    const double back = (carriage_.x - position_.x) * along.x + (carriage_.y - position_.y) * along.y;
    target = {position_.x + back * along.x - line * up.x, position_.y + back * along.y - line * up.y};
    carriage_ = {carriage_.x - line * up.x, carriage_.y - line * up.y};
  } else {
    const double spaces = clamped(v[0]), lines = clamped(v[1]);
    target = {position_.x + spaces * cell * along.x + lines * line * up.x,
              position_.y + spaces * cell * along.y + lines * line * up.y};
    carriage_ = {carriage_.x + lines * line * up.x, carriage_.y + lines * line * up.y};
  }
  // A move with the pen up, which is as it was afterwards.
  if (!in_range(target)) return;
  ink_.lift();
  position_ = target;
  paper_ = coordinates_.to_paper(position_);
}

}  // namespace vardek
