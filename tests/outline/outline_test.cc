// Outlines of hand-made ink: dots and strokes with round ends, touching
// hatching, areas by winding, erasing in the file's order, the tiles and
// helper threads, and the extent of the ink.

#include "outline/outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "outline/glyph_ink.h"
#include "support/glyph_ink_builder.h"

namespace vardek {
namespace {

constexpr double kPi = std::numbers::pi;

// Ink built item by item.
class InkBuilder {
 public:
  InkBuilder& stroke(const std::vector<Point>& points, double pen_mm, bool erases = false) {
    test::add_stroke(ink_, points, pen_mm, erases);
    return *this;
  }
  InkBuilder& area(const std::vector<std::vector<Point>>& contours, bool erases = false) {
    test::add_area(ink_, contours, erases);
    return *this;
  }
  const GlyphInk& ink() const { return ink_; }

 private:
  GlyphInk ink_;
};

std::vector<Point> square(double x0, double y0, double x1, double y1, bool counterclockwise = true) {
  std::vector<Point> r = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!counterclockwise) std::swap(r[1], r[3]);
  return r;
}

// Twice the signed area of a contour (exact in integers).
std::int64_t twice_area(const Contour& c) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const UnitPoint& a = c[i];
    const UnitPoint& b = c[(i + 1) % c.size()];
    sum += static_cast<std::int64_t>(a.x) * b.y - static_cast<std::int64_t>(b.x) * a.y;
  }
  return sum;
}

// The area the outline covers, in square units.
double area(const Outline& outline) {
  std::int64_t sum = 0;
  for (const Contour& c : outline.contours) sum += twice_area(c);
  return sum / 2.0;
}

int count_turning(const Outline& outline, bool counterclockwise) {
  int n = 0;
  for (const Contour& c : outline.contours) n += (twice_area(c) > 0) == counterclockwise;
  return n;
}

// The winding number of the outline around (x, y), a point off its edges.
int winding(const Outline& outline, double x, double y) {
  int w = 0;
  for (const Contour& c : outline.contours) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      const UnitPoint& a = c[i];
      const UnitPoint& b = c[(i + 1) % c.size()];
      const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
      if (a.y <= y && b.y > y && side > 0) ++w;
      if (a.y > y && b.y <= y && side < 0) --w;
    }
  }
  return w;
}

// Whether two edges of the outline cross (meeting at a point is allowed).
bool edges_cross(const Outline& outline) {
  struct Edge {
    UnitPoint a, b;
  };
  std::vector<Edge> edges;
  for (const Contour& c : outline.contours) {
    for (std::size_t i = 0; i < c.size(); ++i) edges.push_back({c[i], c[(i + 1) % c.size()]});
  }
  auto orient = [](UnitPoint a, UnitPoint b, UnitPoint p) {
    const std::int64_t d =
        static_cast<std::int64_t>(b.x - a.x) * (p.y - a.y) - static_cast<std::int64_t>(b.y - a.y) * (p.x - a.x);
    return (d > 0) - (d < 0);
  };
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const Edge& e = edges[i];
      const Edge& f = edges[j];
      if (orient(e.a, e.b, f.a) * orient(e.a, e.b, f.b) < 0 && orient(f.a, f.b, e.a) * orient(f.a, f.b, e.b) < 0) {
        return true;
      }
    }
  }
  return false;
}

// A round pen's ground as the outline draws it: its polygon's corners lie on
// the circle of radius r (grown by kStrokeGrowMm), its edges at most the
// arc tolerance inside, and every corner is rounded to a whole unit. So
// the area lies between that of the circle shrunk by the tolerance and a
// half unit, and that of the circle grown by a half unit.
struct Bounds {
  double low, high;
};
Bounds disc_bounds(double pen_mm, double units_per_mm, double straight_mm = 0, Arcs arcs = Arcs::kFine) {
  const double r = (pen_mm / 2 + kStrokeGrowMm) * units_per_mm;
  const double inner = r - arc_tolerance_mm(pen_mm / 2, arcs) * units_per_mm - 0.5;
  const double outer = r + 0.5;
  const double length = straight_mm * units_per_mm;
  return {kPi * inner * inner + 2 * inner * length, kPi * outer * outer + 2 * outer * length};
}

constexpr double kUnits = 1000;  // to the millimetre

TEST(Outline, OfADotIsOneDiscTurningCounterclockwise) {
  const GlyphInk ink = InkBuilder().stroke({{2, 3}}, 1.0).ink();
  const Outline outline = outline_glyph(ink, kUnits, 0);
  ASSERT_EQ(outline.contours.size(), 1u);
  EXPECT_EQ(count_turning(outline, true), 1);
  const Bounds b = disc_bounds(1.0, kUnits);
  EXPECT_GE(area(outline), b.low);
  EXPECT_LE(area(outline), b.high);
  EXPECT_EQ(winding(outline, 2000, 3000), 1);
  // Exactly one pen radius (grown) from the centre, to a unit, all round.
  for (const UnitPoint& p : outline.contours[0]) {
    EXPECT_NEAR(std::hypot(p.x - 2000, p.y - 3000), 500.5, 5.6);
  }
}

TEST(Outline, OfADotWithCoarseArcsHasFewerCorners) {
  // A pen of 1 mm: fine arcs within 5 um of the circle, coarse ones within
  // 10 um. A polygon within t of a circle of radius r needs about
  // pi / acos(1 - t / r) corners: 23 and 16.
  const GlyphInk ink = InkBuilder().stroke({{0, 0}}, 1.0).ink();
  const Outline fine = outline_glyph(ink, kUnits, 0);
  const Outline coarse = outline_glyph(ink, kUnits, 0, Arcs::kCoarse);
  ASSERT_EQ(coarse.contours.size(), 1u);
  EXPECT_NEAR(static_cast<double>(fine.points()), 23, 1);
  EXPECT_NEAR(static_cast<double>(coarse.points()), 16, 1);
  const Bounds b = disc_bounds(1.0, kUnits, 0, Arcs::kCoarse);
  EXPECT_GE(area(coarse), b.low);
  EXPECT_LE(area(coarse), b.high);
  EXPECT_LT(area(coarse), area(fine));
  EXPECT_DOUBLE_EQ(arc_tolerance_mm(0.5, Arcs::kCoarse), kCoarseArcMm);
  EXPECT_DOUBLE_EQ(arc_tolerance_mm(0.5), 0.005);
  EXPECT_DOUBLE_EQ(arc_tolerance_mm(0.1), 0.002);
  EXPECT_DOUBLE_EQ(arc_tolerance_mm(0.01), 0.0005);
}

TEST(Outline, OfALineHasRoundEnds) {
  // 2 r L + pi r^2 for a line of length L.
  const double length = 7.5;
  const GlyphInk ink = InkBuilder().stroke({{0, 0}, {length * 0.6, length * 0.8}}, 0.4).ink();
  const Outline outline = outline_glyph(ink, kUnits, 0);
  ASSERT_EQ(outline.contours.size(), 1u);
  const Bounds b = disc_bounds(0.4, kUnits, length);
  EXPECT_GE(area(outline), b.low);
  EXPECT_LE(area(outline), b.high);
  // The ends reach a pen radius beyond the points, along the line.
  EXPECT_EQ(winding(outline, -0.19 * 600, -0.19 * 800), 1);
  EXPECT_EQ(winding(outline, -0.21 * 600, -0.21 * 800), 0);
}

TEST(Outline, OfAPolylineHasRoundJoins) {
  // A right angle at (10, 0): outside the corner the ink ends a pen radius
  // from it, where a square join would reach on to the corner of the box.
  const GlyphInk ink = InkBuilder().stroke({{0, 0}, {10, 0}, {10, 10}}, 1.0).ink();
  const Outline outline = outline_glyph(ink, kUnits, 0);
  ASSERT_EQ(outline.contours.size(), 1u);
  EXPECT_EQ(winding(outline, 10000 + 330, -330), 1);  // 0.467 mm from the corner
  EXPECT_EQ(winding(outline, 10000 + 400, -400), 0);  // 0.566 mm: beyond the round join
  EXPECT_EQ(winding(outline, 5000, 0), 1);
  EXPECT_EQ(winding(outline, 9000, 1000), 0);  // inside the angle, beyond both arms
}

TEST(Outline, OfTouchingHatchingIsOneContour) {
  // Lines a pen's width apart: they touch, and the hair each grows by joins
  // them without a hairline between. The union is the rectangle n d x L
  // with a half disc at each end of each line (the half discs only touch).
  const double pen = 0.5, length = 20;
  const int lines = 12;
  InkBuilder builder;
  for (int i = 0; i < lines; ++i) builder.stroke({{0, i * pen}, {length, i * pen}}, pen);
  const Outline outline = outline_glyph(builder.ink(), kUnits, 0);
  ASSERT_EQ(outline.contours.size(), 1u);
  EXPECT_FALSE(edges_cross(outline));
  const double expected = (lines * pen * length + lines * kPi * pen * pen / 4) * kUnits * kUnits;
  EXPECT_NEAR(area(outline), expected, 0.002 * expected);
  // Between two lines, where they touch: ink.
  EXPECT_EQ(winding(outline, 10000, 250), 1);
}

TEST(Outline, WithoutGrowthTouchingLinesWouldStayApart) {
  // Two such lines a few micrometres apart: two contours. (The growth is
  // what joins the touching lines above.)
  const double pen = 0.5, gap = 10 * kStrokeGrowMm;
  const GlyphInk ink =
      InkBuilder().stroke({{0, 0}, {20, 0}}, pen).stroke({{0, pen + gap}, {20, pen + gap}}, pen).ink();
  EXPECT_EQ(outline_glyph(ink, kUnits, 0).contours.size(), 2u);
}

TEST(Outline, AreasFillWhereTheWindingIsPositive) {
  const struct {
    const char* name;
    std::vector<std::vector<Point>> contours;
    std::size_t contours_expected;
    double area_mm2;
  } cases[] = {
      {"a square", {square(0, 0, 4, 4)}, 1, 16},
      {"a square turned clockwise", {square(0, 0, 4, 4, false)}, 0, 0},
      {"a clockwise hole", {square(0, 0, 4, 4), square(1, 1, 3, 3, false)}, 2, 12},
      {"an island of the same turn", {square(0, 0, 4, 4), square(1, 1, 3, 3)}, 1, 16},
      {"two overlapping", {square(0, 0, 4, 4), square(2, 2, 6, 6)}, 1, 28},
      {"apart", {square(0, 0, 1, 1), square(2, 2, 3, 3)}, 2, 2},
  };
  for (const auto& c : cases) {
    const GlyphInk ink = InkBuilder().area(c.contours).ink();
    const Outline outline = outline_glyph(ink, kUnits, 0);
    EXPECT_EQ(outline.contours.size(), c.contours_expected) << c.name;
    EXPECT_DOUBLE_EQ(area(outline), c.area_mm2 * kUnits * kUnits) << c.name;
    EXPECT_EQ(count_turning(outline, false), c.contours_expected == 2 && c.area_mm2 == 12 ? 1 : 0) << c.name;
  }
}

TEST(Outline, AnErasedStrokeCutsAHole) {
  const GlyphInk ink = InkBuilder().area({square(0, 0, 10, 10)}).stroke({{5, 5}}, 2.0, true).ink();
  const Outline outline = outline_glyph(ink, kUnits, 0);
  ASSERT_EQ(outline.contours.size(), 2u);
  EXPECT_EQ(count_turning(outline, true), 1);
  EXPECT_EQ(count_turning(outline, false), 1);
  const Bounds hole = disc_bounds(2.0, kUnits);
  EXPECT_GE(area(outline), 100 * kUnits * kUnits - hole.high);
  EXPECT_LE(area(outline), 100 * kUnits * kUnits - hole.low);
  EXPECT_EQ(winding(outline, 5000, 5000), 0);
  EXPECT_EQ(winding(outline, 1000, 1000), 1);
  EXPECT_FALSE(edges_cross(outline));
}

TEST(Outline, InkAfterAnEraseShows) {
  // Erase, then draw into the erased place: the later ink stands as an
  // island in the hole; ink erased later is gone.
  const GlyphInk ink = InkBuilder()
                           .area({square(0, 0, 10, 10)})
                           .area({square(2, 2, 8, 8)}, true)
                           .stroke({{5, 5}}, 2.0)
                           .stroke({{1, 1}, {9, 1}}, 0.5, true)
                           .ink();
  const Outline outline = outline_glyph(ink, kUnits, 0);
  EXPECT_EQ(winding(outline, 5000, 5000), 1);  // the dot drawn last
  EXPECT_EQ(winding(outline, 3000, 5000), 0);  // erased
  EXPECT_EQ(winding(outline, 1000, 5000), 1);  // the frame
  EXPECT_EQ(winding(outline, 5000, 1000), 0);  // the erased line through the frame
  EXPECT_EQ(winding(outline, 5000, 400), 1);   // the frame below it
  // The frame, the dot, and two holes: the square and the slot of the line.
  EXPECT_EQ(count_turning(outline, true), 2);
  EXPECT_EQ(count_turning(outline, false), 2);
  EXPECT_FALSE(edges_cross(outline));
}

TEST(Outline, ErasingWhereThereIsNoInkChangesNothing) {
  const GlyphInk ink = InkBuilder().stroke({{30, 30}}, 3.0, true).area({square(0, 0, 2, 2)}).ink();
  const Outline outline = outline_glyph(ink, kUnits, 0);
  ASSERT_EQ(outline.contours.size(), 1u);
  EXPECT_DOUBLE_EQ(area(outline), 4 * kUnits * kUnits);
}

TEST(Outline, OfNothingIsEmpty) {
  EXPECT_TRUE(outline_glyph(GlyphInk{}, kUnits, 2).contours.empty());
  EXPECT_TRUE(outline_glyph(InkBuilder().stroke({{1, 1}}, 1.0, true).ink(), kUnits, 2).contours.empty());
}

// Ink spread over many tiles: a field of dots apart from one another, and
// hatching with a wide area erased across it, with and without helpers.
TEST(Outline, IsTheSameAcrossTilesAndThreads) {
  InkBuilder dots;
  const int across = 60;
  for (int i = 0; i < across; ++i) {
    for (int j = 0; j < across; ++j) dots.stroke({{i * 1.0, j * 1.0}}, 0.6);
  }
  const Bounds one = disc_bounds(0.6, kUnits);
  for (unsigned helpers : {0u, 3u}) {
    const Outline outline = outline_glyph(dots.ink(), kUnits, helpers);
    EXPECT_EQ(outline.contours.size(), static_cast<std::size_t>(across * across)) << helpers;
    EXPECT_GE(area(outline), across * across * one.low) << helpers;
    EXPECT_LE(area(outline), across * across * one.high) << helpers;
  }

  // 400 touching lines 40 mm long, a rectangle of 10 x 20 mm erased from
  // their middle and a dot drawn in it.
  const double pen = 0.1, length = 40;
  const int lines = 400;
  InkBuilder hatching;
  for (int i = 0; i < lines; ++i) hatching.stroke({{0, i * pen}, {length, i * pen}}, pen);
  hatching.area({square(10, 10, 30, 20)}, true).stroke({{20, 15}}, 4.0);
  const double whole = (lines * pen * length + lines * kPi * pen * pen / 4) * kUnits * kUnits;
  const Bounds dot = disc_bounds(4.0, kUnits);
  const double expected = whole - 200 * kUnits * kUnits + (dot.low + dot.high) / 2;
  std::vector<Contour> first;
  for (unsigned helpers : {0u, 3u}) {
    const Outline outline = outline_glyph(hatching.ink(), kUnits, helpers);
    EXPECT_EQ(outline.contours.size(), 3u) << helpers;  // the hatching, the hole, the dot
    EXPECT_EQ(count_turning(outline, false), 1) << helpers;
    EXPECT_NEAR(area(outline), expected, 0.002 * expected) << helpers;
    // The same contours, point for point, however many helpers.
    if (helpers == 0) first = outline.contours;
    EXPECT_EQ(outline.contours, first) << helpers;
    EXPECT_EQ(winding(outline, 20000, 12000), 0) << helpers;
    EXPECT_EQ(winding(outline, 20000, 15000), 1) << helpers;
    EXPECT_EQ(winding(outline, 5000, 15000), 1) << helpers;
  }
}

TEST(Outline, ManyStrokesWithinAnAreaLeaveTheArea) {
  // 3000 strokes inside a square, drawn before it, after it, or after it
  // with a hole erased and strokes drawn again across the hole: tiles that
  // the square fills take no more ink, and the hole takes the ink drawn
  // after it.
  std::vector<std::vector<Point>> strokes;
  std::uint32_t seed = 1;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return 1 + 8.0 * ((seed >> 8) & 0xffff) / 0xffff;
  };
  for (int i = 0; i < 3000; ++i) strokes.push_back({{next(), next()}, {next(), next()}, {next(), next()}});
  for (const bool square_first : {true, false}) {
    InkBuilder builder;
    if (square_first) builder.area({square(0, 0, 10, 10)});
    for (const auto& points : strokes) builder.stroke(points, 0.5);
    if (!square_first) builder.area({square(0, 0, 10, 10)});
    for (unsigned helpers : {0u, 2u}) {
      const Outline outline = outline_glyph(builder.ink(), kUnits, helpers);
      ASSERT_EQ(outline.contours.size(), 1u) << square_first;
      EXPECT_EQ(outline.points(), 4u) << square_first;
      EXPECT_DOUBLE_EQ(area(outline), 100 * kUnits * kUnits) << square_first;
    }
  }
  InkBuilder builder;
  builder.area({square(0, 0, 10, 10)});
  for (const auto& points : strokes) builder.stroke(points, 0.5);
  builder.area({square(3, 3, 7, 7)}, true).stroke({{2, 5}, {8, 5}}, 1.0);
  const Outline outline = outline_glyph(builder.ink(), kUnits, 2);
  EXPECT_EQ(outline.contours.size(), 3u);  // the square and two holes on either side of the stroke
  EXPECT_EQ(count_turning(outline, false), 2);
  EXPECT_EQ(winding(outline, 5000, 4000), 0);
  EXPECT_EQ(winding(outline, 5000, 5400), 1);
  // 100 less the hole, 16, and the stroke drawn back across it, 4 x 1 mm
  // (its grown edges and rounding within a thousandth).
  EXPECT_NEAR(area(outline), 88 * kUnits * kUnits, 0.001 * 88 * kUnits * kUnits);
}

TEST(Outline, CoordinatesAreWholeUnitsAtTheGivenScale) {
  // A square of 1.23456 mm at 100 units to the mm: 123.456 units, rounded.
  const GlyphInk ink = InkBuilder().area({square(0, 0, 1.23456, 1.23456)}).ink();
  const Outline outline = outline_glyph(ink, 100, 0);
  ASSERT_EQ(outline.contours.size(), 1u);
  EXPECT_DOUBLE_EQ(area(outline), 123.0 * 123.0);
  EXPECT_EQ(outline.points(), 4u);
}

TEST(InkExtent, ReachesHalfAPenBeyondStrokesAndToTheAreas) {
  Rect box;
  EXPECT_FALSE(ink_extent(GlyphInk{}, box));
  const GlyphInk ink = InkBuilder().stroke({{1, 2}, {3, -1}}, 1.0).area({square(-5, 0, -4, 8)}).ink();
  ASSERT_TRUE(ink_extent(ink, box));
  const double r = 0.5 + kStrokeGrowMm;
  EXPECT_DOUBLE_EQ(box.low.x, -5);
  EXPECT_DOUBLE_EQ(box.low.y, -1 - r);
  EXPECT_DOUBLE_EQ(box.high.x, 3 + r);
  EXPECT_DOUBLE_EQ(box.high.y, 8);
}

}  // namespace
}  // namespace vardek
