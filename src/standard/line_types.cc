// Line types: dashes along the lines the pen draws; tested in tests/standard/line_types_test.cc.

#include "standard/line_types.h"

#include <algorithm>
#include <cmath>

namespace vardek {

namespace {

// Types 1 to 8, pen down and pen up in turn, in percent of the length.
struct DefaultPattern {
  std::size_t count;
  double parts[8];
};
constexpr DefaultPattern kDefaultPatterns[8] = {
    {2, {0, 100}},
    {2, {50, 50}},
    {2, {70, 30}},
    {4, {80, 10, 0, 10}},
    {4, {70, 10, 10, 10}},
    {6, {50, 10, 10, 10, 10, 10}},
    {6, {70, 10, 0, 10, 0, 10}},
    {8, {50, 10, 0, 10, 10, 10, 0, 10}},
};

constexpr double kPlotterUnitsPerMm = 40;
constexpr double kMaxPatternsPerLine = 20000;

}  // namespace

void LineType::reset_patterns() {
  for (int i = 0; i < 8; ++i) {
    patterns_[i].parts.clear();
    for (std::size_t k = 0; k < kDefaultPatterns[i].count; ++k) {
      patterns_[i].parts.push_back(kDefaultPatterns[i].parts[k] / 100);
    }
  }
}

void LineType::reset() {
  type_ = kSolid;
  length_ = 4;
  mode_ = 0;
  saved_type_ = kSolid;
  clear_residue();
  reset_patterns();
}

bool LineType::set(const double* v, std::size_t n, Point pen) {
  if (n == 0) {
    // Solid; what was in force is put aside for LT99.
    saved_type_ = type_;
    saved_length_ = length_;
    saved_mode_ = mode_;
    saved_residue_ = residue_;
    saved_at_ = pen;
    type_ = kSolid;
    return true;
  }
  if (n > 3) return false;
  const double t = std::round(v[0]);
  if (t == 99) {
    // Back to the type LT; put aside, if nothing has moved since.
    if (type_ == kSolid && saved_type_ != kSolid && pen == saved_at_) {
      type_ = saved_type_;
      length_ = saved_length_;
      mode_ = saved_mode_;
      residue_ = saved_residue_;
    }
    return true;
  }
  if (t < -8 || t > 8) return false;
  if (n >= 2 && !(v[1] > 0)) return false;
  const double mode = n >= 3 ? std::round(v[2]) : mode_;
  if (mode != 0 && mode != 1) return false;
  type_ = static_cast<int>(t);
  if (n >= 2) length_ = v[1];
  mode_ = static_cast<int>(mode);
  clear_residue();
  return true;
}

bool LineType::define(const double* v, std::size_t n) {
  if (n == 0) {
    reset_patterns();
    clear_residue();
    return true;
  }
  const double index = std::fabs(std::round(v[0]));
  if (index < 1 || index > 8 || n > 21) return false;
  Pattern& p = patterns_[static_cast<std::size_t>(index) - 1];
  if (n == 1) {
    p.parts.clear();
    const DefaultPattern& d = kDefaultPatterns[static_cast<std::size_t>(index) - 1];
    for (std::size_t k = 0; k < d.count; ++k) p.parts.push_back(d.parts[k] / 100);
    clear_residue();
    return true;
  }
  double sum = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (!(v[i] >= 0)) return false;
    sum += std::min(v[i], 32767.0);
  }
  if (!(sum > 0)) return false;
  p.parts.clear();
  for (std::size_t i = 1; i < n; ++i) p.parts.push_back(std::min(v[i], 32767.0) / sum);
  clear_residue();
  return true;
}

double LineType::pattern_length(double diagonal) const {
  return mode_ == 0 ? length_ / 100 * diagonal : length_ * kPlotterUnitsPerMm;
}

void LineType::line(Point a, Point b, double diagonal, Ink& ink) {
  if (type_ == kSolid) {
    ink.line(a, b);
    return;
  }
  if (type_ == 0) {
    // A dot at the end of the line.
    ink.lift();
    ink.line(b, b);
    ink.lift();
    return;
  }
  const double pattern = pattern_length(diagonal);
  const double span = length(b - a);
  if (!(pattern > 0) || !std::isfinite(pattern) || span / pattern > kMaxPatternsPerLine) {
    ink.line(a, b);
    return;
  }
  if (type_ > 0) {
    fixed(a, b, pattern, ink);
  } else {
    adaptive(a, b, pattern, ink);
  }
}

namespace {

// Moves `r` on by `distance` along the pattern, as walk() would where
// nothing is seen; whole patterns leave it as it was.
void skip(const std::vector<double>& parts, double pattern, LineType::Residue& r, double distance) {
  const double tiny = pattern * 1e-12;
  distance = std::fmod(distance, pattern);
  if (!(distance > 0)) return;
  for (;;) {
    if (r.left <= tiny) {
      r.element = (r.element + 1) % parts.size();
      r.left = parts[r.element] * pattern;
    } else if (distance <= r.left) {
      r.left -= distance;
      return;
    } else {
      distance -= r.left;
      r.left = 0;
    }
  }
}

// Walks a line through a pattern from `r` on: dashes are drawn, gaps end
// them; `r` is left where the line ends. Only the part inside the window
// is walked dash by dash: through the rest the pattern runs on unseen,
// else lines far outside would cost as much work as lines drawn in full,
// and no ink would bound it.
void walk(Point a, Point b, const std::vector<double>& parts, double pattern, LineType::Residue& r, Ink& ink) {
  const double span = length(b - a);
  const Point along = span > 0 ? (b - a) / span : Point{0, 0};
  auto at = [&](double s) { return a + along * s; };
  if (r.fresh) {
    r = {0, parts[0] * pattern, false};
  }
  const double tiny = pattern * 1e-12;
  if (span == 0) {
    // A line of no length is a dot inside a dash.
    if (r.element % 2 == 0) ink.line(a, a);
    return;
  }
  double t0, t1;
  if (!ink.visible_part(a, b, t0, t1)) {
    ink.lift();
    skip(parts, pattern, r, span);
    return;
  }
  double pos = 0;
  if (t0 > 0) {
    ink.lift();
    pos = t0 * span;
    skip(parts, pattern, r, pos);
  }
  const double end = t1 < 1 ? t1 * span : span;
  while (pos < end) {
    const bool down = r.element % 2 == 0;
    if (r.left <= tiny) {
      if (down && parts[r.element] == 0) {
        // A dash of no length: a dot.
        ink.lift();
        ink.line(at(pos), at(pos));
      }
      ink.lift();
      r.element = (r.element + 1) % parts.size();
      r.left = parts[r.element] * pattern;
      continue;
    }
    const double step = std::min(r.left, end - pos);
    if (down) {
      ink.line(at(pos), step == span - pos ? b : at(pos + step));
    } else {
      ink.lift();
    }
    pos += step;
    r.left -= step;
  }
  if (end < span) {
    ink.lift();
    skip(parts, pattern, r, span - end);
  }
}

}  // namespace

void LineType::fixed(Point a, Point b, double pattern, Ink& ink) {
  walk(a, b, patterns_[static_cast<std::size_t>(type_) - 1].parts, pattern, residue_, ink);
}

void LineType::adaptive(Point a, Point b, double pattern, Ink& ink) {
  const std::vector<double>& parts = patterns_[static_cast<std::size_t>(-type_) - 1].parts;
  const double span = length(b - a);
  // A whole number of patterns, stretched; the line begins and ends with
  // half of the first dash.
  const double count = std::max(1.0, std::round(span / pattern));
  const double stretched = span / count;
  Residue r{0, parts[0] * stretched / 2, false};
  ink.lift();
  walk(a, b, parts, stretched, r, ink);
  if (parts[0] == 0) {
    ink.lift();
    ink.line(b, b);  // the dot that ends the last pattern
  }
  ink.lift();
}

}  // namespace vardek
