// The plotter: the ink it puts on the paper, statement family by
// statement family. Expected points are worked out by hand from HP's
// descriptions of the statements. Every drawing is read in every way
// plot() knows (plotting.h).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "standard/coordinates.h"
#include "standard/plotting.h"

namespace vardek {
namespace {

using namespace test;

const double r2 = 50 * std::sqrt(2.0);  // 70.71...

TEST(Hpgl2Plotter, PenMotionAndModes) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Path> paths;
  } cases[] = {
      {"the pen starts up", "PA100,100;PD200,100;", {{{100, 100}, {200, 100}}}},
      {"PU and PD move through every pair", "PU0,0;PD100,0,100,100;PU200,200,300,300;",
       {{{0, 0}, {100, 0}, {100, 100}}}},
      {"PR sets relative mode for later statements", "PU10,10;PR;PD5,0,0,5;PU1,1;PD1,0;",
       {{{10, 10}, {15, 10}, {15, 15}}, {{16, 16}, {17, 16}}}},
      {"PA moves with the pen as it is", "PD;PA10,10,20,0;PU;PA30,30;", {{{0, 0}, {10, 10}, {20, 0}}}},
      {"an odd last coordinate is ignored", "PD10,10,20;PA30;", {{{0, 0}, {10, 10}}}},
      {"a pen-down move to the pen's place is a dot; bare PD none", "PU5,5;PD;PD5,5;", {{{5, 5}, {5, 5}}}},
      {"a change of pen starts a new path", "SP0;PD10,10;SP1;PD20,20;SP;PD30,30;",
       {{{0, 0}, {10, 10}}, {{10, 10}, {20, 20}}, {{20, 20}, {30, 30}}}},
      {"IN lifts the pen at the origin and sets absolute mode", "PR;PD10,10;IN;PD20,0;",
       {{{0, 0}, {10, 10}}, {{0, 0}, {20, 0}}}},
      {"DF keeps the pen where it is", "PR;PD10,10;DF;PD20,0;", {{{0, 0}, {10, 10}, {20, 0}}}},
      {"PE draws relative pen-down moves and restores the mode", "PR;PE7<=O]`G~OkHe;PD10,10;",
       {{{1000, 500}, {1200, 400}, {1210, 410}}}},
      {"a move out of range is not made", "PD10,10;PR1000000000,0,1000000000,0,1000000000,0;PD20,0;",
       {{{0, 0}, {10, 10}, {1000000010, 10}, {2000000010, 10}, {2000000030, 10}}}},
  };
  for (const auto& c : cases) expect_paths(c.text, c.paths, c.name);
}

TEST(Hpgl2Plotter, Curves) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Path> paths;
  } cases[] = {
      {"AA in two chords", "PU100,0;PD;AA0,0,90,45;", {{{100, 0}, {r2, r2}, {0, 100}}}},
      {"AA, a negative sweep", "PU100,0;PD;AA0,0,-90,90;", {{{100, 0}, {0, -100}}}},
      {"AA beyond a turn: the turn, then the rest", "PU100,0;PD;AA0,0,450,90;",
       {{{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {100, 0}, {0, 100}}}},
      {"AR: the centre relative to the pen", "PU100,0;PD;AR-100,0,180,90;", {{{100, 0}, {0, 100}, {-100, 0}}}},
      {"AA with the pen up moves along", "PU100,0;AA0,0,90;PD0,50;", {{{0, 100}, {0, 50}}}},
      {"the chord angle is clamped", "PU100,0;PD;AA0,0,180,1000;", {{{100, 0}, {-100, 0}}}},
      {"CT1: the chord parameter is a deviation", "CT1;PU100,0;PD;AA0,0,180,29.3;",
       {{{100, 0}, {0, 100}, {-100, 0}}}},
      {"AT through the intermediate point (clockwise)", "PU0,0;PD;AT50,50,100,0,90;",
       {{{0, 0}, {50, 50}, {100, 0}}}},
      {"AT counter-clockwise", "PU0,0;PD;AT50,-50,100,0,90;", {{{0, 0}, {50, -50}, {100, 0}}}},
      {"RT, relative", "PU10,10;PD;RT50,50,100,0,90;", {{{10, 10}, {60, 60}, {110, 10}}}},
      {"AT: end at the start is a circle on the diameter", "PU0,0;PD;AT100,0,0,0,90;",
       {{{0, 0}, {50, -50}, {100, 0}, {50, 50}, {0, 0}}}},
      {"AT: collinear points make a line", "PU0,0;PD;AT50,0,100,0;AT300,0,200,0;", {{{0, 0}, {100, 0}, {200, 0}}}},
      {"AT: all three the same make a dot", "PU5,5;PD;AT5,5,5,5;", {{{5, 5}, {5, 5}}}},
      {"CI with the pen down all round, and back up to the centre", "PU100,100;CI50,90;PA100,0;",
       {{{150, 100}, {100, 150}, {50, 100}, {100, 50}, {150, 100}}}},
      {"CI with a negative radius starts at 180 degrees", "PU100,100;CI-50,90;",
       {{{50, 100}, {100, 50}, {150, 100}, {100, 150}, {50, 100}}}},
      {"CI restores the pen down and stays at the centre", "PU100,100;PD;CI50,180;PD100,0;",
       {{{150, 100}, {50, 100}, {150, 100}}, {{100, 100}, {100, 0}}}},
      {"BZ: a straight Bezier is its chord", "PU0,0;PD;BZ10,0,20,0,30,0;", {{{0, 0}, {30, 0}}}},
  };
  for (const auto& c : cases) expect_paths(c.text, c.paths, c.name);
}

TEST(Hpgl2Plotter, RectanglesWedgesAndPolygons) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Path> paths;
  } cases[] = {
      {"EA: an outline from the pen's corner", "PU10,10;EA30,20;PD10,0;",
       {{{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}}, {{10, 10}, {10, 0}}}},
      {"ER: relative", "PU10,10;ER-10,5;", {{{10, 10}, {0, 10}, {0, 15}, {10, 15}, {10, 10}}}},
      {"EW: two radii and the arc", "PU0,0;EW100,0,90,45;",
       {{{0, 0}, {100, 0}, {r2, r2}, {0, 100}, {0, 0}}}},
      {"EW with a negative radius starts at 180", "PU0,0;EW-100,0,90,90;", {{{0, 0}, {-100, 0}, {0, -100}, {0, 0}}}},
      {"a 360 degree wedge is its circle", "PU0,0;EW100,90,360,90;",
       {{{0, 100}, {-100, 0}, {0, -100}, {100, 0}, {0, 100}}}},
      {"EP: a closure made with the pen up is not drawn", "PU0,0;PM0;PD100,0,100,100;PU;PM2;EP;",
       {{{0, 0}, {100, 0}, {100, 100}}}},
      {"EP: a closure made with the pen down is", "PU0,0;PM0;PD100,0,100,100;PM2;EP;",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}}},
      {"PM1 starts a subpolygon at the next point", "PU0,0;PM0;PD10,0,10,10;PM1;PU20,20;PD30,20,30,30;PM2;EP;",
       {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{20, 20}, {30, 20}, {30, 30}, {20, 20}}}},
      {"nothing is drawn in polygon mode; EP keeps the buffer", "PU0,0;PM0;PD10,0;PM2;EP;IW0,0,5,10;EP;",
       {{{0, 0}, {10, 0}, {0, 0}}, {{0, 0}, {5, 0}}, {{5, 0}, {0, 0}}}},
      {"the same outline again adds nothing", "PU0,0;PM0;PD10,0;PM2;EP;EP;PU;EP;", {{{0, 0}, {10, 0}, {0, 0}}}},
      {"CI in polygon mode is a subpolygon of its own", "PU0,0;PM0;PD10,0;CI5,90;PM2;EP;",
       {{{0, 0}, {10, 0}, {0, 0}}, {{15, 0}, {10, 5}, {5, 0}, {10, -5}, {15, 0}}}},
      {"other statements are ignored in polygon mode", "PU0,0;PM0;EA5,5;SP0;PD10,0;PM2;EP;",
       {{{0, 0}, {10, 0}, {0, 0}}}},
  };
  for (const auto& c : cases) expect_paths(c.text, c.paths, c.name);
}

TEST(Hpgl2Plotter, CoordinateSystems) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Path> paths;
  } cases[] = {
      {"SC: user units onto P1 and P2", "IP0,0,1000,1000;SC0,10,0,10;PU0,0;PD10,10;", {{{0, 0}, {1000, 1000}}}},
      {"SC: relative moves in user units", "IP0,0,1000,1000;SC0,10,0,10;PU1,1;PR;PD1,1;", {{{100, 100}, {200, 200}}}},
      {"SC follows a later IP", "SC0,10,0,10;IP0,0,100,100;PU0,0;PD10,10;", {{{0, 0}, {100, 100}}}},
      {"IP with P1 only moves P2 along", "IP0,0,100,100;IP50,50;SC0,1,0,1;PU0,0;PD1,1;", {{{50, 50}, {150, 150}}}},
      {"SC isotropic, centred", "IP0,0,2000,1000;SC0,10,0,10,1;PU0,0;PD10,10;", {{{500, 0}, {1500, 1000}}}},
      {"SC isotropic, left 0 %", "IP0,0,2000,1000;SC0,10,0,10,1,0,50;PU0,0;PD10,10;", {{{0, 0}, {1000, 1000}}}},
      {"SC point factor", "SC0,2,0,3,2;PU1,1;PD2,2;", {{{2, 3}, {4, 6}}}},
      {"P1 above P2 mirrors", "IP0,1000,1000,0;SC0,10,0,10;PU0,0;PD10,10;", {{{0, 1000}, {1000, 0}}}},
      {"IR: P1 and P2 in percent of the paper", "IR0,0,10,20;SC0,1,0,1;PU0,0;PD1,1;", {{{0, 0}, {1000, 1500}}}},
      {"RO 90 turns the system", "RO90;PU0,0;PD100,0;", {{{10000, 0}, {10000, 100}}}},
      {"RO 180 and RO 270", "RO180;PU0,0;PD100,0;RO270;PU0,0;PD100,0;",
       {{{10000, 7500}, {9900, 7500}}, {{0, 7500}, {0, 7400}}}},
      {"IW clips lines to the window", "IW0,0,50,50;PU-50,25;PD100,25;PU10,-10;PD10,100;",
       {{{0, 25}, {50, 25}}, {{10, 0}, {10, 50}}}},
      {"IW; removes the window, and so does IN", "IW0,0,50,50;IW;PU0,0;PD100,0;IW0,0,1,1;IN;PD0,100;",
       {{{0, 0}, {100, 0}}, {{0, 0}, {0, 100}}}},
      {"a window turns with RO", "IW0,0,100,100;RO90;PU-10,50;PD50,50;", {{{9950, 0}, {9950, 50}}}},
  };
  for (const auto& c : cases) expect_paths(c.text, c.paths, c.name);
}

TEST(Hpgl2Plotter, HostileNumbersStayBounded) {
  // Chords per arc at most 1440; Bezier curves at most 256 segments; points
  // that would land out of range are not drawn.
  const struct {
    std::string text;
    std::size_t max_points;
  } cases[] = {
      {"PU1000,0;PD;AA0,0,32767,0.01;", 721 + 720},
      {"PU1000,0;PD;AA0,0,-32768,0;", 721 + 720},
      {"PU0,0;CI1000000000,0.0001;", 721},
      {"PU0,0;PD;BZ1000000000,0,-1000000000,1000000000,5,5;", 257},
      {"SC0,1e-9,0,1e-9;PU0,0;PD1,1;", 0},
      {"PU0,0;EW100,0,1e9,0.5;", 723},
      {"PU0,0;PD;AT1,0,0,1,0.00001;", 722},
  };
  for (const auto& c : cases) {
    const Plot p = plot(c.text);
    std::size_t points = 0;
    for (const auto& path : p.paths) {
      points += path.size();
      for (const Point& q : path) {
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << c.text;
        ASSERT_LE(std::fabs(q.x), kMaxPlotterUnits) << c.text;
        ASSERT_LE(std::fabs(q.y), kMaxPlotterUnits) << c.text;
      }
    }
    EXPECT_LE(points, c.max_points) << c.text;
  }
}

}  // namespace
}  // namespace vardek
