// The estimate of METAFONT's memory and time: the edges each stroke and fill
// adds to the rows it crosses, the picture a cull leaves (an edge wherever
// a row turns from white to black or back), the peak of both, and the work
// of culls, sorts and statements. The figures METAFONT itself reports for
// such pictures are in the program tests (tests/program/metafont_test.cc).

#include "metafont/metafont_cost.h"

#include <gtest/gtest.h>

#include <vector>

#include "metafont/metafont_cost_thread.h"
#include "metafont/metafont_limits.h"

namespace vardek {
namespace {

// A square band `side` thousandths of a millimetre wide from (x, 0).
std::vector<GridRing> square(std::int64_t x, std::int64_t side) {
  return {{{x, 0}, {x + side, 0}, {x + side, side}, {x, side}}};
}

constexpr double kPx = kPixelsPerMm;

// The estimate for a character `width` by `height` millimetres, with its
// sampler, and fills and lines as the writer hands them on. The picture is
// counted in samples of stride() rows, so its edges are good to a sample's
// worth.
struct Estimate {
  InkSampler sampler;
  MetafontCost cost{sampler};
  Estimate(double width, double height) : sampler(width, height) {}
  void fill(const std::vector<GridRing>& contours, bool erase) {
    InkSpans ink;
    sampler.fill(contours, ink);
    cost.ink(ink, erase);
  }
  void line(Point a, Point b, double pen, bool erase) { cost.line(a, b, pen, erase); }
  void cull() { cost.cull(); }
  double words() const { return cost.words(); }
  double new_edges() const { return cost.new_edges(); }
  double picture_edges() const { return cost.picture_edges(); }
  const MetafontCost::Counts& counts() const { return cost.counts(); }
  double stride() const { return static_cast<double>(sampler.stride()); }
  double rows() const { return static_cast<double>(sampler.rows()); }
};

TEST(MetafontCost, AFillTakesAWordForEveryRowEachEdgeCrossesAndItsPoints) {
  Estimate cost(30, 30);
  EXPECT_EQ(cost.words(), 0) << "nothing drawn, nothing counted";
  cost.fill(square(1000, 10000), false);
  // Two upright edges of 10 mm, about 236 rows each; the flat ones none.
  const double rows = 10 * kPx;
  EXPECT_NEAR(cost.new_edges(), 2 * rows, 2);
  // Beside them, two words for each row of the character, and the path.
  EXPECT_NEAR(cost.words(), kBaseWords + kWordsPerRow * cost.rows() + 2 * rows + 4 * kWordsPerPathPoint, 4);
  // The cull leaves an edge where each row enters the square and one where
  // it leaves.
  cost.cull();
  EXPECT_EQ(cost.new_edges(), 0);
  EXPECT_NEAR(cost.picture_edges(), 2 * rows, 2 * cost.stride());
}

TEST(MetafontCost, InkThatCoversInkAddsNoEdgesToThePicture) {
  Estimate once(30, 30), twice(30, 30);
  once.fill(square(1000, 10000), false);
  once.cull();
  // The same square again: its edges wait in the rows until the cull, so
  // the peak grows, but the picture is the same and a third time costs no
  // more.
  twice.fill(square(1000, 10000), false);
  twice.cull();
  twice.fill(square(1000, 10000), false);
  twice.cull();
  const double peak = twice.words();
  EXPECT_GT(peak, once.words());
  EXPECT_EQ(twice.picture_edges(), once.picture_edges());
  twice.fill(square(1000, 10000), false);
  twice.cull();
  EXPECT_EQ(twice.words(), peak);
  // Two squares side by side make one rectangle: two edges a row, as for
  // one square; two squares apart four.
  Estimate apart(30, 30), sharing(30, 30);
  apart.fill(square(1000, 5000), false);
  apart.fill(square(10000, 5000), false);
  sharing.fill(square(1000, 5000), false);
  sharing.fill(square(6000, 5000), false);
  apart.cull();
  sharing.cull();
  const double rows = 5 * kPx;
  EXPECT_NEAR(sharing.picture_edges(), 2 * rows, 2 * sharing.stride());
  EXPECT_NEAR(apart.picture_edges(), 4 * rows, 4 * apart.stride());
}

TEST(MetafontCost, ACharacterBeyondMetafontsReachCountsNoMoreRowsThanItTakes) {
  // 4096 pixels and a margin for the pen, whatever the size.
  Estimate cost(1e7, 1e7);
  EXPECT_LT(cost.rows(), 4096 + 64);
  cost.fill(square(0, 1000000000000), false);
  EXPECT_LE(cost.new_edges(), 2 * cost.rows());
  EXPECT_GT(cost.new_edges(), 2 * 4000);
  // A line far beyond, with a pen far wider: two edges in every row, and
  // as many again for the pen.
  cost.line({0, 0}, {1e9, 1e9}, 1e6, false);
  EXPECT_LE(cost.new_edges(), 6 * cost.rows());
  cost.cull();
  EXPECT_LE(cost.words(), kBaseWords + 8 * cost.rows());
}

TEST(MetafontCost, AStrokeAddsTwoEdgesToEveryRowItsPenReaches) {
  Estimate cost(60, 60);
  // Upright, 40 mm and the pen's 0.3 mm high.
  cost.line({10, 5}, {10, 45}, 0.3, false);
  const double rows = 40.3 * kPx;
  EXPECT_NEAR(cost.new_edges(), 2 * rows, 2);
  // Flat, only the pen's rows; at 45 degrees the rise and the pen.
  cost.line({5, 50}, {55, 50}, 0.3, false);
  EXPECT_NEAR(cost.new_edges(), 2 * rows + 2 * 0.3 * kPx, 4);
  cost.line({5, 5}, {25, 25}, 0.3, false);
  EXPECT_NEAR(cost.new_edges(), 2 * rows + 2 * 20.6 * kPx, 6);
  // A dot is the pen's rows.
  Estimate dot(60, 60);
  dot.line({30, 30}, {30, 30}, 2, false);
  EXPECT_NEAR(dot.new_edges(), 2 * 2 * kPx, 2);
}

TEST(MetafontCost, StrokesApartEachAddTheirOwnEdgesToThePicture) {
  // 100 upright lines 1 mm apart, a 0.3 mm pen: every row of their 50 mm
  // crosses each of them, two edges apiece.
  Estimate apart(110, 60), together(110, 60);
  for (int i = 0; i < 100; ++i) {
    apart.line({5.0 + i, 5}, {5.0 + i, 55}, 0.3, false);
    together.line({5.0 + i * 0.05, 5}, {5.0 + i * 0.05, 55}, 0.3, false);
  }
  const double rows = 50.3 * kPx;
  EXPECT_NEAR(apart.new_edges(), 200 * rows, 200);
  EXPECT_NEAR(together.new_edges(), 200 * rows, 200);
  apart.cull();
  together.cull();
  EXPECT_NEAR(apart.picture_edges(), 200 * rows, 200 * apart.stride());
  // 0.05 mm apart, their ink runs together: two edges a row.
  EXPECT_NEAR(together.picture_edges(), 2 * rows, 2 * together.stride());
  // The peak was the lines' edges before the cull, with the rows.
  EXPECT_NEAR(apart.words(), kBaseWords + kWordsPerRow * apart.rows() + 200 * rows, 300);
}

TEST(MetafontCost, ErasingTakesInkOutOfThePicture) {
  Estimate cost(30, 30);
  cost.fill(square(1000, 20000), false);
  cost.cull();
  const double rows = 20 * kPx;
  const double sample = cost.stride();
  EXPECT_NEAR(cost.picture_edges(), 2 * rows, 2 * sample);
  // A hole through the middle: four edges in its rows.
  cost.fill({{{6000, 5000}, {16000, 5000}, {16000, 15000}, {6000, 15000}}}, true);
  cost.cull();
  EXPECT_NEAR(cost.picture_edges(), 2 * rows + 2 * rows / 2, 4 * sample);
  // An undrawn line across the whole square takes all ink out of the
  // 1 mm of rows its pen reaches: four edges fewer in each.
  const double before = cost.picture_edges();
  cost.line({0, 10}, {30, 10}, 1, true);
  cost.cull();
  EXPECT_NEAR(cost.picture_edges(), before - 4 * 1 * kPx, 4 * sample);
  // Erased all over, nothing is left.
  cost.fill(square(0, 30000), true);
  cost.cull();
  EXPECT_EQ(cost.picture_edges(), 0);
}

TEST(MetafontCost, EveryCullWalksTheWholePicture) {
  Estimate cost(110, 60);
  for (int i = 0; i < 100; ++i) cost.line({5.0 + i, 5}, {5.0 + i, 55}, 0.3, false);
  // The first cull finds no picture yet: the new edges are sorted in.
  cost.cull();
  EXPECT_EQ(cost.counts().edges_culled, 0);
  const double picture = cost.picture_edges();
  const double seconds = cost.cost.seconds();
  // Each further cull walks the picture again, though nothing changed.
  for (int i = 0; i < 10; ++i) cost.cull();
  EXPECT_EQ(cost.counts().culls, 11);
  EXPECT_EQ(cost.counts().edges_culled, 10 * picture);
  EXPECT_NEAR(cost.cost.seconds() - seconds, 10 * picture * kMetafontSecondsPerEdgeCulled, 1e-9 * seconds);
  // The shipout walks it once more.
  cost.cost.finish();
  EXPECT_EQ(cost.counts().edges_culled, 11 * picture);
}

TEST(MetafontCost, PicturesOutOfOrderInMemoryCostMoreOnceTheyOutgrowTheCache) {
  // Upright lines 0.2 mm apart, drawn from left to right: each row's new
  // edges come after those it has. Drawn from both ends inwards, every
  // new edge goes in between: METAFONT's lists of the rows get out of the
  // order their words lie in, which costs once its words outgrow the
  // cache (a character of 170 mm takes several hundred thousand words).
  Estimate in_order(170, 170), inwards(170, 170);
  for (int i = 0; i < 800; ++i) {
    in_order.line({5.0 + 0.2 * i, 5}, {5.0 + 0.2 * i, 165}, 0.05, false);
    const double x = i % 2 == 0 ? 5.0 + 0.1 * i : 165.0 - 0.1 * i;
    inwards.line({x, 5}, {x, 165}, 0.05, false);
    if (i % 20 == 19) {
      in_order.cull();
      inwards.cull();
    }
  }
  ASSERT_GT(in_order.words(), kCachedWords * 1.25);
  for (int i = 0; i < 10; ++i) {
    in_order.cull();
    inwards.cull();
  }
  EXPECT_NEAR(inwards.picture_edges(), in_order.picture_edges(), 0.02 * in_order.picture_edges());
  EXPECT_EQ(in_order.counts().edges_uncached, 0);
  EXPECT_GT(inwards.counts().edges_uncached, 0.9 * 10 * inwards.picture_edges());
  EXPECT_GT(inwards.cost.seconds(),
            in_order.cost.seconds() + 10 * 0.9 * inwards.picture_edges() * kMetafontSecondsPerUncachedEdge);
}

TEST(MetafontCost, RowsCrossedAgainAndAgainBeforeACullCostTheirSort) {
  // 100 lines on top of each other, then the same lines each after a cull:
  // the same edges, but each row sorts 200 edges at once, or 2 each time.
  Estimate piled(60, 60), culled(60, 60);
  for (int i = 0; i < 100; ++i) {
    piled.line({5, 5}, {55, 55}, 0.3, false);
    culled.line({5, 5}, {55, 55}, 0.3, false);
    culled.cull();
  }
  piled.cull();
  EXPECT_EQ(piled.counts().edges_added, culled.counts().edges_added);
  // A step for each edge passed: a quarter of 200 squared in every row.
  const double rows = 50.3 * kPx;
  EXPECT_NEAR(piled.counts().sort_steps, rows * 200 * 200 / 4, 0.05 * rows * 200 * 200 / 4);
  EXPECT_NEAR(culled.counts().sort_steps, 100 * rows * 2 * 2 / 4, 0.05 * 100 * rows);
}

TEST(MetafontCost, StatementsAndTheRowsBetweenThemAreCounted) {
  Estimate cost(60, 60);
  cost.cost.statements(2);
  cost.cost.statements(100);
  EXPECT_EQ(cost.counts().statements, 102);
  // METAFONT goes from row to row to where the next line starts.
  cost.line({5, 5}, {10, 5}, 0.3, false);
  cost.line({5, 45}, {10, 45}, 0.3, false);
  EXPECT_NEAR(cost.counts().rows_travelled, 45 * kPx, 1e-9);
  EXPECT_NEAR(cost.cost.seconds(),
              102 * kMetafontSecondsPerStatement + cost.counts().edges_added * kMetafontSecondsPerEdgeAdded +
                  cost.counts().sort_steps * kMetafontSecondsPerSortStep +
                  45 * kPx * kMetafontSecondsPerRowTravelled,
              1e-12);
}

// On a thread of its own the estimate takes in the same calls in the same
// order: many more than its batches hold, as many spans, shade lines.
TEST(MetafontCostThread, ComesToTheSameFiguresAsOnTheSpot) {
  // Each estimate with a sampler of its own (which it tells when it has
  // no more use for spans), the ink worked out once beforehand.
  const InkSampler sampler(120, 120), direct_sampler(120, 120), threaded_sampler(120, 120), spot_sampler(120, 120);
  std::vector<InkSpans> inks;
  for (int i = 0; i < 20000; ++i) {
    const double x = (i * 37) % 110 + 5;
    InkSpans& ink = inks.emplace_back();
    sampler.stroke({x, 5}, {115 - x, 115}, 0.1, ink);
    sampler.fill(square(static_cast<std::int64_t>(x) * 1000, 3000), ink);
  }
  MetafontCost direct(direct_sampler);
  MetafontCostThread threaded(threaded_sampler, true), spot(spot_sampler, false);
  for (MetafontWork* work : std::vector<MetafontWork*>{&direct, &threaded, &spot}) {
    for (int i = 0; i < 20000; ++i) {
      const double x = (i * 37) % 110 + 5;
      work->ink(inks[static_cast<std::size_t>(i)], i % 7 == 0);
      work->line({x, 0}, {x + 5, 100}, 0.2, false);
      work->statements(3);
      if (i % 5 == 0) work->cull();
    }
  }
  direct.finish();
  for (MetafontCostThread* work : {&threaded, &spot}) {
    const MetafontCost& cost = work->finish();
    EXPECT_EQ(cost.words(), direct.words());
    EXPECT_EQ(cost.seconds(), direct.seconds());
    EXPECT_EQ(cost.counts().culls, direct.counts().culls);
    EXPECT_EQ(cost.counts().edges_culled, direct.counts().edges_culled);
    EXPECT_EQ(cost.counts().sort_steps, direct.counts().sort_steps);
    EXPECT_EQ(cost.picture_edges(), direct.picture_edges());
  }
  EXPECT_GT(direct.picture_edges(), 0);
}

}  // namespace
}  // namespace vardek
