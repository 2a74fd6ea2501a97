// Line types: the dashes of fixed and adaptive patterns along the lines
// the pen draws, across corners, shapes, labels and the window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/plotting.h"

namespace vardek {
namespace {

using namespace test;

TEST(Hpgl2LineTypes, DashesAlongAPolyline) {
  // 10 mm patterns: 400 plotter units.
  const struct {
    const char* name;
    std::string text;
    std::vector<Path> paths;
  } cases[] = {
      {"fixed: the gap goes on round the corner", "LT2,10,1;PU0,0;PD300,0,300,300;",
       {{{0, 0}, {200, 0}}, {{300, 100}, {300, 300}}}},
      {"fixed: so does a dash, as one stroke; a pattern that ends with the line leaves no dot", "LT2,10,1;PU0,0;PD100,0,100,300;",
       {{{0, 0}, {100, 0}, {100, 100}}}},
      {"a new pen starts the pattern afresh", "LT2,10,1;PU0,0;PD100,0;SP1;PD100,300;",
       {{{0, 0}, {100, 0}, {100, 200}}}},
      {"adaptive: whole patterns, half a dash at each end", "LT-2,10,1;PU0,0;PD1000,0;",
       {{{0, 0}, {250.0 / 3, 0}}, {{250, 0}, {1250.0 / 3, 0}}, {{1750.0 / 3, 0}, {750, 0}}, {{2750.0 / 3, 0}, {1000, 0}}}},
      {"type 0: a dot at the end of every line", "LT0;PU0,0;PD100,0,100,100;", {{{100, 0}, {100, 0}}, {{100, 100}, {100, 100}}}},
      {"type 1: a dot a pattern", "LT1,10,1;PU0,0;PD900,0;", {{{0, 0}, {0, 0}}, {{400, 0}, {400, 0}}, {{800, 0}, {800, 0}}}},
      {"UL redefines a pattern", "UL1,20,80;LT1,10,1;PU0,0;PD500,0;", {{{0, 0}, {80, 0}}, {{400, 0}, {480, 0}}}},
      {"LT; is solid", "LT2,10,1;LT;PU0,0;PD300,0;", {{{0, 0}, {300, 0}}}},
      {"LT99 where LT; was given takes the pattern up again", "LT2,10,1;PU0,0;PD100,0;LT;LT99;PD300,0;",
       {{{0, 0}, {100, 0}, {200, 0}}}},
      {"LT99 once the pen has moved is ignored", "LT2,10,1;PU0,0;PD100,0;LT;PD150,0;LT99;PD300,0;",
       {{{0, 0}, {100, 0}, {150, 0}, {300, 0}}}},
      {"mode 0: percent of the P1-P2 diagonal", "IP0,0,300,400;LT2,80;PU0,0;PD600,0;", {{{0, 0}, {200, 0}}, {{400, 0}, {600, 0}}}},
      {"a shape goes on with the pattern and leaves it as it found it", "LT2,10,1;PU0,0;PD100,0;EA50,50;PD100,300;",
       {{{0, 0}, {100, 0}}, {{100, 0}, {50, 0}, {50, 50}}, {{100, 0}, {100, 100}}}},
      {"labels are solid", "LT2,10,1;SI1,1;PU0,0;LBA\x03", {{{0, 400}, {400, 400}, {400, 0}, {0, 0}, {0, 400}}}},
      {"the window cuts dashes, the pattern runs on outside it", "IW150,-10,1000,10;LT2,10,1;PU0,0;PD1000,0;",
       {{{150, 0}, {200, 0}}, {{400, 0}, {600, 0}}, {{800, 0}, {1000, 0}}}},
      {"lines outside the window move the pattern on", "IW-10,-10,1000,10;LT2,10,1;PU0,0;PD0,50,0,4050,0,50,0,0,500,0;",
       {{{0, 0}, {0, 10}}, {{0, 10}, {0, 0}, {100, 0}}, {{300, 0}, {500, 0}}}},
  };
  const BoxFont font;
  for (const auto& c : cases) {
    const Plot p = plot(c.text, font.path);
    std::string got;
    for (const auto& path : p.paths) {
      got += " {";
      for (const Point& q : path) got += " (" + Transcript::number(q.x) + "," + Transcript::number(q.y) + ")";
      got += " }";
    }
    ASSERT_EQ(p.paths.size(), c.paths.size()) << c.name << ":" << got;
    for (std::size_t i = 0; i < c.paths.size(); ++i) {
      ASSERT_EQ(p.paths[i].size(), c.paths[i].size()) << c.name << ", path " << i;
      for (std::size_t k = 0; k < c.paths[i].size(); ++k) {
        EXPECT_NEAR(p.paths[i][k].x, c.paths[i][k].x, 1e-6) << c.name << ", path " << i << ", point " << k;
        EXPECT_NEAR(p.paths[i][k].y, c.paths[i][k].y, 1e-6) << c.name << ", path " << i << ", point " << k;
      }
    }
  }
}

}  // namespace
}  // namespace vardek
