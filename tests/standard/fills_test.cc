// Fills: what FP, RA, RR and WG fill, in which fill type, and drawn
// again or not (fill_type.h, fill_cache.h).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "standard/coordinates.h"
#include "standard/fill_type.h"
#include "standard/plotting.h"

namespace vardek {
namespace {

using namespace test;

// The area of a fill: the signed areas of its contours added up.
double fill_area_of(const std::vector<std::vector<Point>>& fill) {
  double sum = 0;
  for (const auto& ring : fill) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Point& a = ring[i];
      const Point& b = ring[(i + 1) % ring.size()];
      sum += (a.x * b.y - b.x * a.y) / 2;
    }
  }
  return sum;
}

TEST(Hpgl2Fills, FillWhatTheReferenceFills) {
  const std::string square = "PU0,0;PM0;PD1000,0,1000,1000,0,1000;";
  const struct {
    const char* name;
    std::string text;
    std::vector<double> areas;  // of each fill
    std::size_t paths;          // lines drawn besides
  } cases[] = {
      {"FP: even-odd", square + "PM1;PU250,250;PD750,250,750,750,250,750;PM2;FP;", {750000}, 0},
      {"FP1: non-zero", square + "PM1;PU250,250;PD750,250,750,750,250,750;PM2;FP1;", {1000000}, 0},
      {"FP fills pen-up edges too, never the move to a subpolygon",
       "PU0,0;PM0;PD1000,0;PU1000,1000;PD0,1000;PM1;PU2000,0;PD2100,0,2100,100;PM2;FP;", {1000000 + 5000}, 0},
      {"FP again adds nothing, EP draws the edges", square + "PM2;FP;FP;EP;FP;", {1000000}, 1},
      {"FP in another window fills again", square + "PM2;FP;IW0,0,500,1000;FP;", {1000000, 500000}, 0},
      {"RA, RR", "PU100,100;RA300,300;RR100,-100;", {40000, 10000}, 0},
      {"WG: a quarter", "PU0,0;WG1000,0,90;", {std::numbers::pi * 1e6 / 4}, 0},
      {"EA, ER, EW draw no fill", "PU0,0;EA100,100;ER100,100;EW100,0,90;", {}, 3},
      {"the white pen fills (erasing)", "SP0;" + square + "PM2;FP;PU0,0;RA100,100;", {1000000, 10000}, 0},
      {"FT10 fills at every level but 0 (the output shades it)",
       "FT10,49;PU0,0;RA100,100;FT10,50;RA200,200;FT10;RA300,300;FT10,0;RA400,400;", {10000, 40000, 90000}, 0},
      {"FT: an unknown type is ignored", "FT10,20;FT5;PU0,0;RA100,100;FT;RA100,100;", {10000, 10000}, 0},
      {"the window cuts a fill", "IW0,0,500,500;PU0,0;RA1000,1000;", {250000}, 0},
      {"a fill too complex to work out is drawn as its outline",
       [] {
         std::string t = "PU1000000,0;PM0;PD";
         for (int i = 1; i < 1001; ++i) {
           const double a = 2 * std::numbers::pi * (i * 500 % 1001) / 1001;
           t += std::to_string(std::lround(1e6 * std::cos(a))) + "," + std::to_string(std::lround(1e6 * std::sin(a))) +
                (i < 1000 ? "," : ";");
         }
         return t + "PM2;FP;";
       }(),
       {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Plot p = plot(c.text);
    ASSERT_EQ(p.fills.size(), c.areas.size());
    for (std::size_t i = 0; i < c.areas.size(); ++i) EXPECT_NEAR(fill_area_of(p.fills[i]), c.areas[i], 2e-3 * c.areas[i]);
    EXPECT_EQ(p.paths.size(), c.paths);
  }
  // The pen is where it was, as it was.
  const Plot p = plot("PU10,20;RA300,300;PD;WG100,0,90;");
  EXPECT_EQ(p.position, (Point{10, 20}));
  EXPECT_TRUE(p.down);
}

TEST(Hpgl2Fills, HatchingIsDrawnWithThePenInTheLineType) {
  // IN: P1-P2 diagonal 12500, so the default spacing is 125.
  const struct {
    const char* name;
    std::string text;
    std::vector<double> ys;  // heights of the horizontal lines across x = 0..1000
    std::size_t upright;     // upright lines
  } cases[] = {
      {"FT3: lines 125 apart by default", "FT3;PU0,60;RA1000,560;", {125, 250, 375, 500}, 0},
      {"FT3 spacing and angle", "FT3,200,90;PU-50,0;RA1050,100;", {}, 6},
      {"FT4: both ways", "FT4,400;PU-50,-50;RA1050,450;", {0, 400}, 3},
      {"FT3 spacing in user units along x", "SC0,100,0,100;FT3,5,0;PU0,0.5;RA100,14;", {500, 1000}, 0},
      {"the options stay with the type", "FT3,200,90;FT4,400;FT3;PU-50,0;RA1050,100;", {}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Plot p = plot(c.text);
    EXPECT_TRUE(p.fills.empty());
    std::vector<double> ys;
    std::size_t upright = 0;
    for (const auto& path : p.paths) {
      ASSERT_EQ(path.size(), 2u);
      if (path[0].y == path[1].y) {
        ys.push_back(path[0].y);
      } else if (path[0].x == path[1].x) {
        ++upright;
      }
    }
    ASSERT_EQ(ys.size(), c.ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-6);
    EXPECT_EQ(upright, c.upright);
  }
  // In a line type, each hatch line in dashes; the pattern around the fill
  // is left as it was.
  const Plot dashed = plot("LT2,10,1;PU0,0;PD100,0;FT3;PU0,60;RA1000,560;PU100,0;PD300,0;");
  std::size_t across = 0;
  for (const auto& path : dashed.paths) across += path.size() == 2 && path[0].y == path[1].y && path[0].y > 0;
  EXPECT_EQ(across, 4u * 3) << "each of the four lines in three dashes";
  EXPECT_EQ(dashed.paths.back(), (std::vector<Point>{{100, 0}, {200, 0}}))
      << "the dash under way before the fill goes on";
}


TEST(FillType, WhichFillsAndHowTheyHatch) {
  // IN: the P1-P2 diagonal is 12500, so the default spacing is 125.
  const CoordinateSystem unturned;
  CoordinateSystem turned_and_scaled;
  const double ro[] = {90}, sc[] = {0, 1000, 0, 750};
  Point pen;
  ASSERT_TRUE(turned_and_scaled.rotate(ro, 1, pen));
  ASSERT_TRUE(turned_and_scaled.scale(sc, 4));  // 10 plotter units a user unit
  const struct {
    const char* name;
    std::vector<std::vector<double>> statements;  // FT parameters, in turn
    bool valid;                                   // the last one
    double level;                                 // the share of ink
    int pattern;
    HatchStyle plain, turned;
  } cases[] = {
      {"solid by default", {{}}, true, 1, 0, {}, {}},
      {"FT3: the default spacing, the rotation added", {{3}}, true, 1, 0, {125, 0, false}, {125, 90, false}},
      {"FT4: spacing in current units along x", {{4, 5, 30}}, true, 1, 0, {5, 30, true}, {50, 120, true}},
      {"each type keeps its options", {{3, 7}, {4, 9}, {3}}, true, 1, 0, {7, 0, false}, {70, 90, false}},
      {"a negative spacing is refused", {{3, 7}, {3, -1}}, false, 1, 0, {7, 0, false}, {70, 90, false}},
      {"an unknown type is refused", {{5}}, false, 1, 0, {}, {}},
      {"FT10: the level's share", {{10, 49.9}}, true, 0.499, 0, {}, {}},
      {"FT10 without a level: solid", {{10}}, true, 1, 0, {}, {}},
      {"FT10 keeps its level", {{10, 35}, {3}, {10}}, true, 0.35, 0, {}, {}},
      {"FT10 beyond 100 %", {{10, 150}}, true, 1, 0, {}, {}},
      {"FT21 without a pattern: pattern 1", {{21}}, true, 1, 1, {}, {}},
      {"FT21 keeps its pattern", {{21, 4}, {1}, {21}}, true, 1, 4, {}, {}},
      {"FT21 beyond pattern 6 is refused", {{21, 3}, {21, 7}}, false, 1, 3, {}, {}},
      {"FT11 and FT22 fill solid", {{21, 3}, {22, 5}}, true, 1, 0, {}, {}},
      {"FT; is the default again", {{3, 7}, {}}, true, 1, 0, {}, {}},
  };
  for (const auto& c : cases) {
    FillType type;
    bool valid = true;
    for (const auto& v : c.statements) valid = type.set(v.data(), v.size());
    EXPECT_EQ(valid, c.valid) << c.name;
    EXPECT_DOUBLE_EQ(type.level(), c.level) << c.name;
    EXPECT_EQ(type.pattern(), c.pattern) << c.name;
    const HatchStyle plain = type.hatching(unturned, 12500);
    EXPECT_NEAR(plain.spacing, c.plain.spacing, 1e-9) << c.name;
    EXPECT_EQ(plain.angle, c.plain.angle) << c.name;
    EXPECT_EQ(plain.crossed, c.plain.crossed) << c.name;
    const HatchStyle turned = type.hatching(turned_and_scaled, 12500);
    EXPECT_NEAR(turned.spacing, c.turned.spacing, 1e-9) << c.name;
    EXPECT_EQ(turned.angle, c.turned.angle) << c.name;
  }
}

}  // namespace
}  // namespace vardek
