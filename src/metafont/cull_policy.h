// When the compact output culls. After every kCullSegments lines, or
// sooner once the lines since the last cull span kCullHeights times the
// character's height vertically (each line counted as its height plus the
// pen's diameter), at the next statement,
//   cull currentpicture keeping (1,infinity);
// folds the picture's weights back to 1. Every draw adds positive weight,
// so this changes no pixel, while METAFONT's picture stays small: each
// line costs it memory for every pixel row it crosses, and the rows pile
// up until the next cull. A fill's edges count like lines; a line counts
// with the pen it is drawn with.
//
// Erasing (undraw, unfill) subtracts weight instead, so the compact output
// also culls where the ink turns from drawing to erasing (to fold weights
// above 1 back to 1, which one erasing statement then clears) and from
// erasing back to drawing (to drop the negative weights erasing left on
// blank paper, which would swallow later ink); restart() says such a cull
// was written.

#ifndef VARDEK_METAFONT_CULL_POLICY_H_
#define VARDEK_METAFONT_CULL_POLICY_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "geometry/polygon_fill.h"

namespace vardek {

inline constexpr std::uint64_t kCullSegments = 1000;
inline constexpr double kCullHeights = 20;

inline constexpr std::string_view kCullStatement = "cull currentpicture keeping (1,infinity);\n";

// The vertical extent of ink after which a cull is due, for a character
// `height_mm` high (taken as at least 1 mm).
inline double cull_budget_mm(float height_mm) {
  return kCullHeights * std::max(std::fabs(static_cast<double>(height_mm)), 1.0);
}

class CullPolicy {
 public:
  CullPolicy(double budget_mm, double pen_mm) : budget_mm_(budget_mm), pen_mm_(pen_mm) {}

  // True when a cull is due before the next statement; the count starts
  // afresh when it is.
  bool take_due() {
    if (!(lines_ >= kCullSegments || drawn_mm_ >= budget_mm_)) return false;
    lines_ = 0;
    drawn_mm_ = 0;
    return true;
  }

  // A cull was written for another reason: the count starts afresh.
  void restart() {
    lines_ = 0;
    drawn_mm_ = 0;
  }

  // The pen the lines that follow are drawn with.
  void set_pen(double pen_mm) { pen_mm_ = pen_mm; }

  // A line drawn, rising or falling `rise_mm`.
  void add_line(double rise_mm) {
    ++lines_;
    drawn_mm_ += rise_mm + pen_mm_;
  }
  // `count` lines drawn, rising or falling `rise_mm` in all.
  void add_lines(std::uint64_t count, double rise_mm) {
    lines_ += count;
    drawn_mm_ += rise_mm + static_cast<double>(count) * pen_mm_;
  }

  // The edges of a fill's contours, in thousandths of a millimetre.
  void add_fill(const std::vector<GridRing>& rings) {
    for (const GridRing& ring : rings) {
      lines_ += ring.size();
      for (std::size_t i = 0; i < ring.size(); ++i) {
        drawn_mm_ += static_cast<double>(std::llabs(ring[i].y - ring[(i + 1) % ring.size()].y)) / 1000;
      }
    }
  }

 private:
  double budget_mm_;
  double pen_mm_;
  std::uint64_t lines_ = 0;  // since the last cull
  double drawn_mm_ = 0;      // vertical extent of the lines since the last cull
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_CULL_POLICY_H_
