// The ink of strokes and fills in a sample of a character's pixel rows;
// tested in tests/metafont/metafont_cost_test.cc.

#include "metafont/ink_sample.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "metafont/metafont_limits.h"

namespace vardek {

namespace {

// The samples reach this many pixels beyond the character's box on every
// side, for the pen's reach; ink beyond is cut off.
constexpr std::int64_t kMarginPixels = 16;

// Pixels from the origin to `mm`, no further than METAFONT reaches.
double pixels(double mm) { return std::clamp(mm * kPixelsPerMm, -4096.0, 4096.0); }

// Rounds down and up the numbers of pixels the samples deal in (well
// within 2^20 of 0 once clamped), without a call into the maths library.
std::int64_t floor_of(double x) { return static_cast<std::int64_t>(x + (1 << 20)) - (1 << 20); }
std::int64_t ceil_of(double x) { return -floor_of(-x); }

// The first column whose pixel's centre lies at or right of `x`, and the
// column after the last whose centre lies at or left of it, within the
// row (and the spare word after it).
std::int32_t first_column_from(double x, std::int64_t columns) {
  return static_cast<std::int32_t>(ceil_of(std::clamp(x - 0.5, -1.0, static_cast<double>(columns))));
}
std::int32_t end_column_before(double x, std::int64_t columns) {
  return static_cast<std::int32_t>(floor_of(std::clamp(x - 0.5, -1.0, static_cast<double>(columns))) + 1);
}

bool before(const InkSpan& a, const InkSpan& b) { return a.sample != b.sample ? a.sample < b.sample : a.lo < b.lo; }

// The span of columns [lo, hi) in sampled row `k` (columns and samples
// fit in 16 bits: InkSampler's constructor) with `edges` edges.
InkSpan span_of(std::uint32_t k, std::uint32_t edges, std::int32_t lo, std::int32_t hi) {
  return {static_cast<std::uint16_t>(k), static_cast<std::uint16_t>(std::min<std::uint32_t>(edges, UINT16_MAX)),
          static_cast<std::int16_t>(lo), static_cast<std::int16_t>(hi)};
}

}  // namespace

InkSpan joined(const InkSpan& span, std::uint32_t edges, std::int32_t lo, std::int32_t hi) {
  return span_of(span.sample, span.edges + edges, std::min<std::int32_t>(span.lo, lo),
                 std::max<std::int32_t>(span.hi, hi));
}

InkSampler::InkSampler(double width_mm, double height_mm, double depth_mm) {
  const double bottom = pixels(-depth_mm), top = pixels(height_mm - depth_mm);
  const double left = pixels(std::min(width_mm, 0.0)), right = pixels(std::max(width_mm, 0.0));
  first_row_ = floor_of(std::min(bottom, top)) - kMarginPixels;
  rows_ = ceil_of(std::max(bottom, top)) + kMarginPixels - first_row_ + 1;
  lowest_ = static_cast<double>(first_row_);
  top_ = static_cast<double>(rows_);
  stride_ = std::max<std::int64_t>(kMinSampleStride, (rows_ + kSampledRows - 1) / kSampledRows);
  // A row from each stride's rows, each a little further in than the one
  // before (by the golden ratio).
  for (std::int64_t k = 0; k * stride_ < rows_; ++k) {
    const double offset = std::fmod(static_cast<double>(k) * 0.6180339887498949, 1.0);
    sample_rows_.push_back(std::min(k * stride_ + floor_of(offset * static_cast<double>(stride_)), rows_ - 1));
  }
  // A stroke whose reach starts in row n (at n + f, 0 <= f < 1) reaches
  // the samples from the first above n on.
  next_sample_.resize(static_cast<std::size_t>(rows_) + 1);
  std::size_t k = 0;
  for (std::int64_t row = 0; row <= rows_; ++row) {
    while (k < sample_rows_.size() && sample_rows_[k] <= row) ++k;
    next_sample_[static_cast<std::size_t>(row)] = static_cast<std::uint32_t>(k);
  }
  sample_rows_.push_back(rows_ + 1);  // beyond every row a stroke reaches
  first_column_ = static_cast<double>(floor_of(left) - kMarginPixels);
  const std::int64_t span = ceil_of(right) - floor_of(left) + 2 * kMarginPixels + 1;
  // At most 8192 pixels and the margins: spans' columns fit 16 bits, as
  // do the samples' numbers.
  columns_ = (span + 63) / 64 * 64;
}

void InkSampler::path(const Point* points, std::size_t count, double pen_mm, InkSpans& ink) const {
  if (!spans_wanted_.load(std::memory_order_relaxed)) return;
  const double r = std::clamp(pen_mm, 0.0, 1000.0) * (kPixelsPerMm / 2);
  const double reach = r + 0.5, top = top_;
  const std::uint32_t* next = next_sample_.data();
  const std::int64_t* sampled = sample_rows_.data();
  Point p = points[0];
  for (std::size_t i = count == 1 ? 0 : 1; i < count; ++i) {
    const Point q = points[i];
    // The samples among the rows whose centres the pen reaches.
    const double low = std::min(p.y, q.y) - reach, high = std::min(std::max(p.y, q.y) + r - 0.5, top - 1);
    const auto row = static_cast<std::int64_t>(low > 0 ? (low < top ? low : top) : 0);
    const std::uint32_t k = next[row];
    if (static_cast<double>(sampled[k]) <= high) {
      if (p.y <= q.y) {
        stroke_rows(p, q, r, k, high, ink);
      } else {
        stroke_rows(q, p, r, k, high, ink);
      }
    }
    p = q;
  }
}

void InkSampler::stroke_rows(Point p, Point q, double r, std::uint32_t k, double last, InkSpans& ink) const {
  // Where the stroke meets a row (p lies lowest): a line less steep than
  // the pen is high, a bar with round ends; a steeper one, the band of the
  // pen's width along it, and beyond its ends the round ends.
  const Point d = q - p;
  const double x_low = std::min(p.x, q.x) - r, x_high = std::max(p.x, q.x) + r;
  const bool flat = d.y < r;
  const double run = flat ? 0 : d.x / d.y;                                    // x per row along the line
  const double half = flat ? 0 : r * std::sqrt(d.x * d.x + d.y * d.y) / d.y;  // of the band across a row
  const double middle = (p.y + q.y) / 2;
  for (; static_cast<double>(sample_rows_[k]) <= last; ++k) {
    const double y = static_cast<double>(sample_rows_[k]) + 0.5;
    double left, right;
    if (flat) {
      const double off = std::max(std::fabs(y - middle) - d.y / 2, 0.0);
      const double chord = std::sqrt(std::max(r * r - off * off, 0.0));
      left = x_low + r - chord;
      right = x_high - r + chord;
    } else if (y < p.y || y > q.y) {
      const Point& end = y < p.y ? p : q;
      const double off = y - end.y;
      const double chord = std::sqrt(std::max(r * r - off * off, 0.0));
      left = end.x - chord;
      right = end.x + chord;
    } else {
      const double centre = p.x + (y - p.y) * run;
      left = std::max(centre - half, x_low);
      right = std::min(centre + half, x_high);
    }
    const std::int32_t lo = first_column_from(left, columns_), hi = end_column_before(right, columns_);
    if (lo >= hi) continue;
    // Lines that follow on from each other meet in a row: one span.
    if (!ink.spans.empty()) {
      InkSpan& before = ink.spans.back();
      if (before.sample == k && lo <= before.hi && hi >= before.lo) {
        before = joined(before, 2, lo, hi);
        continue;
      }
    }
    ink.spans.push_back(span_of(k, 2, lo, hi));
  }
}

void InkSampler::fill(const std::vector<GridRing>& contours, InkSpans& ink) const {
  // Where the edges cross the sampled rows, as spans of no width for now.
  const std::size_t start = ink.spans.size();
  const bool spans = spans_wanted_.load(std::memory_order_relaxed);
  // METAFONT goes from where one contour starts to the next row by row.
  for (std::size_t c = 1; c < contours.size(); ++c) {
    if (contours[c].empty() || contours[c - 1].empty()) continue;
    ink.travel += static_cast<double>(std::llabs(contours[c][0].y - contours[c - 1][0].y)) / 1000 * kPixelsPerMm;
  }
  for (const GridRing& ring : contours) {
    ink.path_points = std::max(ink.path_points, ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const GridPoint& a = ring[i];
      const GridPoint& b = ring[(i + 1) % ring.size()];
      Point p = pixel({static_cast<double>(a.x) / 1000, static_cast<double>(a.y) / 1000});
      Point q = pixel({static_cast<double>(b.x) / 1000, static_cast<double>(b.y) / 1000});
      if (p.y == q.y) continue;
      if (p.y > q.y) std::swap(p, q);
      // The rows whose centre lines the edge crosses, a word each.
      const std::int64_t first = ceil_of(std::clamp(p.y - 0.5, 0.0, top_));
      const std::int64_t last = ceil_of(std::clamp(q.y - 0.5, 0.0, top_)) - 1;
      if (last < first) continue;
      ink.edges += static_cast<double>(last - first + 1);
      if (!spans) continue;
      const double run = (q.x - p.x) / (q.y - p.y);
      for (std::uint32_t k = first > 0 ? next_sample_[static_cast<std::size_t>(first - 1)] : 0;
           sample_rows_[k] <= last; ++k) {
        const double y = static_cast<double>(sample_rows_[k]) + 0.5;
        const std::int32_t column = first_column_from(p.x + (y - p.y) * run, columns_);
        ink.spans.push_back(span_of(k, 1, column, column));
      }
    }
  }
  // Inside lies between the first crossing of a row and the second, the
  // third and the fourth, ...
  std::sort(ink.spans.begin() + static_cast<std::ptrdiff_t>(start), ink.spans.end(), before);
  std::size_t out = start;
  for (std::size_t i = start; i + 1 < ink.spans.size(); i += 2) {
    const InkSpan& enter = ink.spans[i];
    const InkSpan& leave = ink.spans[i + 1];
    if (leave.sample != enter.sample) {
      --i;  // an odd crossing (a contour cut off at the samples' edge): it starts no span
      continue;
    }
    ink.spans[out++] = span_of(enter.sample, 2, enter.lo, leave.lo);
  }
  ink.spans.resize(out);
}

void InkSampler::merge(InkSpans& ink) {
  std::vector<InkSpan>& spans = ink.spans;
  if (spans.size() < 2) return;
  std::sort(spans.begin(), spans.end(), before);
  std::size_t out = 0;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    InkSpan& last = spans[out];
    if (spans[i].sample == last.sample && spans[i].lo <= last.hi) {
      last = joined(last, spans[i].edges, spans[i].lo, spans[i].hi);
    } else {
      spans[++out] = spans[i];
    }
  }
  spans.resize(out + 1);
}

}  // namespace vardek
