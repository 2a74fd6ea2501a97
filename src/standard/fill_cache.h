// The fills the plotter works out (geometry/polygon_fill.h), the last of them kept
// and the work they may cost bounded.
//
// - A fill worked out again as it was (FP;FP;, say) is not worked out
//   again, and not drawn again where it would add nothing: in the ink it
//   was drawn in last, once its area is filled or its lines are drawn
//   solid, or with the strokes it was drawn with last. Ink that erases
//   anything, and ink drawn after a fill that erases, make the next fill
//   draw again (forget_drawn).
// - The work fills may cost is bounded by the drawing's size:
//   kFillWorkBudget to start with, and kFillWorkPerPoint more for every
//   point put in the polygon buffer. A fill that finds it spent, or that
//   is too complex to work out, is drawn as its outline, so that a drawing
//   that fills one complex polygon again and again, with a different rule,
//   window or hatching each time, cannot keep the reading busy for hours.
// - Hatching denser than geometry/polygon_fill.h draws line by line is filled
//   solid.

#ifndef VARDEK_STANDARD_FILL_CACHE_H_
#define VARDEK_STANDARD_FILL_CACHE_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/point.h"
#include "geometry/polygon_fill.h"
#include "standard/fill_type.h"
#include "standard/line_types.h"
#include "standard/polygon_buffer.h"
#include "store/ink_tone.h"

namespace vardek {

inline constexpr std::uint64_t kFillWorkBudget = 100000000;
inline constexpr std::uint64_t kFillWorkPerPoint = 1000;

// What a fill is worked out from.
struct FillKey {
  std::uint64_t polygon_version;
  FillRule rule;
  std::optional<Rect> window;
  HatchStyle hatching;
  bool with_area;  // hatching: the area's contours too (to erase it first)
  friend bool operator==(const FillKey&, const FillKey&) = default;
};

// The ink a fill is drawn in: the pen's width and the tone of its area
// (store/ink_tone.h), and whether it first erases the area.
struct FillInk {
  double width;
  InkTone tone;
  bool erase_first;
  friend bool operator==(const FillInk&, const FillInk&) = default;
};

// A fill as worked out: drawn as its outline, or as hatch lines, or else
// as the filled contours (which hatching has too when the key asks).
struct WorkedFill {
  bool outline = false;        // too complex, or beyond the budget
  std::vector<Ring> contours;  // of the area, inside the window
  bool hatched = false;        // drawn as the lines
  std::vector<Point> lines;    // of hatching, in pairs
};

class FillCache {
 public:
  // The fill `key` gives of `polygon` (whose version the key holds), to be
  // drawn with `strokes` in `ink`; null when drawing it would add nothing
  // to what was drawn of it before.
  const WorkedFill* fill(const FillKey& key, const PolygonBuffer& polygon, const Strokes& strokes,
                         const FillInk& ink);
  // Something was erased: the last fill, drawn again, would not add
  // nothing.
  void forget_drawn() {
    drawn_whole_ = false;
    drawn_with_.reset();
  }

 private:
  void work_out(const FillKey& key, const PolygonBuffer& polygon);

  FillKey key_{~std::uint64_t{0}, FillRule::kEvenOdd, std::nullopt, {}, false};
  WorkedFill worked_;
  std::optional<FillInk> drawn_in_;                    // the ink it was drawn in last
  bool drawn_whole_ = false;                           // filled, or its lines drawn solid
  std::optional<Strokes> drawn_with_;                  // its lines drawn in a pattern
  std::uint64_t complex_version_ = ~std::uint64_t{0};  // the buffer found too complex to fill
  std::uint64_t budget_ = kFillWorkBudget;             // the work fills may still cost
  std::uint64_t budget_points_ = 0;                    // the points of the buffer the budget has grown by
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_FILL_CACHE_H_
