// The estimate of METAFONT's memory for fills; tested in tests/metafont/fill_memory_test.cc.

#include "metafont/fill_memory.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "metafont/metafont_limits.h"

namespace vardek {

namespace {

// Pixels across `mm`, with a pixel to spare on each side; no more than
// METAFONT takes (beyond, the size warning speaks).
std::size_t pixels(double mm) {
  return static_cast<std::size_t>(std::min(std::fabs(mm) * kPixelsPerMm, 4096.0)) + 2;
}

}  // namespace

FillMemory::FillMemory(double width_mm, double height_mm) : rows_(pixels(height_mm)), columns_(pixels(width_mm)) {}

void FillMemory::add(const std::vector<GridRing>& band) {
  if (bits_.empty()) bits_.assign((rows_ * columns_ + 63) / 64, 0);
  const double before = picture_;
  double rows = 0, points = 0;
  for (const GridRing& ring : band) {
    points += static_cast<double>(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) rows += add_edge(ring[i], ring[(i + 1) % ring.size()]);
  }
  peak_ = std::max(peak_, (before + rows) * kWordsPerEdgeRow + points * kWordsPerFillPoint);
}

// Marks the pixels the edge from `a` to `b` crosses, one in each row whose
// centre line it crosses; returns the number of rows.
double FillMemory::add_edge(GridPoint a, GridPoint b) {
  auto at = [](std::int64_t v) { return std::fabs(static_cast<double>(v)) / 1000 * kPixelsPerMm; };
  double xa = at(a.x), ya = at(a.y), xb = at(b.x), yb = at(b.y);
  if (ya > yb) {
    std::swap(xa, xb);
    std::swap(ya, yb);
  }
  const auto last_row = static_cast<double>(rows_ - 1), last_column = static_cast<double>(columns_ - 1);
  const double first = std::min(std::ceil(ya - 0.5), last_row), end = std::min(std::ceil(yb - 0.5), last_row);
  for (double r = first; r < end; ++r) {
    if (steps_ == kMaxSteps) {
      ++picture_;
      continue;
    }
    ++steps_;
    const auto row = static_cast<std::size_t>(r);
    const double x = xa + (xb - xa) * (r + 0.5 - ya) / (yb - ya);
    const std::size_t cell = row * columns_ + static_cast<std::size_t>(std::clamp(x, 0.0, last_column));
    const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
    bits_[cell / 64] ^= bit;
    picture_ += (bits_[cell / 64] & bit) != 0 ? 1 : -1;
  }
  return std::max(end - first, 0.0);
}

}  // namespace vardek
