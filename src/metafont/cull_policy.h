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
// blank paper, which would swallow later ink): a fold.
//
// The culls have one owner. CullPolicy decides, in the order the
// statements are cut, which cull comes before each statement and area
// (before()), and the culls between a shade's lines (take_due()).
// CullWriter writes them, in the order the text goes out, and tells the
// estimate of METAFONT's work of each: the cull before a statement or an
// area, culls between a fill's bands and a shade's lines, and a fold
// carried past an area that turned out to write nothing.

#ifndef VARDEK_METAFONT_CULL_POLICY_H_
#define VARDEK_METAFONT_CULL_POLICY_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "geometry/polygon_fill.h"
#include "metafont/metafont_work.h"
#include "platform/output_file.h"

namespace vardek {

inline constexpr std::uint64_t kCullSegments = 1000;
inline constexpr double kCullHeights = 20;

inline constexpr std::string_view kCullStatement = "cull currentpicture keeping (1,infinity);\n";

// The vertical extent of ink after which a cull is due, for a character
// `height_mm` high (taken as at least 1 mm).
inline double cull_budget_mm(float height_mm) {
  return kCullHeights * std::max(std::fabs(static_cast<double>(height_mm)), 1.0);
}

// Why a cull comes before a statement or an area.
enum class CullReason : std::uint8_t {
  kNone,
  kDue,   // the count calls for it: left out with an area that writes nothing
  kFold,  // the ink turns from drawing to erasing or back: it must come
};

class CullPolicy {
 public:
  CullPolicy(double budget_mm, double pen_mm) : budget_mm_(budget_mm), pen_mm_(pen_mm) {}

  // The cull before the next statement or area, which draws (erases, when
  // `erasing`): a fold where the ink turns, else one when due.
  CullReason before(bool erasing) {
    const bool fold = erasing ? last_ == Mark::kDrew : last_ == Mark::kErased;
    last_ = erasing ? Mark::kErased : Mark::kDrew;
    if (fold) {
      restart();
      return CullReason::kFold;
    }
    return take_due() ? CullReason::kDue : CullReason::kNone;
  }

  // True when a cull is due before the next statement; the count starts
  // afresh when it is.
  bool take_due() {
    if (!(lines_ >= kCullSegments || drawn_mm_ >= budget_mm_)) return false;
    lines_ = 0;
    drawn_mm_ = 0;
    return true;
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
  // What the last statement did to the picture.
  enum class Mark : std::uint8_t { kNothing, kDrew, kErased };

  void restart() {
    lines_ = 0;
    drawn_mm_ = 0;
  }

  double budget_mm_;
  double pen_mm_;
  std::uint64_t lines_ = 0;  // since the last cull
  double drawn_mm_ = 0;      // vertical extent of the lines since the last cull
  Mark last_ = Mark::kNothing;
};

// Writes the culls CullPolicy decided on into the text, and tells `cost`.
class CullWriter {
 public:
  CullWriter(OutputFile& out, MetafontWork& cost) : out_(out), cost_(cost) {}

  // Before draw statements, or an area that writes something: the cull
  // `reason` calls for, or the fold carried from before.
  void before(CullReason reason) {
    if (reason != CullReason::kNone || fold_due_) write();
    fold_due_ = false;
  }
  // An area that writes nothing: the fold it called for is carried to what
  // follows.
  void skip(CullReason reason) { fold_due_ = fold_due_ || reason == CullReason::kFold; }
  // A cull between the bands of a fill or the lines of a shade.
  void between() { write(); }

 private:
  void write() {
    out_.write(kCullStatement);
    cost_.cull();
  }

  OutputFile& out_;
  MetafontWork& cost_;
  bool fold_due_ = false;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_CULL_POLICY_H_
