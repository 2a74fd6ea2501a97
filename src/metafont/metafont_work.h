// What the compact writer tells the estimate of METAFONT's work
// (metafont_cost.h) as it writes: each cull, the ink of each run of draw
// statements and each fill band, each line of a shade and how many
// statements. An interface, so that the writer need not know whether the
// estimate takes it on the spot (MetafontCost) or on a thread of its own
// (MetafontCostThread, metafont_cost_thread.h); its calls come once for
// each statement or run of them, never for each point.

#ifndef VARDEK_METAFONT_METAFONT_WORK_H_
#define VARDEK_METAFONT_METAFONT_WORK_H_

#include "geometry/point.h"
#include "metafont/ink_sample.h"

namespace vardek {

class MetafontWork {
 public:
  virtual ~MetafontWork() = default;
  // The ink of statements just written (undraw or unfill, when `erase`):
  // a run of draw statements, or a band of a fill.
  virtual void ink(const InkSpans& ink, bool erase) = 0;
  // A line of a draw statement (undraw, when `erase`) from `a` to `b` in
  // millimetres from the character's origin, drawn with a round pen
  // `pen_mm` wide: a line of a shade.
  virtual void line(Point a, Point b, double pen_mm, bool erase) = 0;
  // `count` statements were written: draws, fills, lines of a shade.
  virtual void statements(double count) = 0;
  // A cull was written.
  virtual void cull() = 0;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_METAFONT_WORK_H_
