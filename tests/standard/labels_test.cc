// Labels: where their characters go and where they leave the pen, in a
// font of boxes whose ink is easy to work out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "standard/plotter.h"
#include "standard/plotting.h"
#include "standard/scanner.h"

namespace vardek {
namespace {

using namespace test;

struct Box {
  double low_x, low_y, high_x, high_y;
};

// The box around a plot's ink.
Box extent(const Plot& p) {
  Box ink{1e300, 1e300, -1e300, -1e300};
  for (const auto& path : p.paths) {
    for (const Point& q : path) {
      ink = {std::min(ink.low_x, q.x), std::min(ink.low_y, q.y), std::max(ink.high_x, q.x),
             std::max(ink.high_y, q.y)};
    }
  }
  return ink;
}

TEST(Hpgl2Labels, PlacesLabelsAsTheReferenceDoes) {
  // SI1,1: a character 400 x 400 plotter units in a cell 600 wide and 800
  // high; every label starts at (1000, 1000).
  const BoxFont font;
  const std::string start = "IN;SI1,1;PU1000,1000;";
  const struct {
    const char* name;
    std::string text;
    Box ink;
    Point pen;
  } cases[] = {
      {"LO1: left on the baseline; labels go on", "LBAB\x03", {1000, 1000, 2000, 1400}, {2200, 1000}},
      {"LO5: centred, middle; the pen goes back", "LO5;LBAB\x03", {400, 800, 1400, 1200}, {1000, 1000}},
      {"LO9: right, top", "LO9;LBAB\x03", {-200, 600, 800, 1000}, {1000, 1000}},
      {"LO13: left, top, pushed away", "LO13;LBAB\x03", {1200, 400, 2200, 800}, {2200, 1000}},
      {"LO17: right, bottom, pushed away", "LO17;LBAB\x03", {-400, 1200, 600, 1600}, {1000, 1000}},
      {"LO21 is LO1", "LO21;LBAB\x03", {1000, 1000, 2000, 1400}, {2200, 1000}},
      {"DI: upwards", "DI0,1;LBAB\x03", {600, 1000, 1000, 2000}, {1000, 2200}},
      {"DR: relative to P1 and P2", "DR0,1;LBA\x03", {600, 1000, 1000, 1400}, {1000, 1600}},
      {"SL slants", "SL0.5;LBAB\x03", {1000, 1000, 2200, 1400}, {2200, 1000}},
      {"CR and LF", "LBA\r\nB\x03", {1000, 200, 1400, 1400}, {1600, 200}},
      {"CR goes back to the carriage-return point, set by the last move", "LBAB\rC\x03", {1000, 1000, 2000, 1400},
       {1600, 1000}},
      {"BS goes back a cell", "LBA\bB\x03", {1000, 1000, 1400, 1400}, {1600, 1000}},
      {"HT goes to the next stop of eight cells", "LBA\tB\x03", {1000, 1000, 6200, 1400}, {6400, 1000}},
      {"a changed terminator; ';' in a label", "DT*;LBA;B*PA0,0;", {1000, 1000, 2600, 1400}, {0, 0}},
      {"a printed terminator", "DT*,0;LBA*", {1000, 1000, 2000, 1400}, {2200, 1000}},
      {"bytes that stand for nothing leave their cell empty", "LBA\x80 B\x7f\x03", {1000, 1000, 3200, 1400},
       {4000, 1000}},
      {"ES adds space", "ES1;LBAB\x03", {1000, 1000, 2600, 1400}, {3400, 1000}},
      {"SR: percent of P2 - P1", "SR10,10;LBA\x03", {1000, 1000, 2000, 1750}, {2500, 1000}},
      {"SI; sizes by the font: 9 cpi, 11.5 pt", "SI;LBA\x03", {1000, 1000, 1000 + 2032.0 / 27, 1000 + 2 * 11.5 * 1016 / 216}, {1000 + 1016.0 / 9, 1000}},
      {"CP moves by cells and lines; labels go on", "CP2,1;LBA\x03", {2200, 1800, 2600, 2200}, {2800, 1800}},
      {"CP; is CR and LF", "LBAB\x03" "CP;LBC\x03", {1000, 200, 2000, 1400}, {1600, 200}},
  };
  for (const auto& c : cases) {
    const Plot p = plot(start + c.text, font.path);
    const Box ink = extent(p);
    EXPECT_NEAR(ink.low_x, c.ink.low_x, 1e-6) << c.name;
    EXPECT_NEAR(ink.low_y, c.ink.low_y, 1e-6) << c.name;
    EXPECT_NEAR(ink.high_x, c.ink.high_x, 1e-6) << c.name;
    EXPECT_NEAR(ink.high_y, c.ink.high_y, 1e-6) << c.name;
    EXPECT_NEAR(p.position.x, c.pen.x, 1e-6) << c.name;
    EXPECT_NEAR(p.position.y, c.pen.y, 1e-6) << c.name;
  }
}

TEST(Hpgl2Labels, PolygonModeDrawsNoLabel) {
  const BoxFont font;
  EXPECT_TRUE(plot("IN;SI1,1;PU1000,1000;PM0;LBAB\x03PM2;", font.path).paths.empty());
}

TEST(Hpgl2Labels, TheFontIsReadOnlyWhenALabelNeedsIt) {
  Paths sink;
  Hpgl2Plotter plotter(sink, "/nonexistent/font.jhf");
  Hpgl2Scanner scanner(plotter);
  const std::string blank = "LB \r\n\x03PU;PD100,0;";
  scanner.feed(blank.data(), blank.size());
  EXPECT_FALSE(plotter.font_failed());
  const std::string text = "LBA\x03";
  scanner.feed(text.data(), text.size());
  scanner.finish();
  EXPECT_TRUE(plotter.font_failed());
}

// Each character is drawn in the Hershey font its font's symbol set,
// posture, weight and typeface pick: the same ink as the reference drawing
// in the reference font (Debian's fonts, as installed with vardek).
TEST(Hpgl2Labels, EachCharacterIsDrawnInTheFontItsSettingsPick) {
  const std::string start = "IN;SI1,1;PU1000,1000;";
  const struct {
    const char* name;
    std::string text, reference;
    const char* font;
  } cases[] = {
      {"CG Times by SD", "SD7,4101;LBAg\x03", "LBAg\x03", "timesr"},
      {"Times New Roman, bold italic", "SD5,1,6,3,7,16901;LBAg\x03", "LBAg\x03", "timesib"},
      {"Univers, bold", "SD6,3,7,4148;LBAg\x03", "LBAg\x03", "rowmand"},
      {"Symbol: a is alpha, q theta, Q Theta", "SD1,621;LBaqQ\x03", "LBaqQ\x03", "greek"},
      {"Symbol: J (a script theta) takes theta", "SD1,621;LBJ\x03", "LBq\x03", "greek"},
      {"Symbol: no glyph for the universal sign", "SD1,621;LBa\"b\x03", "LBa b\x03", "greek"},
      {"Symbol in Times New Roman", "SD1,621,7,16901;LBpi\x03", "LBpi\x03", "timesg"},
      {"an italic by slanting adds its slant to SL's", "SD5,1;SL0.5;LBA\x03", "SL0.7125565616700221;LBA\x03",
       "rowmans"},
      {"SO and SI switch fonts within a label", "AD7,5;LBA\016A\017A\003", "LBA\x03SD7,5;LBA\x03SD;LBA\x03",
       "rowmans"},
      {"SA selects the alternate font", "AD1,621;SA;LBq\x03", "LBq\x03", "greek"},
  };
  for (const auto& c : cases) {
    const Plot p = plot(start + c.text), reference = plot(start + c.reference, HersheyFont::path_of(c.font));
    ASSERT_FALSE(reference.paths.empty()) << c.name;
    ASSERT_EQ(p.paths.size(), reference.paths.size()) << c.name;
    for (std::size_t i = 0; i < p.paths.size(); ++i) {
      ASSERT_EQ(p.paths[i].size(), reference.paths[i].size()) << c.name;
      for (std::size_t k = 0; k < p.paths[i].size(); ++k) {
        EXPECT_NEAR(p.paths[i][k].x, reference.paths[i][k].x, 1e-6) << c.name;
        EXPECT_NEAR(p.paths[i][k].y, reference.paths[i][k].y, 1e-6) << c.name;
      }
    }
  }
}

// Every font the settings can pick stands its capitals on the baseline up
// to the cap height, as the stick font does: SI1,1 makes an H 400 units
// high.
TEST(Hpgl2Labels, EveryFontsCapitalFillsTheCapHeight) {
  for (const char* font : {"", "SD6,3;", "SD7,52;", "SD7,4101;", "SD5,1,7,5;", "SD6,3,7,5;", "SD5,1,6,3,7,5;",
                           "SD7,7;", "SD6,3,7,7;", "SD1,621;", "SD1,621,7,5;"}) {
    const Box ink = extent(plot(std::string("IN;SI1,1;PU1000,1000;") + font + "LBH\x03"));
    EXPECT_NEAR(ink.low_y, 1000, 1e-6) << font;
    EXPECT_NEAR(ink.high_y, 1400, 1e-6) << font;
  }
}

// The given font is the stick font's alone: a label in Times draws without
// it; the first label in the stick font fails, naming it.
TEST(Hpgl2Labels, TheGivenFontIsReadOnlyForTheStickFont) {
  Paths sink;
  Hpgl2Plotter plotter(sink, "/nonexistent/font.jhf");
  Hpgl2Scanner scanner(plotter);
  const std::string times = "SD7,5;LBA\x03SD1,621;LBa\x03";
  scanner.feed(times.data(), times.size());
  plotter.finish();
  EXPECT_FALSE(plotter.font_failed());
  EXPECT_FALSE(sink.paths.empty());
  const std::string stick = "SD;LBA\x03";
  scanner.feed(stick.data(), stick.size());
  scanner.finish();
  EXPECT_TRUE(plotter.font_failed());
  EXPECT_EQ(plotter.font_path(), "/nonexistent/font.jhf");
}

}  // namespace
}  // namespace vardek
