// Filled areas as contours: the fill rules, holes and their turn, the
// window, degenerate and runaway polygons, hatching, and the bands the
// writer cuts big areas into.

#include "geometry/polygon_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <vector>

namespace vardek {
namespace {

double signed_area(const Ring& ring) {
  // About the first point, which keeps far-out polygons exact.
  double sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Point a{ring[i].x - ring[0].x, ring[i].y - ring[0].y};
    const Point& next = ring[(i + 1) % ring.size()];
    const Point b{next.x - ring[0].x, next.y - ring[0].y};
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2;
}

// The winding number of the contours around `p`.
int winding(const std::vector<Ring>& contours, Point p) {
  int w = 0;
  for (const Ring& ring : contours) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Point& a = ring[i];
      const Point& b = ring[(i + 1) % ring.size()];
      const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y && b.y > p.y && side > 0) ++w;
      if (a.y > p.y && b.y <= p.y && side < 0) --w;
    }
  }
  return w;
}

// Whether two edges of the contours cross (touching at a point is fine).
template <typename P>
bool edges_cross(const std::vector<std::vector<P>>& contours) {
  struct Edge {
    double ax, ay, bx, by;
  };
  std::vector<Edge> edges;
  for (const auto& ring : contours) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const P& a = ring[i];
      const P& b = ring[(i + 1) % ring.size()];
      edges.push_back({static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
                       static_cast<double>(b.y)});
    }
  }
  auto orient = [](double ax, double ay, double bx, double by, double cx, double cy) {
    const double d = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (d > 0) - (d < 0);
  };
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const Edge& e = edges[i];
      const Edge& f = edges[j];
      const int o1 = orient(e.ax, e.ay, e.bx, e.by, f.ax, f.ay), o2 = orient(e.ax, e.ay, e.bx, e.by, f.bx, f.by);
      const int o3 = orient(f.ax, f.ay, f.bx, f.by, e.ax, e.ay), o4 = orient(f.ax, f.ay, f.bx, f.by, e.bx, e.by);
      if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    }
  }
  return false;
}

Ring square(double x0, double y0, double x1, double y1, bool counterclockwise = true) {
  Ring r = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!counterclockwise) std::swap(r[1], r[3]);
  return r;
}

Ring star(int points, int step, double radius) {
  Ring r;
  for (int i = 0; i < points; ++i) {
    const double a = 2 * std::numbers::pi * (static_cast<long>(i) * step % points) / points + 0.5;
    r.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return r;
}

TEST(FillArea, GivesContoursThatWindOnceInsideTheArea) {
  const Rect window{{200, -1000}, {1000, 1000}};
  const struct {
    const char* name;
    std::vector<Ring> rings;
    FillRule rule;
    const Rect* window;
    std::vector<Point> inside, outside;
    double area;
  } cases[] = {
      {"a square", {square(0, 0, 1000, 1000)}, FillRule::kEvenOdd, nullptr, {{500, 500}}, {{1500, 500}}, 1e6},
      {"turned the other way", {square(0, 0, 1000, 1000, false)}, FillRule::kNonZero, nullptr, {{500, 500}}, {}, 1e6},
      {"a hole, even-odd", {square(0, 0, 1000, 1000), square(250, 250, 750, 750)}, FillRule::kEvenOdd, nullptr,
       {{100, 100}}, {{500, 500}}, 750000},
      {"the same turn, non-zero", {square(0, 0, 1000, 1000), square(250, 250, 750, 750)}, FillRule::kNonZero,
       nullptr, {{100, 100}, {500, 500}}, {}, 1e6},
      {"the other turn, non-zero", {square(0, 0, 1000, 1000), square(250, 250, 750, 750, false)},
       FillRule::kNonZero, nullptr, {{100, 100}}, {{500, 500}}, 750000},
      // (A tip points at 0.5 radians.)
      {"a pentagram, even-odd", {star(5, 2, 1000)}, FillRule::kEvenOdd, nullptr, {{702, 383}}, {{0, 0}}, 0},
      {"a pentagram, non-zero", {star(5, 2, 1000)}, FillRule::kNonZero, nullptr, {{0, 0}, {702, 383}}, {}, 0},
      {"cut by the window", {square(0, 0, 1000, 1000)}, FillRule::kEvenOdd, &window, {{500, 500}}, {{100, 500}},
       800000},
      {"overlapping squares, even-odd", {square(0, 0, 600, 600), square(400, 400, 1000, 1000)}, FillRule::kEvenOdd,
       nullptr, {{100, 100}, {900, 900}}, {{500, 500}}, 2 * 360000 - 2 * 40000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Ring> contours;
    ASSERT_TRUE(fill_area(c.rings, c.rule, c.window, contours));
    for (const Point& p : c.inside) EXPECT_EQ(winding(contours, p), 1) << p.x << "," << p.y;
    for (const Point& p : c.outside) EXPECT_EQ(winding(contours, p), 0) << p.x << "," << p.y;
    // Outer boundaries turn counterclockwise and holes clockwise, so the
    // signed areas add up to the area.
    double area = 0;
    for (const Ring& ring : contours) area += signed_area(ring);
    if (c.area > 0) {
      EXPECT_NEAR(area, c.area, 1e-3 * c.area);
    }
    EXPECT_FALSE(edges_cross(contours));
  }
}

TEST(FillArea, DegeneratePolygonsFillNothing) {
  const std::vector<std::vector<Ring>> cases = {
      {},
      {{{0, 0}, {100, 100}}},
      {{{0, 0}, {100, 100}, {200, 200}, {50, 50}}},
      {{{5, 5}, {5, 5}, {5, 5}}},
      {square(0, 0, 100, 100), square(0, 0, 100, 100)},  // even-odd: the two cancel
  };
  for (const auto& rings : cases) {
    std::vector<Ring> contours;
    EXPECT_TRUE(fill_area(rings, FillRule::kEvenOdd, nullptr, contours));
    EXPECT_TRUE(contours.empty()) << rings.size();
  }
  std::vector<Ring> contours;
  const Rect elsewhere{{5000, 5000}, {6000, 6000}};
  EXPECT_TRUE(fill_area({square(0, 0, 100, 100)}, FillRule::kEvenOdd, &elsewhere, contours));
  EXPECT_TRUE(contours.empty()) << "outside the window";
}

TEST(FillArea, KeepsSmallFeaturesOfAPolygonFarOut) {
  // A 1-unit square two billion units from the origin keeps its shape.
  std::vector<Ring> contours;
  ASSERT_TRUE(fill_area({square(2e9, 2e9, 2e9 + 1, 2e9 + 1)}, FillRule::kEvenOdd, nullptr, contours));
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_NEAR(signed_area(contours[0]), 1, 1e-6);
}

TEST(FillArea, RefusesPolygonsThatWouldRunAway) {
  std::vector<Ring> contours;
  // About 250,000 crossings.
  EXPECT_FALSE(fill_area({star(1001, 500, 1e6)}, FillRule::kEvenOdd, nullptr, contours));
  // A comb of 20,000 teeth of different heights: no crossing, but the
  // sweep would visit some 400 million edges.
  Ring comb;
  for (int i = 0; i < 20000; ++i) {
    comb.push_back({i * 10.0, 0});
    comb.push_back({i * 10.0 + 5, 1e6 + i});
  }
  comb.push_back({200000, -10});
  comb.push_back({0, -10});
  EXPECT_FALSE(fill_area({comb}, FillRule::kEvenOdd, nullptr, contours));
  EXPECT_TRUE(contours.empty());
  // Within the limits, the same shapes fill.
  EXPECT_TRUE(fill_area({star(101, 50, 1e6)}, FillRule::kEvenOdd, nullptr, contours));
  EXPECT_FALSE(contours.empty());
  comb.resize(2000);
  comb.push_back({10000, -10});
  comb.push_back({0, -10});
  contours.clear();
  EXPECT_TRUE(fill_area({comb}, FillRule::kEvenOdd, nullptr, contours));
  EXPECT_FALSE(contours.empty());
}

TEST(HatchArea, DrawsTheLinesThatCrossTheArea) {
  std::vector<Point> lines;
  ASSERT_EQ(hatch_area({square(0, -50, 1000, 450)}, FillRule::kEvenOdd, nullptr, 100, 0, lines), Hatching::kDrawn);
  // y = 0, 100, ..., 400, each across the square, left to right.
  ASSERT_EQ(lines.size(), 10u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(lines[2 * i].x, 0, 1e-6);
    EXPECT_NEAR(lines[2 * i + 1].x, 1000, 1e-6);
    EXPECT_NEAR(lines[2 * i].y, 100.0 * static_cast<double>(i), 1e-6);
    EXPECT_NEAR(lines[2 * i + 1].y, 100.0 * static_cast<double>(i), 1e-6);
  }
  // Upright lines through a square with a hole: two pieces where they
  // cross the hole.
  lines.clear();
  ASSERT_EQ(hatch_area({square(-10, 0, 1010, 1000), square(300, 300, 700, 700)}, FillRule::kEvenOdd, nullptr, 250,
                       90, lines),
            Hatching::kDrawn);
  std::size_t pieces_at_500 = 0;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_NEAR(lines[i].x, lines[i + 1].x, 1e-6) << "upright";
    EXPECT_LT(lines[i].y, lines[i + 1].y) << "along the angle";
    if (std::fabs(lines[i].x - 500) < 1e-6) ++pieces_at_500;
  }
  EXPECT_EQ(pieces_at_500, 2u);
  EXPECT_EQ(lines.size(), 2u * (5 + 1)) << "x = 0, 250, 500 (twice), 750, 1000";

  lines.clear();
  EXPECT_EQ(hatch_area({square(0, 0, 1e6, 1e6)}, FillRule::kEvenOdd, nullptr, 10, 30, lines), Hatching::kTooDense);
  EXPECT_EQ(hatch_area({star(1001, 500, 1e6)}, FillRule::kEvenOdd, nullptr, 1e5, 0, lines), Hatching::kTooComplex);
  EXPECT_TRUE(lines.empty());
}

std::int64_t twice_area(const GridRing& ring) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const GridPoint& a = ring[i];
    const GridPoint& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

TEST(PrintContours, CutsBigAreasIntoBandsThatAddUpToThem) {
  // A disc of 4,000 points with a square hole.
  GridRing disc;
  for (int i = 0; i < 4000; ++i) {
    const double a = 2 * std::numbers::pi * i / 4000;
    disc.push_back({std::llround(100000 * std::cos(a)), std::llround(100000 * std::sin(a))});
  }
  const GridRing hole = {{-20000, -20000}, {-20000, 20000}, {20000, 20000}, {20000, -20000}};
  std::int64_t whole = twice_area(disc) + twice_area(hole);
  for (const auto& [max_points, max_rows] : {std::pair<std::size_t, std::int64_t>{100000, 100000000},
                                             {500, 100000000}, {100000, 300000}}) {
    SCOPED_TRACE(std::to_string(max_points) + " points, " + std::to_string(max_rows) + " rows");
    std::vector<std::vector<GridRing>> bands;
    print_contours({disc, hole}, {max_points, max_rows, 1}, [&](const std::vector<GridRing>& band) { bands.push_back(band); });
    std::int64_t total = 0;
    std::int64_t below = INT64_MIN;
    for (const auto& band : bands) {
      std::size_t points = 0;
      std::int64_t rows = 0, low = INT64_MAX, high = INT64_MIN;
      for (const GridRing& ring : band) {
        total += twice_area(ring);
        points += ring.size();
        for (std::size_t i = 0; i < ring.size(); ++i) {
          rows += std::llabs(ring[i].y - ring[(i + 1) % ring.size()].y);
          low = std::min(low, ring[i].y);
          high = std::max(high, ring[i].y);
        }
      }
      EXPECT_LE(points, max_points);
      EXPECT_LE(rows, max_rows);
      EXPECT_GE(low, below) << "bands bottom up, not overlapping";
      below = high;
      EXPECT_FALSE(edges_cross(band));
    }
    // (Where a band's edge cuts a slanting edge, the point is rounded to
    // the grid.)
    EXPECT_NEAR(static_cast<double>(total), static_cast<double>(whole), 1e-6 * static_cast<double>(whole));
    if (max_points == 100000 && max_rows == 100000000) {
      EXPECT_EQ(bands.size(), 1u);
    } else {
      EXPECT_GT(bands.size(), 1u);
    }
  }
}

// Bands are cut only while halving helps: a comb whose every row many
// teeth cross stays whole, and whatever the limits, the bands hold at most
// twice the area's points and add up to it.
TEST(PrintContours, CutsOnlyWhileHalvingHelps) {
  GridRing comb = {{0, 0}};
  for (int i = 0; i < 500; ++i) {
    comb.push_back({i * 80, 100000});
    comb.push_back({i * 80 + 40, 100000});
    comb.push_back({i * 80 + 40, 100});
  }
  comb.push_back({40000, 100});
  comb.push_back({40000, 0});
  std::reverse(comb.begin(), comb.end());  // counterclockwise
  GridRing disc;
  for (int i = 0; i < 4000; ++i) {
    const double a = 2 * std::numbers::pi * i / 4000;
    disc.push_back({std::llround(100000 * std::cos(a)), std::llround(100000 * std::sin(a))});
  }
  const struct {
    const char* name;
    GridRing ring;
    BandLimits limits;
    std::size_t most_bands;
  } cases[] = {
      {"a comb, over the point limit", comb, {100, INT64_MAX, 1}, 1},
      {"a comb, over the row limit", comb, {100000, 1000, 1}, 1},
      {"a disc down to the smallest bands", disc, {10, 1, 1}, 1000000},
      {"a disc, bands at least 5,000 high", disc, {10, 1, 5000}, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t bands = 0, points = 0;
    std::int64_t total = 0;
    print_contours({c.ring}, c.limits, [&](const std::vector<GridRing>& band) {
      ++bands;
      for (const GridRing& ring : band) {
        points += ring.size();
        total += twice_area(ring);
      }
    });
    EXPECT_LE(bands, c.most_bands);
    EXPECT_LE(points, 2 * c.ring.size());
    EXPECT_NEAR(static_cast<double>(total), static_cast<double>(twice_area(c.ring)),
                1e-6 * std::fabs(static_cast<double>(twice_area(c.ring))));
  }
}

// A comb of `teeth` rectangular teeth 100,000 high on a base 100 high,
// counterclockwise; with `slant`, each tooth's left side slants.
GridRing comb_of(int teeth, bool slant = false) {
  GridRing comb = {{0, 0}};
  for (int i = 0; i < teeth; ++i) {
    if (!slant && i > 0) comb.push_back({i * 80, 100});
    comb.push_back({i * 80 + (slant ? 10 : 0), 100000});
    comb.push_back({i * 80 + 40, 100000});
    comb.push_back({i * 80 + 40, 100});
  }
  comb.push_back({teeth * 80, 100});
  comb.push_back({teeth * 80, 0});
  std::reverse(comb.begin(), comb.end());
  return comb;
}

std::vector<Ring> as_rings(const std::vector<GridRing>& contours) {
  std::vector<Ring> out;
  for (const GridRing& ring : contours) {
    Ring& r = out.emplace_back();
    for (const GridPoint& p : ring) r.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  }
  return out;
}

// A band that more than kCrowdedEdges edges cross at some height is
// written left to right, its contours of level and upright edges cut into
// pieces: every edge of the area once, closed along its left side by
// lines that cancel, so that the winding numbers stay those of the area.
// A contour with slanting edges stays whole.
TEST(PrintContours, WritesCrowdedBandsLeftToRightInPiecesThatAddUpToThem) {
  const struct {
    int teeth;
    bool slant;
    bool cut;
  } cases[] = {
      {16, false, false}, {17, false, true}, {500, false, true}, {500, true, false}};  // crossed 2 * teeth times
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.teeth) + (c.slant ? " slanting teeth" : " teeth"));
    const GridRing comb = comb_of(c.teeth, c.slant);
    std::vector<std::vector<GridRing>> bands;
    print_contours({comb}, {1000000, INT64_MAX, 1},
                   [&](const std::vector<GridRing>& band) { bands.push_back(band); });
    ASSERT_EQ(bands.size(), 1u);
    const std::vector<GridRing>& pieces = bands[0];
    if (!c.cut) {
      ASSERT_EQ(pieces.size(), 1u);
      EXPECT_EQ(pieces[0].size(), comb.size());
      continue;
    }
    EXPECT_GE(pieces.size(), comb.size() / kPieceEdges);
    // The comb's own edges, each once and in its direction; the others
    // level, or on the left side (x = 0).
    std::multiset<std::pair<std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, std::int64_t>>> own,
        added;
    for (std::size_t i = 0; i < comb.size(); ++i) {
      const GridPoint& a = comb[i];
      const GridPoint& b = comb[(i + 1) % comb.size()];
      own.insert({{a.x, a.y}, {b.x, b.y}});
    }
    std::size_t points = 0;
    std::int64_t last_x = INT64_MIN;
    for (const GridRing& piece : pieces) {
      points += piece.size();
      EXPECT_LE(piece.size(), kPieceEdges + 3);
      std::int64_t least_x = INT64_MAX;
      for (std::size_t i = 0; i < piece.size(); ++i) {
        const GridPoint& a = piece[i];
        const GridPoint& b = piece[(i + 1) % piece.size()];
        const auto edge = std::pair{std::pair{a.x, a.y}, std::pair{b.x, b.y}};
        if (own.count(edge) > added.count(edge)) {
          added.insert(edge);
        } else {
          EXPECT_TRUE(a.y == b.y || (a.x == 0 && b.x == 0))
              << "(" << a.x << "," << a.y << ")--(" << b.x << "," << b.y << ")";
        }
        if (a.x > 0) least_x = std::min(least_x, a.x);
      }
      EXPECT_GE(least_x, last_x) << "left to right";
      last_x = least_x;
    }
    EXPECT_EQ(added, own);
    EXPECT_LE(points, 2 * comb.size());
    // Inside a tooth, between teeth, in the base, outside; and just right
    // of the left side, where the closing lines run.
    const std::vector<Ring> whole = as_rings({comb}), cut = as_rings(pieces);
    for (const double y : {-0.5, 50.5, 99.5, 100.5, 5000.5, 99999.5, 100000.5}) {
      for (double x = -0.5; x < c.teeth * 80 + 2; x += 10) {
        EXPECT_EQ(winding(cut, {x, y}), winding(whole, {x, y})) << "at (" << x << "," << y << ")";
      }
    }
  }
}

TEST(PrintContours, MendsWhatRoundingFoldedAndDropsWhatItFlattened) {
  std::vector<std::vector<GridRing>> bands;
  auto keep = [&](const std::vector<GridRing>& band) { bands.push_back(band); };
  // Two overlapping squares (winding 2 where they overlap) and a sliver
  // of no area.
  print_contours({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{5, 5}, {15, 5}, {15, 15}, {5, 15}}, {{0, 20}, {5, 20}, {9, 20}}},
                 {1000, 1000, 1}, keep);
  ASSERT_EQ(bands.size(), 1u);
  ASSERT_EQ(bands[0].size(), 1u);
  EXPECT_EQ(twice_area(bands[0][0]), 2 * (100 + 100 - 25));
  bands.clear();
  print_contours({{{0, 0}, {5, 0}, {9, 0}}}, {1000, 1000, 1}, keep);
  EXPECT_TRUE(bands.empty());
}

}  // namespace
}  // namespace vardek
