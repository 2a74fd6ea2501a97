// What METAFONT's work on a compact output costs at 600 dpi, estimated as
// the file is written: the main memory its picture takes at the peak, and
// the time it takes.
//
// METAFONT keeps a picture as a list of edges in every pixel row, a word
// each, and two words for the row. A draw adds two edges to each row its
// stroke crosses (where the pen's outline enters and leaves it), a fill
// one for each row every edge of its contours crosses; they wait unsorted
// in their rows until the next cull. A cull sorts each row's new edges
// into it (an insertion sort, one step for each edge passed), walks the
// whole picture and keeps an edge only where the row turns from white to
// black or back. So the memory at a cull, the peak, is the picture after
// the last cull, the edges added since, the rows and the path in hand; and
// much of the time goes to culls, each a walk through the whole picture,
// however little was added since the last. The walk waits for memory at
// every edge once METAFONT has used more words than the processor's cache
// holds, in rows whose edges came in out of order (their words lie about);
// and METAFONT goes row by row from where one statement starts to the next.
//
// The model keeps the ink in a sample of the rows (ink_sample.h) as a
// bitmap, sets and clears every stroke and fill in it in the order they
// are written and counts the changes from white to black and back in it:
// that count, times the rows each sample stands for, is the picture's
// edges. The edges added since the last cull are counted for all rows,
// the sampled rows count theirs for the sort, and ink that goes in between
// ink already in its row counts towards the rows out of order. The
// seconds each unit of work takes are in metafont_limits.h, measured in
// bench/RESULTS.md. The work here is a few steps for each span of ink; the
// bitmap is of fixed size (at most 35 KB).

#ifndef VARDEK_METAFONT_METAFONT_COST_H_
#define VARDEK_METAFONT_METAFONT_COST_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/point.h"
#include "metafont/ink_sample.h"
#include "metafont/metafont_limits.h"
#include "metafont/metafont_work.h"

namespace vardek {

class MetafontCost : public MetafontWork {
 public:
  // For the character `sampler` samples (which must outlive the estimate).
  explicit MetafontCost(const InkSampler& sampler);

  // What was written (metafont_work.h); a line's ink is worked out here.
  void ink(const InkSpans& ink, bool erase) override;
  void line(Point a, Point b, double pen_mm, bool erase) override;
  void statements(double count) override { counts_.statements += count; }
  void cull() override;
  // The character ends: METAFONT ships the picture out.
  void finish();

  // The peak of main memory so far, in words.
  double words() const { return peak_words_; }
  // Whether METAFONT is sure to take far longer over the character than
  // is warned of (kSettledMetafontSeconds), whatever follows. The picture
  // is no longer worked out then: its edges stay as they are, and the
  // figures are a little low, but no lower than what is warned of.
  bool settled() const;
  // The time METAFONT takes for what was written so far, in seconds.
  double seconds() const;

  // What the estimates are made of, for the tests and the calibration.
  struct Counts {
    double statements = 0;
    double edges_added = 0;     // words of edges added by draws and fills
    double edges_culled = 0;    // of the picture as the cull before left it, over all culls and the shipout
    double edges_uncached = 0;  // of those, the ones out of order in memory that METAFONT's cache misses
    double sort_steps = 0;      // of the insertion sorts, over all culls and the shipout
    double rows_travelled = 0;  // from statement to statement
    double culls = 0;
  };
  const Counts& counts() const { return counts_; }
  // The picture's edges as the last cull left them, and the edges added
  // since.
  double picture_edges() const { return picture_edges_; }
  double new_edges() const { return new_edges_; }

 private:
  // Sets (clears, when `erase`) columns [lo, hi) of the sampled row `k`.
  void paint(std::size_t k, std::int64_t lo, std::int64_t hi, bool erase);
  // The words in use now, and the peak with them, `path_points` the
  // points of the path METAFONT is working on.
  double words_now(double path_points) const;
  void take_peak(double path_points);
  // The work of a cull, or of the shipout.
  void walk_picture();
  // The rows of the picture: those of the character, once it has ink.
  double rows() const;

  const InkSampler& sampler_;
  std::int64_t stride_;
  std::int64_t columns_;
  std::size_t words_per_row_;              // with a spare word of white
  std::vector<std::uint64_t> bits_;        // the ink of the sampled rows
  std::vector<std::uint32_t> new_in_row_;  // edges added to each sampled row since the last cull
  // The columns each sampled row has been inked from and to, and the ink
  // (edges) that went in between ink already there, or beside it.
  std::vector<std::int32_t> left_, right_;
  double between_ = 0, beside_ = 0;
  InkSpans line_;             // of line()
  double line_start_ = 0;     // of the last line()
  double sort_squares_ = 0;   // of new_in_row_, summed
  std::int64_t changes_ = 0;  // between white and black, in the sampled rows
  bool inked_ = false;        // the picture has rows: all the sampler's
  double picture_edges_ = 0;
  double new_edges_ = 0;
  double peak_words_ = 0;
  Counts counts_;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_METAFONT_COST_H_
