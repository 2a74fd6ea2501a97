// The text of filled areas: a group of fill (or unfill) statements, culls
// before and between bands, lines of at most kMaxLineChars characters, and
// numbers in thousandths of a millimetre.

#include "metafont/fill_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "metafont/compact_layout.h"
#include "metafont/metafont_cost.h"
#include "support/test_support.h"
#include "support/written_text.h"

namespace vardek {
namespace {

const std::string kBegin = "begingroup interim autorounding:=0; interim turningcheck:=0;\n";
const std::string kCull = "cull currentpicture keeping (1,infinity);\n";

std::string text_of(FillJob job) {
  const InkSampler sampler(1000, 1000);
  MetafontCost cost(sampler);
  for (const std::vector<GridRing>& band : job.bands) sampler.fill(band, job.band_ink.emplace_back());
  const std::string text = test::written_text([&](OutputFile& out) {
    CullWriter culls(out, cost);
    write_area(out, job, culls, cost);
  });
  // The estimate of METAFONT's work hears of every cull and contour.
  EXPECT_EQ(cost.counts().culls, test::occurrences(text, kCull));
  EXPECT_EQ(cost.counts().statements, test::occurrences(text, "fill ("));
  return text;
}

TEST(FillText, WritesBandsAsGroupsOfContours) {
  const GridRing triangle = {{0, 0}, {10000, -5}, {5000, 8660}};
  const std::string triangle_text = "fill (0.000mm,0.000mm)--(10.000mm,-0.005mm)--(5.000mm,8.660mm)--cycle;\n";
  const std::string erased_text = "un" + triangle_text;
  const struct {
    const char* name;
    std::vector<std::vector<GridRing>> bands;
    bool cull_before;
    bool erase;
    std::string text;
  } cases[] = {
      {"no band", {}, true, false, ""},
      {"one band", {{triangle}}, false, false, kBegin + triangle_text + "endgroup;\n"},
      {"a cull due first", {{triangle}}, true, false, kCull + kBegin + triangle_text + "endgroup;\n"},
      {"two bands, two contours in one",
       {{triangle, triangle}, {triangle}},
       false,
       false,
       kBegin + triangle_text + triangle_text + kCull + triangle_text + "endgroup;\n"},
      {"erasing: unfill",
       {{triangle, triangle}, {triangle}},
       true,
       true,
       kCull + kBegin + erased_text + erased_text + kCull + erased_text + "endgroup;\n"},
      {"erasing nothing", {}, false, true, ""},
  };
  for (const auto& c : cases) {
    FillJob job;
    job.bands = c.bands;
    job.cull = c.cull_before ? CullReason::kDue : CullReason::kNone;
    job.erase = c.erase;
    EXPECT_EQ(text_of(job), c.text) << c.name;
  }
}

// Thousandths as the fill text writes them, by printf.
std::string grid_mm(std::int64_t v) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%lld.%03lldmm", v < 0 ? "-" : "",
                static_cast<long long>(std::llabs(v) / 1000), static_cast<long long>(std::llabs(v) % 1000));
  return text;
}

TEST(FillText, LongContoursGoOnOnIndentedLines) {
  // Points of 25 characters and "--": three to a line, "--cycle;" on the
  // last one or on a line of its own; the same after "unfill ".
  for (const bool erase : {false, true}) {
    for (std::size_t points : {3u, 7u, 8u, 9u, 50u}) {
      GridRing ring;
      for (std::size_t i = 0; i < points; ++i) {
        ring.push_back({-1000000 - static_cast<std::int64_t>(i), 1000000 + static_cast<std::int64_t>(i)});
      }
      FillJob job;
      job.bands = {{ring}};
      job.erase = erase;
      const std::string text = text_of(job);
      std::string joined;
      std::size_t start = text.find('\n') + 1;
      for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = text.substr(start, nl - start);
        EXPECT_LE(line.size(), kMaxLineChars) << line;
        if (line == "endgroup;") break;
        joined += line.starts_with("  ") ? line.substr(2) : line;
      }
      // Put back together, the statement is the points joined by "--".
      const std::string word = erase ? "unfill " : "fill ";
      std::string expected = word;
      for (const GridPoint& p : ring) {
        if (expected.size() > word.size()) expected += "--";
        expected += "(" + grid_mm(p.x) + "," + grid_mm(p.y) + ")";
      }
      EXPECT_EQ(joined, expected + "--cycle;") << points << " points";
    }
  }
}

TEST(FillText, CutsAnAreaIntoBands) {
  // Within the limits, one band; the contours are let go. Each band's ink
  // is worked out with it: an edge in every pixel row its upright sides
  // cross, 10 mm at 600 dpi on either side.
  const InkSampler sampler(50, 50);
  FillJob job;
  job.rings = {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}};
  cut_fill(job, BandLimits{kMaxFillPoints, 1000000, kMinBandThousandths}, sampler);
  ASSERT_EQ(job.bands.size(), 1u);
  EXPECT_EQ(job.bands[0].size(), 1u);
  EXPECT_TRUE(job.rings.empty());
  ASSERT_EQ(job.band_ink.size(), 1u);
  EXPECT_NEAR(job.band_ink[0].edges, 2 * 10 * 600 / 25.4, 2);
  EXPECT_EQ(job.band_ink[0].path_points, 4u);
  // A disc whose edges rise and fall beyond the budget: bands.
  FillJob disc;
  disc.rings.emplace_back();
  for (int k = 0; k < 400; ++k) {
    const double a = 2 * 3.141592653589793 * k / 400;
    disc.rings[0].push_back({std::llround(20000 + 10000 * std::cos(a)), std::llround(20000 + 10000 * std::sin(a))});
  }
  cut_fill(disc, BandLimits{kMaxFillPoints, 5000, kMinBandThousandths}, sampler);
  EXPECT_GT(disc.bands.size(), 1u);
  // Its bands together cross the disc's rows twice, as the disc would.
  ASSERT_EQ(disc.band_ink.size(), disc.bands.size());
  double edges = 0;
  for (const InkSpans& ink : disc.band_ink) edges += ink.edges;
  EXPECT_NEAR(edges, 2 * 20 * 600 / 25.4, 4);
}

}  // namespace
}  // namespace vardek
