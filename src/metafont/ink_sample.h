// Where a character's strokes and fills put ink in a sample of its pixel
// rows at 600 dpi, for the estimate of METAFONT's work (metafont_cost.h):
// at most kSampledRows rows, one from each stretch of stride() rows over
// the character and a margin for the pen, each standing for its stretch
// (a little further into it than the one before, so that lines a regular
// distance apart do not all fall between them). A stroke inks in a row
// what its round pen covers (the pixels whose centres lie within half the
// pen's width of the line), a fill the pixels whose centres lie inside its
// contours, as METAFONT fills with autorounding 0. The sampler only works
// the spans out, on whatever thread; the estimate takes them in the order
// they are written.

#ifndef VARDEK_METAFONT_INK_SAMPLE_H_
#define VARDEK_METAFONT_INK_SAMPLE_H_

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/point.h"
#include "geometry/polygon_fill.h"
#include "metafont/metafont_limits.h"

namespace vardek {

// Columns [lo, hi) of a sampled row, and the edges the strokes or
// contours that ink them add to that row of METAFONT's picture (as many as
// 16 bits count). Eight bytes: a drawing's chunks in flight hold one for
// each line in each sampled row it reaches.
struct InkSpan {
  std::uint16_t sample;
  std::uint16_t edges;
  std::int16_t lo;
  std::int16_t hi;
  // The span of `edges` more than `span` (no more than 16 bits count).
  friend InkSpan joined(const InkSpan& span, std::uint32_t edges, std::int32_t lo, std::int32_t hi);
};

// The ink of some statements written together: a piece of a draw
// statement, or a band of a fill.
struct InkSpans {
  std::vector<InkSpan> spans;
  double edges = 0;             // words of edges they add to METAFONT's picture, in all rows
  std::size_t path_points = 0;  // the longest path METAFONT holds for them (a fill's contour)
  double travel = 0;            // rows METAFONT goes up or down from one statement's start to the next

  void clear() {
    spans.clear();
    edges = 0;
    path_points = 0;
    travel = 0;
  }
};

class InkSampler {
 public:
  // For a character `width_mm` wide and `height_mm` high (either sign)
  // whose baseline lies `depth_mm` above its lowest point.
  InkSampler(double width_mm, double height_mm, double depth_mm = 0);

  // The edges of lines drawn with a round pen `pen_mm` wide that rise and
  // fall `rise_mm` in all: two in each row the pen reaches, as many rows
  // as the lines rise and the pen is high (no pen higher than the rows).
  double stroke_edges(double rise_mm, double lines, double pen_mm) const {
    return 2 * (rise_mm * kPixelsPerMm + lines * std::min(pen_mm * kPixelsPerMm, top_));
  }
  // Adds the ink of a line from `a` to `b` (millimetres from the
  // character's origin, within its rows) drawn with a round pen `pen_mm`
  // wide.
  void stroke(Point a, Point b, double pen_mm, InkSpans& ink) const {
    const Point line[2] = {pixel(a), pixel(b)};
    const double rise = std::fabs(std::clamp(line[1].y, 0.0, top_) - std::clamp(line[0].y, 0.0, top_));
    ink.edges += stroke_edges(rise / kPixelsPerMm, 1, pen_mm);
    path(line, 2, pen_mm, ink);
  }
  // Adds the spans of the lines of a path through `count` points in the
  // sampler's units (pixel()), or of a dot of the pen at a single point;
  // its edges are the caller's to count (stroke_edges()).
  void path(const Point* points, std::size_t count, double pen_mm, InkSpans& ink) const;
  // A point in the sampler's units: pixels right of its first column and
  // above its first row.
  Point pixel(Point mm) const { return {mm.x * kPixelsPerMm - first_column_, mm.y * kPixelsPerMm - lowest_}; }
  // Adds the ink of contours filled together (thousandths of a millimetre
  // from the origin): an edge in every row each edge of a contour crosses.
  void fill(const std::vector<GridRing>& contours, InkSpans& ink) const;
  // Joins the spans of a row that overlap or touch: the ink of one
  // statement, or of strokes of one pen, in any order.
  static void merge(InkSpans& ink);

  // The estimate has no more use for spans (MetafontCost::settled()): the
  // sampler leaves them out from now on, on every thread, and only counts
  // the edges.
  void stop_spans() const { spans_wanted_.store(false, std::memory_order_relaxed); }

  std::size_t samples() const { return sample_rows_.size() - 1; }
  // The rows the samples stand for.
  std::int64_t rows() const { return rows_; }
  std::int64_t stride() const { return stride_; }
  // Columns of a row; the bitmap of the estimate keeps a spare word of
  // white beyond them.
  std::int64_t columns() const { return columns_; }

 private:
  // The stroke's spans in the sampled rows from sample `k` up to row
  // `last` (within the samples' rows).
  void stroke_rows(Point p, Point q, double r, std::uint32_t k, double last, InkSpans& ink) const;

  // Rows are counted from the lowest the samples stand for, METAFONT's
  // row first_row_.
  std::int64_t first_row_;
  double lowest_;                           // first_row_, as a number of pixels
  std::int64_t rows_;                       // that the samples stand for
  double top_;                              // rows_, as a number of pixels
  std::int64_t stride_;                     // rows each sample stands for
  std::vector<std::int64_t> sample_rows_;   // and after them one beyond all rows
  std::vector<std::uint32_t> next_sample_;  // for each row and the one beyond, the first sample above its start
  double first_column_;                     // METAFONT's number of the first column
  std::int64_t columns_;
  mutable std::atomic<bool> spans_wanted_{true};
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_INK_SAMPLE_H_
