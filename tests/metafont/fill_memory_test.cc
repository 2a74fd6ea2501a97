// The estimate of METAFONT's memory for fills: words for the pixel rows
// each edge crosses and for the points of the band, and a picture in which
// pixels crossed twice change nothing.

#include "metafont/fill_memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "metafont/metafont_limits.h"

namespace vardek {
namespace {

// A square band `side` thousandths of a millimetre wide from (x, 0).
std::vector<GridRing> square(std::int64_t x, std::int64_t side) {
  return {{{x, 0}, {x + side, 0}, {x + side, side}, {x, side}}};
}

TEST(FillMemory, CountsTheRowsEachEdgeCrossesAndThePoints) {
  FillMemory memory(30, 30);
  EXPECT_EQ(memory.words(), 0) << "no fill, no memory";
  memory.add(square(1000, 10000));
  // Two upright edges of 10 mm, about 236 rows each; the flat ones none.
  const double rows = 2 * 10 * kPixelsPerMm;
  EXPECT_NEAR(memory.words(), rows * kWordsPerEdgeRow + 4 * kWordsPerFillPoint, 2 * kWordsPerEdgeRow);
}

TEST(FillMemory, PixelsCrossedTwiceChangeNothing) {
  FillMemory once(30, 30), twice(30, 30);
  once.add(square(1000, 10000));
  const double one_band = once.words();
  // The same square again: the picture held it, so the peak grows, but the
  // pixels fold back to nothing and a third time costs no more.
  twice.add(square(1000, 10000));
  twice.add(square(1000, 10000));
  const double peak = twice.words();
  EXPECT_GT(peak, one_band);
  twice.add(square(1000, 10000));
  EXPECT_EQ(twice.words(), peak);
  // Two squares side by side share an edge, which leaves no pixel in the
  // picture: the band after them finds a smaller picture.
  FillMemory apart(30, 30), sharing(30, 30);
  apart.add(square(1000, 5000));
  apart.add(square(10000, 5000));
  sharing.add(square(1000, 5000));
  sharing.add(square(6000, 5000));
  EXPECT_EQ(sharing.words(), apart.words());
  apart.add(square(20000, 5000));
  sharing.add(square(20000, 5000));
  EXPECT_NEAR(apart.words() - sharing.words(), 2 * 5 * kPixelsPerMm * kWordsPerEdgeRow, 2 * kWordsPerEdgeRow);
}

TEST(FillMemory, ACharacterBeyondMetafontsReachCountsNoMoreRowsThanItTakes) {
  // 4096 pixels and one to spare on either side, whatever the size.
  FillMemory memory(1e7, 1e7);
  memory.add(square(0, 1000000000000));
  EXPECT_LE(memory.words(), 2 * 4098 * kWordsPerEdgeRow + 4 * kWordsPerFillPoint);
  EXPECT_GT(memory.words(), 2 * 4000 * kWordsPerEdgeRow);
}

}  // namespace
}  // namespace vardek
