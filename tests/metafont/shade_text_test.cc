// The shades of filled areas: the lines cut_shade finds (direction,
// spacing, each from edge to edge, culls between them) and their text.

#include "metafont/shade_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "metafont/cull_policy.h"
#include "metafont/fill_text.h"
#include "metafont/metafont_cost.h"
#include "support/test_support.h"
#include "support/written_text.h"

namespace vardek {
namespace {

std::string text_of(const FillJob& job) {
  const InkSampler sampler(1000, 1000);
  MetafontCost cost(sampler);
  const std::string text = test::written_text([&](OutputFile& out) {
    CullWriter culls(out, cost);
    write_area(out, job, culls, cost);
  });
  // The estimate of METAFONT's work hears of every cull and line.
  EXPECT_EQ(cost.counts().culls, test::occurrences(text, "cull currentpicture keeping (1,infinity);\n"));
  EXPECT_EQ(cost.counts().statements, test::occurrences(text, "draw ("));
  return text;
}

// A job for a square of `side` thousandths at (x0, y0), shaded `spacing`
// apart with a pen `pen` wide, culled as `culls` says.
FillJob square_job(std::int64_t x0, std::int64_t y0, std::int64_t side, double spacing, double pen,
                   CullPolicy culls = CullPolicy(1e9, 0)) {
  FillJob job;
  job.rings = {{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}};
  job.shade = {spacing, pen, culls};
  return job;
}

TEST(ShadeText, LinesAt45DegreesThroughTheOriginFromEdgeToEdge) {
  // A square of 10 mm at the origin, lines 2 mm apart, a pen of 0.5 mm:
  // each line from edge to edge.
  FillJob job = square_job(0, 0, 10000, 2000, 500);
  const std::vector<GridRing> rings = job.rings;
  ASSERT_TRUE(cut_shade(job));
  EXPECT_EQ(job.rings, rings) << "kept, should the writer fill it solid";
  EXPECT_TRUE(job.bands.empty());
  ASSERT_EQ(job.lines.size() % 2, 0u);
  std::vector<long> numbers;
  for (std::size_t i = 0; i < job.lines.size(); i += 2) {
    const GridPoint a = job.lines[i], b = job.lines[i + 1];
    EXPECT_LE(std::llabs((b.x - a.x) - (b.y - a.y)), 1) << "at 45 degrees";
    EXPECT_GT(b.x, a.x) << "along the line's direction";
    // y - x is a whole number of spacings (2000 across is 2828.4 along y).
    const double k = static_cast<double>(a.y - a.x) / (2000 * std::sqrt(2.0));
    EXPECT_NEAR(k, std::round(k), 1e-3);
    numbers.push_back(std::lround(k));
    for (const GridPoint& p : {a, b}) {
      EXPECT_GE(std::min(p.x, p.y), 0);
      EXPECT_LE(std::max(p.x, p.y), 10000);
      EXPECT_TRUE(p.x == 0 || p.y == 0 || p.x == 10000 || p.y == 10000) << "on the edge";
    }
  }
  // Every line across the square, one spacing after the other; those of
  // the corners (y - x = +-8,485, a chord of 2.1 mm) are long enough.
  EXPECT_EQ(numbers, (std::vector<long>{-3, -2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(job.lines[6], (GridPoint{0, 0}));
  EXPECT_EQ(job.lines[7], (GridPoint{10000, 10000}));
}

// The PCL cross-hatch patterns: lines in HP's directions, kPatternPens pen
// widths apart, a pen of 0.5 mm across a square of 10 mm.
TEST(ShadeText, PatternsDrawTheirDirectionsFourPensApart) {
  const struct {
    int pattern;
    std::size_t horizontal, vertical, rising, falling;  // lines of each direction
  } cases[] = {
      {1, 5, 0, 0, 0}, {2, 0, 5, 0, 0}, {3, 0, 0, 7, 0}, {4, 0, 0, 0, 7}, {5, 5, 5, 0, 0}, {6, 0, 0, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const ShadeStyle shade = pattern_shade(c.pattern, 500);
    EXPECT_EQ(shade.spacing, kPatternPens * 500);
    // Offset, so that no line runs along an edge.
    FillJob job = square_job(100, 100, 10000, shade.spacing, 500);
    job.shade = shade;
    job.shade.culls = CullPolicy(1e9, 0);
    ASSERT_TRUE(cut_shade(job));
    std::size_t horizontal = 0, vertical = 0, rising = 0, falling = 0;
    for (std::size_t i = 0; i < job.lines.size(); i += 2) {
      const std::int64_t dx = job.lines[i + 1].x - job.lines[i].x, dy = job.lines[i + 1].y - job.lines[i].y;
      horizontal += dy == 0;
      vertical += dx == 0;
      rising += dx != 0 && dy != 0 && (dx > 0) == (dy > 0);
      falling += dx != 0 && dy != 0 && (dx > 0) != (dy > 0);
    }
    EXPECT_EQ(horizontal, c.horizontal);
    EXPECT_EQ(vertical, c.vertical);
    EXPECT_EQ(rising, c.rising);
    EXPECT_EQ(falling, c.falling);
  }
  EXPECT_EQ(pattern_shade(7, 500).spacing, 0) << "no such pattern";
}

TEST(ShadeText, EveryChordIsDrawnHoweverShortButNoneOfNoLength) {
  // A square of 1 mm, a pen of 1.5 mm, lines 0.1 mm apart (0.141 mm in
  // y - x): every chord, those through its corners too. In a square of a
  // thousandth, lines 0.5 thousandths apart: the diagonal; the chords
  // beside it round to a point and are left out.
  FillJob some = square_job(0, 0, 1000, 100, 1500);
  ASSERT_TRUE(cut_shade(some));
  EXPECT_EQ(some.lines.size(), 2u * 15);  // y - x from -990 to 990
  FillJob tiny = square_job(0, 0, 1, 0.5, 1500);
  ASSERT_TRUE(cut_shade(tiny));
  EXPECT_EQ(tiny.lines, (std::vector<GridPoint>{{0, 0}, {1, 1}}));
}

TEST(ShadeText, AreasNotShadedOrTooDenseAreLeftForSolidFilling) {
  const struct {
    const char* name;
    double spacing;
  } cases[] = {
      {"not shaded", 0},
      {"over 10,000 lines across", 1},
  };
  for (const auto& c : cases) {
    FillJob job = square_job(0, 0, 10000, c.spacing, 0.5);
    const std::vector<GridRing> rings = job.rings;
    EXPECT_FALSE(cut_shade(job)) << c.name;
    EXPECT_EQ(job.rings, rings) << c.name;
    EXPECT_TRUE(job.lines.empty()) << c.name;
  }
}

TEST(ShadeText, CullsComeBetweenLinesAsThePolicySays) {
  // A square of 100 mm, lines 0.5 mm apart with a pen of 0.3 mm, and a
  // budget of 200 mm: the lines between culls rise less than that (each
  // counted with the pen), but for the one that makes it due.
  FillJob job = square_job(0, 0, 100000, 500, 300, CullPolicy(200, 0.3));
  ASSERT_TRUE(cut_shade(job));
  const std::size_t count = job.lines.size() / 2;
  ASSERT_GT(count, 250u);
  ASSERT_FALSE(job.line_culls.empty());
  std::size_t next_cull = 0;
  double since = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (next_cull < job.line_culls.size() && job.line_culls[next_cull] == k) {
      EXPECT_GE(since, 200) << "line " << k << ": culled before it was due";
      since = 0;
      ++next_cull;
    }
    EXPECT_LT(since, 200) << "line " << k << ": no cull when one was due";
    since += static_cast<double>(job.lines[2 * k + 1].y - job.lines[2 * k].y) / 1000 + 0.3;
  }
  EXPECT_EQ(next_cull, job.line_culls.size());
}

TEST(ShadeText, WritesLinesAsAGroupOfDrawStatements) {
  const std::string line_a = "draw (0.250mm,0.250mm)--(9.750mm,9.750mm);\n";
  const std::string line_b = "draw (-1.000mm,2.000mm)--(3.500mm,6.500mm);\n";
  const std::string cull = std::string(kCullStatement);
  const struct {
    const char* name;
    std::vector<GridPoint> lines;
    std::vector<std::size_t> culls;
    bool cull_before;
    std::string text;
  } cases[] = {
      {"no lines", {}, {}, true, ""},
      {"one line", {{250, 250}, {9750, 9750}}, {}, false, "begingroup % shade\n" + line_a + "endgroup;\n"},
      {"a cull due first, one between",
       {{250, 250}, {9750, 9750}, {-1000, 2000}, {3500, 6500}},
       {1},
       true,
       cull + "begingroup % shade\n" + line_a + cull + line_b + "endgroup;\n"},
  };
  for (const auto& c : cases) {
    FillJob job;
    job.lines = c.lines;
    job.line_culls = c.culls;
    job.cull = c.cull_before ? CullReason::kDue : CullReason::kNone;
    EXPECT_EQ(text_of(job), c.text) << c.name;
  }
  // Numbers too long for one line: the second point on a line of its own.
  // (A line of exactly kMaxLineChars characters stays whole.)
  const struct {
    std::vector<GridPoint> lines;
    std::string text;
  } long_cases[] = {
      {{{-100000000000000000, 1000000000000000000}, {-100000000000000005, 1000000000000000005}},
       "draw (-100000000000000.000mm,1000000000000000.000mm)--\n  "
       "(-100000000000000.005mm,1000000000000000.005mm);\n"},
      {{{-100000000000000000, 100000000000000000}, {-100000000000000005, 100000000000000005}},
       "draw (-100000000000000.000mm,100000000000000.000mm)--(-100000000000000.005mm,100000000000000.005mm);\n"},
  };
  for (const auto& c : long_cases) {
    FillJob far;
    far.lines = c.lines;
    EXPECT_EQ(text_of(far), "begingroup % shade\n" + c.text + "endgroup;\n");
  }
}

}  // namespace
}  // namespace vardek
