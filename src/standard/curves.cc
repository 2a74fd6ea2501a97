// Arcs, circles, wedges and Bezier curves as points; tested in tests/standard/curves_test.cc.

#include "standard/curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "standard/handler.h"

namespace vardek {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The point at `angle` degrees on the circle about `centre`.
Point on_circle(Point centre, double radius, double angle) {
  const double a = radians(angle);
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

// Appends the points that split `arc` into `chords` chords of equal angle:
// its start when `with_start`, then the end of each chord.
void chord_points(const Arc& arc, int chords, bool with_start, std::vector<Point>& out) {
  for (int i = with_start ? 0 : 1; i <= chords; ++i) {
    out.push_back(on_circle(arc.centre, arc.radius, arc.start + arc.sweep * i / chords));
  }
}

}  // namespace

double angle_of(Point v) { return degrees(std::atan2(v.y, v.x)); }

double ChordRule::angle(double radius) const {
  if (!given) return kDefaultChord;
  const double value = std::fabs(clamped_parameter(parameter));
  if (!tolerance) return std::clamp(value, kMinChord, kMaxChord);
  // CT1: the largest distance between chord and arc.
  if (!(radius > 0) || value >= 2 * radius) return kMaxChord;
  return std::clamp(2 * degrees(std::acos(1 - value / radius)), kMinChord, kMaxChord);
}

int chord_count(double sweep, double chord) { return static_cast<int>(std::ceil(std::fabs(sweep) / chord - 1e-9)); }

void arc_points(Arc arc, const ChordRule& rule, std::vector<Point>& out) {
  const double chord = rule.angle(arc.radius);
  const double sweep = arc.sweep;
  const double turn = std::fabs(sweep) > 360 ? std::copysign(360.0, sweep) : 0;
  const double rest = std::fabs(sweep) > 360 ? std::fmod(sweep, 360.0) : sweep;
  for (const double part : {turn, rest}) {
    if (part == 0) continue;
    arc.sweep = part;
    chord_points(arc, chord_count(part, chord), false, out);
    arc.start += part;
  }
}

void three_point_arc_points(Point s, Point m, Point e, const ChordRule& rule, std::vector<Point>& out) {
  if (m == s || m == e) {
    out.push_back(e);  // a line, or a dot when all three meet
    return;
  }
  if (e == s) {
    // A full circle whose diameter runs from the start to the intermediate.
    const Point centre = (s + m) / 2;
    const double radius = length(s - centre);
    arc_points({centre, radius, angle_of(s - centre), 360}, rule, out);
    return;
  }
  const Point a = m - s, b = e - s;
  const double turn = cross(a, b);
  if (std::fabs(turn) <= 1e-12 * length(a) * length(b)) {
    out.push_back(e);  // collinear: a straight line to the end
    return;
  }
  // The circle through the three points.
  const double a2 = dot(a, a), b2 = dot(b, b);
  const Point centre = s + Point{b.y * a2 - a.y * b2, a.x * b2 - b.x * a2} / (2 * turn);
  const double radius = length(s - centre);
  auto positive = [](double angle) { return angle < 0 ? angle + 360 : angle; };
  const double start = angle_of(s - centre);
  const double to_end = positive(std::fmod(angle_of(e - centre) - start, 360.0));
  const double to_middle = positive(std::fmod(angle_of(m - centre) - start, 360.0));
  // Counter-clockwise if that passes the intermediate point first.
  const double sweep = to_middle < to_end ? to_end : to_end - 360;
  // The chords, the last ending at the end point itself.
  const std::size_t before = out.size();
  chord_points({centre, radius, start, sweep}, chord_count(sweep, rule.angle(radius)), false, out);
  if (out.size() > before) out.pop_back();
  out.push_back(e);
}

void circle_points(Point centre, double radius, const ChordRule& rule, std::vector<Point>& out) {
  const double start = radius < 0 ? 180 : 0;
  radius = std::fabs(radius);
  chord_points({centre, radius, start, 360.0}, chord_count(360, rule.angle(radius)), true, out);
}

bool wedge_points(Point centre, double radius, double start, double sweep, const ChordRule& rule,
                  std::vector<Point>& out) {
  // The zero reference is at 180 degrees for a negative radius.
  start += radius < 0 ? 180 : 0;
  radius = std::fabs(radius);
  const bool whole = std::fabs(sweep) == 360;
  if (!whole) out.push_back(centre);
  const int chords = std::max(1, chord_count(sweep, rule.angle(radius)));
  chord_points({centre, radius, start, sweep}, chords, true, out);
  if (!whole) out.push_back(centre);
  return whole;
}

void bezier_points(const Point (&p)[4], std::vector<Point>& out) {
  const double d = std::max(length(p[0] - 2 * p[1] + p[2]), length(p[1] - 2 * p[2] + p[3]));
  const double wanted = std::ceil(std::sqrt(0.75 * d / 0.25));
  const int segments = std::isfinite(wanted) ? std::clamp(static_cast<int>(wanted), 1, kMaxBezierSegments) : 1;
  for (int k = 1; k < segments; ++k) {
    const double t = static_cast<double>(k) / segments, u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    out.push_back(b0 * p[0] + b1 * p[1] + b2 * p[2] + b3 * p[3]);
  }
  out.push_back(p[3]);
}

}  // namespace vardek
