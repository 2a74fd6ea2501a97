// Curves as points (curves.h): chord angles and counts, arcs, three-point
// arcs, circles, wedges and Bezier curves, worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "standard/curves.h"

namespace vardek {
namespace {

void expect_points(const std::vector<Point>& got, const std::vector<Point>& expected, const char* name) {
  ASSERT_EQ(got.size(), expected.size()) << name;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << name << ", point " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << name << ", point " << i;
  }
}

TEST(Curves, ChordAnglesAndCounts) {
  const struct {
    const char* name;
    ChordRule rule;
    double radius;
    double angle;
  } angles[] = {
      {"none given: 5 degrees", {}, 100, 5},
      {"given", {true, 10}, 100, 10},
      {"a negative angle counts by its size", {true, -20}, 100, 20},
      {"clamped below", {true, 0.1}, 100, 0.5},
      {"clamped above", {true, 1000}, 100, 180},
      {"CT1: the deviation of a quarter turn", {true, 100 - 50 * std::sqrt(2.0), true}, 100, 90},
      {"CT1: a deviation of the diameter or more", {true, 200, true}, 100, 180},
      {"CT1: no radius", {true, 1, true}, 0, 180},
  };
  for (const auto& c : angles) EXPECT_NEAR(c.rule.angle(c.radius), c.angle, 1e-9) << c.name;

  EXPECT_EQ(chord_count(90, 45), 2);
  EXPECT_EQ(chord_count(-90, 45), 2);
  EXPECT_EQ(chord_count(90, 40), 3);
  EXPECT_EQ(chord_count(360, 5), 72);
  EXPECT_EQ(chord_count(90 * (1 + 1e-12), 45), 2) << "rounding does not add a chord";
  EXPECT_EQ(chord_count(0, 45), 0);
}

TEST(Curves, ArcsCirclesAndWedges) {
  const ChordRule quarter{true, 90};
  std::vector<Point> points;
  arc_points({{0, 0}, 100, 0, 450}, quarter, points);
  expect_points(points, {{0, 100}, {-100, 0}, {0, -100}, {100, 0}, {0, 100}}, "beyond a turn: the turn, then the rest");

  points.clear();
  arc_points({{0, 0}, 100, 90, -90}, quarter, points);
  expect_points(points, {{100, 0}}, "clockwise");

  points.clear();
  circle_points({0, 0}, -10, quarter, points);
  expect_points(points, {{-10, 0}, {0, -10}, {10, 0}, {0, 10}, {-10, 0}}, "a negative radius starts at 180");

  points.clear();
  EXPECT_FALSE(wedge_points({0, 0}, 100, 0, 90, quarter, points));
  expect_points(points, {{0, 0}, {100, 0}, {0, 100}, {0, 0}}, "a wedge: centre, arc, centre");

  points.clear();
  EXPECT_FALSE(wedge_points({0, 0}, 100, 0, 0, quarter, points));
  expect_points(points, {{0, 0}, {100, 0}, {100, 0}, {0, 0}}, "a wedge of no sweep has one chord");

  points.clear();
  EXPECT_TRUE(wedge_points({0, 0}, -100, 0, 360, quarter, points));
  expect_points(points, {{-100, 0}, {0, -100}, {100, 0}, {0, 100}, {-100, 0}}, "a whole wedge is its circle");
}

TEST(Curves, ThreePointArcs) {
  const ChordRule quarter{true, 90};
  const struct {
    const char* name;
    Point start, middle, end;
    std::vector<Point> points;
    bool ends_exactly = true;  // at `end` itself, not a point worked out
  } cases[] = {
      {"clockwise through the middle", {0, 0}, {50, 50}, {100, 0}, {{50, 50}, {100, 0}}},
      {"counter-clockwise", {0, 0}, {50, -50}, {100, 0}, {{50, -50}, {100, 0}}},
      {"end at the start: the circle on the diameter", {0, 0}, {100, 0}, {0, 0},
       {{50, -50}, {100, 0}, {50, 50}, {0, 0}}, false},
      {"collinear: a line", {0, 0}, {50, 0}, {100, 0}, {{100, 0}}},
      {"the middle at an end: a line", {0, 0}, {0, 0}, {100, 0}, {{100, 0}}},
      {"all three the same: a dot", {5, 5}, {5, 5}, {5, 5}, {{5, 5}}},
  };
  for (const auto& c : cases) {
    std::vector<Point> points;
    three_point_arc_points(c.start, c.middle, c.end, quarter, points);
    expect_points(points, c.points, c.name);
    ASSERT_FALSE(points.empty()) << c.name;
    EXPECT_TRUE(!c.ends_exactly || points.back() == c.end) << c.name << ": the end itself";
  }
}

TEST(Curves, BezierCurvesStayWithinAQuarterUnit) {
  // B(t) of the control points, as the curve is defined.
  const Point p[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  auto curve = [&](double t) {
    const double u = 1 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
  };
  std::vector<Point> points;
  bezier_points(p, points);
  // |p0 - 2 p1 + p2| = 141.4: ceil(sqrt(0.75 * 141.4 / 0.25)) = 21 segments.
  ASSERT_EQ(points.size(), 21u);
  EXPECT_EQ(points.back(), p[3]);
  Point from = p[0];
  for (std::size_t k = 0; k < points.size(); ++k) {
    const Point middle = (from + points[k]) / 2;
    EXPECT_LE(length(curve((k + 0.5) / 21) - middle), 0.25) << "segment " << k;
    from = points[k];
  }

  points.clear();
  const Point straight[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
  bezier_points(straight, points);
  EXPECT_EQ(points, (std::vector<Point>{{30, 0}})) << "a straight curve is its chord";

  points.clear();
  const Point wild[4] = {{0, 0}, {1e9, 0}, {-1e9, 1e9}, {5, 5}};
  bezier_points(wild, points);
  EXPECT_EQ(points.size(), static_cast<std::size_t>(kMaxBezierSegments));
}

}  // namespace
}  // namespace vardek
