// The estimate of METAFONT's memory and time for a compact output; tested in
// tests/metafont/metafont_cost_test.cc.

#include "metafont/metafont_cost.h"

#include <algorithm>
#include <cmath>

#include "metafont/metafont_limits.h"

namespace vardek {

namespace {

// The bits set in `x` (std::popcount calls into the compiler's library
// where the processor's instruction may not be taken for granted).
int bits_set(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555;
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
}

// The columns from `lo` to `hi` of a row whose pixel differs from the one
// before it (column 0's from white): where the row changes between white
// and black.
std::int64_t changes(const std::uint64_t* row, std::int64_t lo, std::int64_t hi) {
  std::int64_t n = 0;
  for (std::int64_t w = lo / 64; w <= hi / 64; ++w) {
    const std::uint64_t before = w > 0 ? row[w - 1] >> 63 : 0;
    std::uint64_t x = row[w] ^ ((row[w] << 1) | before);
    if (w == lo / 64) x &= ~std::uint64_t{0} << (lo % 64);
    if (w == hi / 64) x &= ~std::uint64_t{0} >> (63 - hi % 64);
    n += bits_set(x);
  }
  return n;
}

// Whether column `c` of a row is black.
bool black(const std::uint64_t* row, std::int64_t c) { return c >= 0 && ((row[c / 64] >> (c % 64)) & 1) != 0; }

}  // namespace

MetafontCost::MetafontCost(const InkSampler& sampler)
    : sampler_(sampler),
      stride_(sampler.stride()),
      columns_(sampler.columns()),
      words_per_row_(static_cast<std::size_t>(sampler.columns() / 64) + 1),
      bits_(sampler.samples() * words_per_row_),
      new_in_row_(sampler.samples()),
      left_(sampler.samples(), INT32_MAX),
      right_(sampler.samples(), INT32_MIN) {}

void MetafontCost::ink(const InkSpans& ink, bool erase) {
  new_edges_ += ink.edges;
  counts_.edges_added += ink.edges;
  counts_.rows_travelled += ink.travel;
  inked_ = inked_ || ink.edges > 0;
  take_peak(static_cast<double>(ink.path_points));
  if (settled()) {
    sampler_.stop_spans();
    return;
  }
  for (const InkSpan& span : ink.spans) {
    paint(span.sample, span.lo, span.hi, erase);
    // Edges that go in between others of their row leave METAFONT's list
    // of the row out of the order its words lie in.
    std::int32_t& left = left_[span.sample];
    std::int32_t& right = right_[span.sample];
    (span.hi <= left || span.lo >= right ? beside_ : between_) += span.edges;
    left = std::min<std::int32_t>(left, span.lo);
    right = std::max<std::int32_t>(right, span.hi);
    std::uint32_t& in_row = new_in_row_[span.sample];
    sort_squares_ += (2.0 * in_row + span.edges) * span.edges;
    in_row += span.edges;
  }
}

void MetafontCost::line(Point a, Point b, double pen_mm, bool erase) {
  line_.clear();
  line_.travel = std::fabs(a.y - line_start_) * kPixelsPerMm;
  line_start_ = a.y;
  if (settled()) {
    line_.edges = sampler_.stroke_edges(std::fabs(b.y - a.y), 1, pen_mm);
  } else {
    sampler_.stroke(a, b, pen_mm, line_);
  }
  ink(line_, erase);
}

bool MetafontCost::settled() const { return seconds() > kSettledMetafontSeconds; }

void MetafontCost::paint(std::size_t k, std::int64_t lo, std::int64_t hi, bool erase) {
  lo = std::clamp<std::int64_t>(lo, 0, columns_);
  hi = std::clamp<std::int64_t>(hi, 0, columns_);
  if (hi <= lo) return;
  std::uint64_t* row = &bits_[k * words_per_row_];
  const auto w0 = static_cast<std::size_t>(lo / 64), w1 = static_cast<std::size_t>((hi - 1) / 64);
  const std::uint64_t first = ~std::uint64_t{0} << (lo % 64), last = ~std::uint64_t{0} >> (63 - (hi - 1) % 64);
  // Ink on ink already there (or white on white) changes nothing: most of
  // a dense picture's lines.
  if (w0 == w1) {
    const std::uint64_t mask = first & last;
    if ((row[w0] & mask) == (erase ? 0 : mask)) return;
  }
  // Inside the span the row no longer changes; at either end it does
  // where the pixel beside differs from the new ink.
  changes_ -= changes(row, lo, hi);
  for (std::size_t w = w0; w <= w1; ++w) {
    std::uint64_t mask = ~std::uint64_t{0};
    if (w == w0) mask &= first;
    if (w == w1) mask &= last;
    row[w] = erase ? row[w] & ~mask : row[w] | mask;
  }
  changes_ += (black(row, lo - 1) == erase ? 1 : 0) + (black(row, hi) == erase ? 1 : 0);
}

double MetafontCost::rows() const { return inked_ ? static_cast<double>(sampler_.rows()) : 0; }

double MetafontCost::words_now(double path_points) const {
  return kBaseWords + kWordsPerRow * rows() + picture_edges_ + new_edges_ + kWordsPerPathPoint * path_points;
}

void MetafontCost::take_peak(double path_points) { peak_words_ = std::max(peak_words_, words_now(path_points)); }

void MetafontCost::walk_picture() {
  counts_.edges_culled += picture_edges_;
  if (between_ > 0) {
    // The edges of rows whose words lie about in memory, each a wait for
    // memory once the words METAFONT has used no longer fit the
    // processor's cache: from kCachedWords, fully at a quarter more.
    const double beyond = std::clamp((peak_words_ / kCachedWords - 1) * 4, 0.0, 1.0);
    counts_.edges_uncached += picture_edges_ * between_ / (between_ + beside_) * beyond;
  }
  counts_.sort_steps += sort_squares_ * static_cast<double>(stride_) / 4;
}

void MetafontCost::cull() {
  take_peak(0);
  walk_picture();
  counts_.culls += 1;
  picture_edges_ = static_cast<double>(changes_ * stride_);
  new_edges_ = 0;
  std::fill(new_in_row_.begin(), new_in_row_.end(), 0);
  sort_squares_ = 0;
}

void MetafontCost::finish() {
  take_peak(0);
  walk_picture();
}

double MetafontCost::seconds() const {
  return kMetafontSecondsPerStatement * counts_.statements + kMetafontSecondsPerEdgeAdded * counts_.edges_added +
         kMetafontSecondsPerEdgeCulled * counts_.edges_culled +
         kMetafontSecondsPerUncachedEdge * counts_.edges_uncached +
         kMetafontSecondsPerSortStep * counts_.sort_steps +
         kMetafontSecondsPerRowTravelled * counts_.rows_travelled;
}

}  // namespace vardek
