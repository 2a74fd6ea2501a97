// Labels: where their characters go and where they leave the pen, in a
// font of boxes whose ink is easy to work out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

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

// The plot's ink lies in `ink` and its pen stands at `pen`.
void expect_label(const Plot& p, const Box& ink, Point pen, const std::string& name) {
  const Box got = extent(p);
  EXPECT_NEAR(got.low_x, ink.low_x, 1e-6) << name;
  EXPECT_NEAR(got.low_y, ink.low_y, 1e-6) << name;
  EXPECT_NEAR(got.high_x, ink.high_x, 1e-6) << name;
  EXPECT_NEAR(got.high_y, ink.high_y, 1e-6) << name;
  EXPECT_NEAR(p.position.x, pen.x, 1e-6) << name;
  EXPECT_NEAR(p.position.y, pen.y, 1e-6) << name;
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
    expect_label(plot(start + c.text, font.path), c.ink, c.pen, c.name);
  }
}

// A font of boxes of three widths: the space 10 units wide (-5 to 5), i
// 4 (-2 to 2, its box -1 to 1), W 24 (-12 to 12, its box -10 to 10), every
// other glyph 16 (-8 to 8, its box the whole width).
struct WidthsFont {
  ScratchDir dir;
  std::string path = dir / "widths.jhf";
  WidthsFont() {
    std::string text;
    for (int c = 32; c < 127; ++c) {
      text += c == ' '   ? "    1  1MW\n"
              : c == 'i' ? "    1  6PTQFSFS[Q[QF\n"
              : c == 'W' ? "    1  6F^HF\\F\\[H[HF\n"
                         : "    1  6JZJFZFZ[J[JF\n";
    }
    write_file(path, text);
  }
};

// With proportional spacing each character goes as far as its room (16
// Hershey units are the width, 400 units with SI1,1: 25 units each), with
// fixed spacing a cell (600).
TEST(Hpgl2Labels, ProportionalSpacingFollowsEachCharactersWidth) {
  const WidthsFont font;
  const std::string fixed = "IN;SI1,1;PU1000,1000;", proportional = fixed + "SD2,1;";
  const struct {
    const char* name;
    std::string text;
    Box ink;
    Point pen;
  } cases[] = {
      {"fixed: i and W a cell each", fixed + "LBiW\x03", {1000 + 175, 1000, 1000 + 600 + 450, 1400}, {2200, 1000}},
      {"proportional: i 100, W 600", proportional + "LBiW\x03", {1025, 1000, 1000 + 100 + 550, 1400}, {1700, 1000}},
      {"a blank takes the space's room",
       proportional + "LBi i\x03",
       {1025, 1000, 1000 + 350 + 75, 1400},
       {1450, 1000}},
      {"a byte that stands for nothing too", proportional + "LBi\x80i\x03", {1025, 1000, 1425, 1400}, {1450, 1000}},
      {"ES1 adds a space to each",
       proportional + "ES1;LBiW\x03",
       {1025, 1000, 1000 + 350 + 550, 1400},
       {1000 + 700 + 500, 1000}},
      {"LO4 centres by the widths", proportional + "LO4;LBiW\x03", {675, 1000, 1300, 1400}, {1000, 1000}},
      {"LO7 ends at the pen", proportional + "LO7;LBiW\x03", {325, 1000, 950, 1400}, {1000, 1000}},
      {"LO4 with fixed spacing", fixed + "LO4;LBiW\x03", {575, 1000, 1450, 1400}, {1000, 1000}},
      {"CP moves by spaces", proportional + "CP2,0;LBi\x03", {1525, 1000, 1575, 1400}, {1600, 1000}},
      {"BS goes back by the character before", proportional + "LBW\bi\x03", {1025, 1000, 1550, 1400}, {1100, 1000}},
      {"HT goes to the next stop of eight spaces",
       proportional + "LBi\ti\x03",
       {1025, 1000, 3075, 1400},
       {3100, 1000}},
      {"a printed terminator goes as far as its own width",
       proportional + "DT*,0;LBi*LBi\x03",
       {1025, 1000, 1575, 1400},
       {1600, 1000}},
      // i a cell (centred in 400: 1175 to 1225), W 600 from 1600 (its box
      // 1650 to 2150), i a cell from 2200 (2375 to 2425).
      {"the alternate font's spacing after SO",
       fixed + "AD2,1;LBi\x0eW\x0fi\x03",
       {1175, 1000, 2425, 1400},
       {2800, 1000}},
  };
  for (const auto& c : cases) {
    expect_label(plot(c.text, font.path), c.ink, c.pen, c.name);
  }
}

// Ten narrow letters and ten wide ones: as long as each other at a fixed
// pitch, as long as their widths in rowmans (i 8 units, W 24) with
// proportional spacing, scaled with the point size.
TEST(Hpgl2Labels, ProportionalLabelsAreAsLongAsTheirLetters) {
  const std::string start = "IN;PU1000,1000;";
  const auto end_of = [&](const std::string& text) { return plot(start + text).position.x - 1000; };
  EXPECT_NEAR(end_of("LBiiiiiiiiii\x03"), end_of("LBWWWWWWWWWW\x03"), 1e-6);
  EXPECT_NEAR(end_of("LBiiiiiiiiii\x03"), 10 * 1016.0 / 9, 1e-6) << "fixed: 9 characters an inch";
  // At 12 points the cap height is 8 points, the width 0.696 of it: 16
  // units of a glyph are 8 * 0.696 points (1016 / 72 units each).
  const double unit = 8 * 0.696 * 1016 / 72 / 16;
  EXPECT_NEAR(end_of("SD2,1,4,12;LBiiiiiiiiii\x03"), 10 * 8 * unit, 1e-6);
  EXPECT_NEAR(end_of("SD2,1,4,12;LBWWWWWWWWWW\x03"), 10 * 24 * unit, 1e-6);
  EXPECT_NEAR(end_of("SD2,1,4,24;LBWWWWWWWWWW\x03"), 2 * 10 * 24 * unit, 1e-6) << "twice the point size";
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

// Bytes from both halves of each symbol set: each draws what its set says
// (the same ink as the same character reached another way), or nothing.
TEST(Hpgl2Labels, BytesDrawWhatTheirSymbolSetGivesThem) {
  const std::string start = "IN;SI1,1;PU1000,1000;";
  const struct {
    const char* name;
    std::string text, reference;  // the reference empty: nothing drawn
  } cases[] = {
      {"ASCII is ASCII in every set", "SD1,14;LBAz\x03", "SD1,341;LBAz\x03"},
      {"Roman-8 (the default): 0xC5 is e acute", "LB\xc5\x03", "SD1,14;LB\xe9\x03"},
      {"Roman-8: 0xB3 the degree sign", "SD1,277;LB\xb3\x03", "SD1,14;LB\xb0\x03"},
      {"Roman-8: 0xF6 a dash", "LB\xf6\x03", "SD1,629;LB\x97\x03"},
      {"Roman-8: 0xFF stands for nothing", "LB\xff\x03", ""},
      {"Roman-9: 0xBA the euro sign", "SD1,149;LB\xba\x03", "SD1,302;LB\xa4\x03"},
      {"Latin 1: 0x85 is a control code", "SD1,14;LB\x85\x03", ""},
      {"Latin 1: o diaeresis", "SD1,14;LB\xf6\x03", "LB\xce\x03"},
      {"Latin 9: oe", "SD1,302;LB\xbd\x03", "SD1,629;LB\x9c\x03"},
      {"PC-8: u diaeresis at 0x81", "SD1,341;LB\x81\x03", "SD1,14;LB\xfc\x03"},
      {"PC-8: its box drawing stays empty", "SD1,341;LB\xc4\x03", ""},
      {"PC-850: o diaeresis at 0x94", "SD1,405;LB\x94\x03", "SD1,14;LB\xf6\x03"},
      {"ASCII: nothing in the upper half", "SD1,21;LB\xe9\x03", ""},
      {"CS0 is ASCII", "CS0;LB\xc5\x03", ""},
      {"CA7 and SO: the Roman extension's N is o diaeresis", "CA7;LB\x0eN\x0f\x03", "LB\xce\x03"},
      {"CS7 in the standard font", "CS7;LB3\x03", "LB\xb3\x03"},
      {"an unknown character set is ignored", "CS5;LB\xc5\x03", "LB\xc5\x03"},
      {"IN restores Roman-8", "SD1,21;IN;SI1,1;PU1000,1000;LB\xc5\x03", "LB\xc5\x03"},
      {"the no-break space is a blank",
       "SD1,14;LBA\xa0"
       "B\x03",
       "LBA B\x03"},
  };
  for (const auto& c : cases) {
    const Plot p = plot(start + c.text);
    if (c.reference.empty()) {
      EXPECT_TRUE(p.paths.empty()) << c.name;
      continue;
    }
    const Plot reference = plot(start + c.reference);
    ASSERT_FALSE(p.paths.empty()) << c.name;
    ASSERT_EQ(p.paths, reference.paths) << c.name;
  }
}

// An accented letter is its letter's ink and its accent's, above it.
TEST(Hpgl2Labels, AccentedLettersAreTheirLettersWithAnAccent) {
  const std::string start = "IN;SI1,1;PU1000,1000;SD1,14;";
  for (const auto& [accented, plain] : {std::pair{"\xe9", "e"}, {"\xc4", "A"}, {"\xf1", "n"}, {"\xe7", "c"}}) {
    const Plot p = plot(start + "LB" + accented + "\x03"), letter = plot(start + "LB" + plain + "\x03");
    ASSERT_GT(p.paths.size(), letter.paths.size()) << plain;
    EXPECT_TRUE(std::equal(letter.paths.begin(), letter.paths.end(), p.paths.begin())) << plain;
    const Box ink = extent(p), base = extent(letter);
    EXPECT_NEAR(ink.low_x, base.low_x, 50) << plain << ": over the letter, not beside it";
    EXPECT_TRUE(ink.high_y > base.high_y || ink.low_y < base.low_y) << plain;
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
