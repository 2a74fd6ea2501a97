// METAFONT's pictures of the ink the compact writer draws from hand-made
// stores: lines as wide as their pen, shades whose ink covers their tone
// of the area and stays inside it, and erasing that clears earlier ink
// and lets later ink show. (The text is tested in
// tests/metafont/compact_writer_test.cc.)
//
// Without METAFONT these tests are skipped; when CI is set they fail
// instead.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "metafont/compact_writer.h"
#include "store/path_store.h"
#include "support/metafont_pixels.h"
#include "support/store_fixture.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// A store whose units are millimetres on paper: its drawing reaches from
// y = 0 to y = `height` (a line at the left edge sees to that), written
// `height` mm high.
struct InkDrawing : PathStoreFixture {
  explicit InkDrawing(double height) : height_mm(height) {
    paths.move_to(0, 0);
    paths.line_to(0, height);
  }
  void line(double x0, double y0, double x1, double y1) {
    paths.move_to(x0, y0);
    paths.line_to(x1, y1);
  }
  void rectangle(double x0, double y0, double x1, double y1) {
    paths.fill_point(PathKind::kFill, x0, y0);
    paths.fill_point(PathKind::kEdge, x1, y0);
    paths.fill_point(PathKind::kEdge, x1, y1);
    paths.fill_point(PathKind::kEdge, x0, y1);
  }
  // METAFONT's picture of the drawing, with the character's pen of 0.3 mm.
  Pixels pixels() {
    EXPECT_TRUE(paths.flush());
    const Character character{.drawing_name = "in.plt",
                              .metafont_name = dir / "ink.mf",
                              .height_mm = static_cast<float>(height_mm),
                              .pen = {}};
    CompactWriter writer(character, paths, 2);
    EXPECT_EQ(writer.write(FileIdentity{}).outcome, WriteOutcome::kWritten);
    compile(dir.path(), "ink");
    return gf_pixels(dir.path(), "ink.600gf");
  }
  double height_mm;
};

// The pixel whose lower left corner is nearest below and left of (x, y) mm.
std::pair<int, int> pixel_at(double x_mm, double y_mm) {
  return {static_cast<int>(std::floor(x_mm * kPixelsPerMm)), static_cast<int>(std::floor(y_mm * kPixelsPerMm))};
}

TEST(Ink, ALineIsAsWideAsItsPen) {
  REQUIRE_TOOLS("mf", "gftype");
  const std::vector<double> widths = {0.5, 1, 2, 4, 0.1};
  InkDrawing d(60);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    d.paths.set_ink(widths[i], InkTone::draw());
    d.line(5, 10.0 * static_cast<double>(i + 1), 45, 10.0 * static_cast<double>(i + 1));
  }
  const Pixels pixels = d.pixels();
  for (std::size_t i = 0; i < widths.size(); ++i) {
    // Across the line at x = 25 mm: as many black pixels as the pen is
    // wide, or the character's pen of 0.3 mm for a thinner one.
    const double wide_mm = std::max(widths[i], 0.3);
    const auto [column, middle] = pixel_at(25, 10.0 * static_cast<double>(i + 1));
    int black = 0;
    for (int row = middle - 150; row <= middle + 150; ++row) black += pixels.count({column, row}) != 0;
    EXPECT_NEAR(black, wide_mm * kPixelsPerMm, 2) << widths[i] << " mm";
  }
}

TEST(Ink, AShadesInkCoversItsToneOfTheAreaAndStaysInside) {
  REQUIRE_TOOLS("mf", "gftype");
  // Squares of 40 mm, 5 mm apart in a grid of three columns; the share is
  // counted in the middle 30 mm of each.
  const struct {
    double tone;
    double pen_mm;
  } shades[] = {{0.1, 0.3}, {0.3, 0.3}, {0.5, 0.3}, {0.8, 0.3}, {0.5, 1}, {0.25, 2}};
  InkDrawing d(85);
  auto corner = [](std::size_t i) { return std::pair{5 + 45.0 * static_cast<double>(i % 3), 45.0 * (i / 3)}; };
  for (std::size_t i = 0; i < std::size(shades); ++i) {
    d.paths.set_ink(shades[i].pen_mm, InkTone::shade(shades[i].tone));
    const auto [x, y] = corner(i);
    d.rectangle(x, y, x + 40, y + 40);
  }
  const Pixels pixels = d.pixels();
  std::vector<std::size_t> inside(std::size(shades));
  for (std::size_t i = 0; i < std::size(shades); ++i) {
    SCOPED_TRACE(std::to_string(shades[i].tone) + " with a pen of " + std::to_string(shades[i].pen_mm) + " mm");
    const auto [x, y] = corner(i);
    const auto [x0, y0] = pixel_at(x + 5, y + 5);
    const auto [x1, y1] = pixel_at(x + 35, y + 35);
    std::size_t black = 0;
    for (int px = x0; px < x1; ++px) {
      for (int py = y0; py < y1; ++py) black += pixels.count({px, py});
    }
    EXPECT_NEAR(static_cast<double>(black) / ((x1 - x0) * (y1 - y0)), shades[i].tone, 0.03);
  }
  // Every black pixel but the left edge's line lies in a square, or
  // within the reach of its pen's round ends beyond the edge (half the
  // pen) and a pixel (METAFONT rounds the pen's outline to pixels).
  std::size_t outside = 0;
  for (const auto& [px, py] : pixels) {
    if (px < pixel_at(1, 0).first) continue;
    bool in = false;
    for (std::size_t i = 0; i < std::size(shades); ++i) {
      const auto [x, y] = corner(i);
      const double reach = 0.5 * shades[i].pen_mm;
      const auto [x0, y0] = pixel_at(x - reach, y - reach);
      const auto [x1, y1] = pixel_at(x + 40 + reach, y + 40 + reach);
      in = in || (px >= x0 - 1 && px <= x1 + 1 && py >= y0 - 1 && py <= y1 + 1);
    }
    outside += !in;
  }
  EXPECT_EQ(outside, 0u);
}

// Erasing: what the eraser covers turns white over earlier ink, even ink
// drawn twice, and ink drawn later shows over it, over blank paper too.
TEST(Ink, ErasingClearsEarlierInkAndLaterInkShows) {
  REQUIRE_TOOLS("mf", "gftype");
  struct Check {
    double x, y;  // mm
    bool black;
  };
  const struct {
    const char* name;
    std::function<void(InkDrawing&)> draw;
    std::vector<Check> checks;
  } cases[] = {
      {"a white fill",
       [](InkDrawing& d) {
         d.rectangle(10, 10, 50, 50);
         d.rectangle(10, 10, 30, 50);  // ink twice over on the left
         d.paths.set_ink(0, InkTone::erase());
         d.rectangle(20, 20, 40, 40);
         d.paths.set_ink(1, InkTone::draw());
         d.line(5, 30, 55, 30);
       },
       {{15, 15, true}, {45, 45, true}, {25, 25, false}, {35, 35, false}, {25, 30, true}, {35, 30, true}}},
      {"an erasing line",
       [](InkDrawing& d) {
         d.rectangle(10, 10, 50, 50);
         d.line(10, 20, 50, 20);  // drawn over the fill
         d.paths.set_ink(2, InkTone::erase());
         d.line(5, 20, 55, 20);
         d.paths.set_ink(0, InkTone::draw());
         d.line(30, 5, 30, 55);
       },
       {{20, 20, false},
        {20, 20.8, false},
        {20, 19.2, false},
        {20, 21.5, true},
        {20, 18.5, true},
        {30, 20, true},
        {40, 40, true}}},
      {"erasing blank paper, then ink over it",
       [](InkDrawing& d) {
         d.paths.set_ink(0, InkTone::erase());
         d.rectangle(10, 10, 50, 50);
         d.line(5, 55, 55, 55);
         d.paths.set_ink(0, InkTone::draw());
         d.rectangle(20, 20, 40, 40);
         d.paths.set_ink(1, InkTone::shade(0.5));
         d.line(10, 55, 50, 55);
       },
       {{30, 30, true}, {15, 15, false}, {30, 55, true}, {7, 55, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InkDrawing d(60);
    c.draw(d);
    const Pixels pixels = d.pixels();
    ASSERT_FALSE(pixels.empty());
    for (const Check& k : c.checks) {
      EXPECT_EQ(pixels.count(pixel_at(k.x, k.y)) != 0, k.black) << "at (" << k.x << ", " << k.y << ")";
    }
  }
}

}  // namespace
}  // namespace vardek::test
