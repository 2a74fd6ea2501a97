// Type 1 fonts read back: the ciphers, the units a design size is divided
// into, the PFB segments, the clear text, every charstring run and set
// against the outline, long glyphs in Subrs, the limits, t1lint on a
// built font, and the map line.

#include "type1/type1_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "outline/outline.h"
#include "support/glyph_ink_builder.h"
#include "support/test_support.h"
#include "support/tools.h"
#include "type1/charstring.h"
#include "type1/encryption.h"
#include "type1/font_program.h"
#include "type1/font_reading.h"
#include "type1/font_units.h"

namespace vardek {
namespace {

using test::have_tool;

using test::add_stroke;

void add_square(GlyphInk& ink, double x0, double y0, double side) {
  test::add_area(ink, {{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}});
}

TEST(Encryption, IsUndoneByTheCipherWrittenAgain) {
  // The first byte goes out XORed with the key's high byte: 55665 >> 8 = 217.
  std::string out;
  encrypt(std::string(1, '\0'), kEexecKey, out);
  EXPECT_EQ(static_cast<unsigned char>(out[0]), 217);
  const std::string plain = "dup /Private 8 dict dup begin\n\x00\xff\x80 binary";
  out.clear();
  encrypt(plain, kEexecKey, out);
  EXPECT_NE(out, plain);
  EXPECT_EQ(test::decrypt(out, kEexecKey, 0), plain);
  const std::string charstring = encrypt_charstring("\x8b\x8b\x0d\x0e");
  ASSERT_EQ(charstring.size(), 8u);
  // 4330 >> 8 = 16: the first of the four zero bytes.
  EXPECT_EQ(static_cast<unsigned char>(charstring[0]), 16);
  EXPECT_EQ(test::decrypt(charstring, kCharstringKey, kLenIV), "\x8b\x8b\x0d\x0e");
}

TEST(FontUnits, AreTheMostRoundNumberThatKeepsCoordinatesInRange) {
  const struct {
    double reach_mm, design_mm;
    std::int32_t units;
    const char* fraction;
  } cases[] = {
      {5, 10, 10000, "0.0001"},    // half the design size: 5,000 units
      {32, 10, 8000, "0.000125"},  // 3.2 design sizes: 32,000 units and one more is too many
      {40, 10, 5000, "0.0002"},    // 4 design sizes: 8000 would give 32,000
      {100, 10, 2500, "0.0004"},   // 10: 25,000
      {300.5, 10, 1000, "0.001"},  // 30.05: 30,050
      {10000, 1, 2, "0.5"},        // 10,000 design sizes: 20,000
      {31999, 1, 1, "1"},          // one unit to the design size still fits
      {40000, 1, 0, nullptr},      // not even that
  };
  for (const auto& c : cases) {
    EXPECT_EQ(units_per_design_size(c.reach_mm, c.design_mm), c.units) << c.reach_mm << " " << c.design_mm;
    if (c.fraction != nullptr) {
      EXPECT_EQ(unit_fraction(c.units), c.fraction) << c.units;
    }
  }
  EXPECT_EQ(unit_fraction(1250), "0.0008");
}

// A font of three characters at a design size of 10 mm: a dot, a square
// with a stroke erased through it, and a space without ink.
struct SmallFont {
  GlyphInk dot, square, space;
  std::vector<Type1Character> characters;
  SmallFont() {
    add_stroke(dot, {{2, 3}}, 2.0);
    add_square(square, 0, -2, 8);
    add_stroke(square, {{1, 2}, {7, 2}}, 1.0, true);
    characters = {{66, 9.5, &square}, {65, 4.0, &dot}, {32, 3.0, &space}};
  }
};

TEST(Type1Font, ReadsBackAsItsOutlines) {
  const SmallFont small;
  const Type1Font font = type1_font("vardektest", 10, small.characters, 0);
  ASSERT_EQ(font.problem, Type1Problem::kNone);
  // The farthest reach is the width, 9.5 mm, and the square's corner at
  // (8, 6): 0.95 design sizes, so 10,000 units, 1,000 to the millimetre.
  EXPECT_EQ(font.units, 10000);
  const test::ReadFont read = test::read_font(font.pfb);
  ASSERT_TRUE(read.ok) << read.why;

  EXPECT_EQ(read.clear.rfind("%!PS-AdobeFont-1.0: vardektest ", 0), 0u);
  EXPECT_NE(read.clear.find("/FontName /vardektest def\n"), std::string::npos);
  EXPECT_NE(read.clear.find("/FontType 1 def\n"), std::string::npos);
  EXPECT_NE(read.clear.find("/FontMatrix [0.0001 0 0 0.0001 0 0] readonly def\n"), std::string::npos);
  EXPECT_NE(read.clear.find("/FontInfo "), std::string::npos);
  EXPECT_EQ(read.clear.find("UniqueID"), std::string::npos);
  EXPECT_NE(read.clear.find("dup 32 /c32 put\ndup 65 /c65 put\ndup 66 /c66 put\nreadonly def\n"),
            std::string::npos);
  EXPECT_TRUE(read.clear.ends_with("currentfile eexec\n"));
  std::string zeros;
  for (int i = 0; i < 8; ++i) zeros += std::string(64, '0') + "\n";
  EXPECT_EQ(read.trailer, zeros + "cleartomark\n");
  EXPECT_TRUE(read.private_text.ends_with("mark currentfile closefile\n"));
  EXPECT_EQ(read.subrs, standard_subrs());

  ASSERT_EQ(read.charstrings.size(), 4u);
  ASSERT_TRUE(read.charstrings.contains(".notdef"));
  std::array<std::int64_t, 4> box = {1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (const Type1Character& c : small.characters) {
    const std::string name = glyph_name(c.code);
    ASSERT_TRUE(read.charstrings.contains(name)) << name;
    const test::Drawn drawn = test::run_charstring(read.charstrings.at(name), read.subrs);
    ASSERT_TRUE(drawn.ok) << name << ": " << drawn.why;
    EXPECT_EQ(drawn.width, std::lround(c.width_mm * 1000)) << name;
    const Outline outline = outline_glyph(*c.ink, 1000, 0);
    EXPECT_EQ(drawn.contours, outline.contours) << name;
    for (const Contour& contour : drawn.contours) {
      for (const UnitPoint& p : contour) {
        box = {std::min<std::int64_t>(box[0], p.x), std::min<std::int64_t>(box[1], p.y),
               std::max<std::int64_t>(box[2], p.x), std::max<std::int64_t>(box[3], p.y)};
      }
    }
  }
  // The dot of radius 1 mm around (2, 3) and the square (0, -2) to (8, 6).
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], -2000);
  EXPECT_EQ(box[2], 8000);
  EXPECT_EQ(box[3], 6000);
  EXPECT_NE(read.clear.find("/FontBBox {0 -2000 8000 6000} readonly def\n"), std::string::npos);
  // The square's hole: its outline and the hole, turning the other way.
  const test::Drawn square = test::run_charstring(read.charstrings.at("c66"), read.subrs);
  ASSERT_EQ(square.contours.size(), 2u);
  EXPECT_EQ(square.side_bearing, 0);
}

TEST(Type1Font, IsCleanForT1lint) {
  REQUIRE_TOOLS("t1lint");
  const SmallFont small;
  const Type1Font font = type1_font("vardektest", 10, small.characters, 2);
  ASSERT_EQ(font.problem, Type1Problem::kNone);
  test::ScratchDir dir;
  test::write_file(dir / "vardektest.pfb", font.pfb);
  const test::RunResult lint =
      test::run_program("/bin/sh", {"sh", "-c", "t1lint vardektest.pfb 2>&1"}, {dir.path()});
  EXPECT_EQ(lint.status, 0) << lint.output;
  EXPECT_EQ(lint.output, "") << lint.output;
}

// The small font set by pdfTeX, by TeX with dvips and ps2pdf, and by TeX
// with dvipdfmx, each reading the map line; its TFM from a property list
// written here (the metrics are not this font's business). Each PDF holds
// the font as an embedded Type 1 (or its compact form), and Ghostscript's
// count of the ink on a page of 20 x 20 mm at 600 dpi gives the square of
// 8 mm less the erased stroke (6 mm long with round ends, 1 mm wide).
TEST(Type1Font, IsSetByEachEngineAsItsInk) {
  REQUIRE_TOOLS("pdftex", "tex", "pltotf", "dvips", "ps2pdf", "dvipdfmx", "pdffonts", "gs");
  const SmallFont small;
  const Type1Font font = type1_font("vardektest", 10, small.characters, 2);
  ASSERT_EQ(font.problem, Type1Problem::kNone);
  test::ScratchDir dir;
  test::write_file(dir / "vardektest.pfb", font.pfb);
  test::write_file(dir / "vardektest.map", map_line("vardektest"));
  // A design size of 10 mm in points; widths, heights and depths in design sizes.
  test::write_file(dir / "vardektest.pl",
                   "(DESIGNSIZE R 28.452756)\n"
                   "(CHARACTER C A (CHARWD R 0.4) (CHARHT R 0.4))\n"
                   "(CHARACTER C B (CHARWD R 0.95) (CHARHT R 0.6) (CHARDP R 0.2))\n");
  const std::string page =
      "\\hoffset=-1in \\voffset=-1in \\font\\x=vardektest\n"
      "\\shipout\\vbox{\\kern2mm\\hbox{\\kern2mm\\x B}}\n\\end\n";
  test::write_file(dir / "pdf.tex",
                   "\\pdfmapfile{+vardektest.map}\\pdfpagewidth=20mm \\pdfpageheight=20mm\n" + page);
  test::write_file(dir / "dvi.tex", page);
  auto sh = [&](const std::string& command) {
    return test::run_program("/bin/sh", {"sh", "-c", command + " 2>&1"}, {dir.path()});
  };
  const test::RunResult tfm = sh("pltotf vardektest.pl vardektest.tfm");
  ASSERT_EQ(tfm.status, 0) << tfm.output;
  const struct {
    const char* engine;
    const char* commands;
    const char* type;
  } engines[] = {
      {"pdftex", "pdftex -interaction=batchmode pdf.tex && mv pdf.pdf out.pdf", "Type 1 "},
      {"dvips",
       "tex -interaction=batchmode dvi.tex && dvips -q -u +vardektest.map -T 20mm,20mm dvi.dvi -o dvi.ps"
       " && ps2pdf dvi.ps out.pdf",
       "Type 1C"},
      {"dvipdfmx",
       "tex -interaction=batchmode dvi.tex && dvipdfmx -q -f vardektest.map -p 20mm,20mm -o out.pdf dvi.dvi",
       "Type 1C"},
  };
  const double erased = 6 * (1 + 2 * kStrokeGrowMm) + std::numbers::pi * 0.5005 * 0.5005;
  const double expected = (64 - erased) / 400;
  for (const auto& e : engines) {
    const test::RunResult made = sh(e.commands);
    ASSERT_EQ(made.status, 0) << e.engine << ": " << made.output;
    const test::RunResult fonts = sh("pdffonts out.pdf");
    const std::size_t line = fonts.output.find("+vardektest ");
    ASSERT_NE(line, std::string::npos) << e.engine << ": " << fonts.output;
    const std::string row = fonts.output.substr(line, fonts.output.find('\n', line) - line);
    EXPECT_NE(row.find(e.type), std::string::npos) << e.engine << ": " << row;
    EXPECT_NE(row.find(" yes "), std::string::npos) << e.engine << ": " << row;  // embedded
    EXPECT_EQ(fonts.output.find("Type 3"), std::string::npos) << e.engine << ": " << fonts.output;
    // C M Y K: the share of the page each colorant covers.
    const test::RunResult ink = sh("gs -q -o - -sDEVICE=inkcov -r600 out.pdf");
    ASSERT_EQ(ink.status, 0) << e.engine << ": " << ink.output;
    double c = 0, m = 0, y = 0, k = -1;
    ASSERT_EQ(std::sscanf(ink.output.c_str(), "%lf %lf %lf %lf", &c, &m, &y, &k), 4) << ink.output;
    EXPECT_NEAR(k, expected, 0.015 * expected) << e.engine;
  }
}

// Squares of 0.05 mm, 0.1 mm apart, `across` by `across`, four points each.
GlyphInk field_of_squares(int across) {
  GlyphInk ink;
  for (int i = 0; i < across; ++i) {
    for (int j = 0; j < across; ++j) add_square(ink, i * 0.1, j * 0.1, 0.05);
  }
  return ink;
}

TEST(Type1Font, CarriesALongGlyphInSubrs) {
  // 90 x 90 squares: 32,400 points, more than 60,000 bytes of charstring.
  const GlyphInk field = field_of_squares(90);
  const Type1Font font = type1_font("field", 10, {{70, 9, &field}}, 2);
  ASSERT_EQ(font.problem, Type1Problem::kNone);
  const test::ReadFont read = test::read_font(font.pfb);
  ASSERT_TRUE(read.ok) << read.why;
  EXPECT_GT(read.subrs.size(), 4u);
  for (const std::size_t length : read.encrypted_lengths) EXPECT_LE(length, kMaxCharstringBytes);
  const test::Drawn drawn = test::run_charstring(read.charstrings.at("c70"), read.subrs);
  ASSERT_TRUE(drawn.ok) << drawn.why;
  EXPECT_EQ(drawn.calls, read.subrs.size() - 4);
  EXPECT_EQ(drawn.contours.size(), 8100u);
  EXPECT_EQ(drawn.contours, outline_glyph(field, 1000, 0).contours);

  if (have_tool("t1lint")) {
    test::ScratchDir dir;
    test::write_file(dir / "field.pfb", font.pfb);
    const test::RunResult lint = test::run_program("/bin/sh", {"sh", "-c", "t1lint field.pfb 2>&1"}, {dir.path()});
    EXPECT_EQ(lint.status, 0) << lint.output;
    EXPECT_EQ(lint.output, "") << lint.output;
  }
}

TEST(Type1Font, RefusesAGlyphOfTooManyPoints) {
  // 95 x 95 squares: 36,100 points, with coarse arcs as with fine ones.
  const GlyphInk field = field_of_squares(95);
  const GlyphInk dot = [] {
    GlyphInk ink;
    add_stroke(ink, {{0, 0}}, 1.0);
    return ink;
  }();
  const Type1Font font = type1_font("field", 10, {{65, 2, &dot}, {71, 10, &field}}, 2);
  EXPECT_EQ(font.problem, Type1Problem::kTooManyPoints);
  EXPECT_EQ(font.code, 71);
  EXPECT_EQ(font.points, 36100u);
  EXPECT_TRUE(font.pfb.empty());
  EXPECT_EQ(font.coarse, std::vector<std::uint8_t>{71});
}

TEST(Type1Font, DrawsAGlyphOverTheLimitWithCoarseArcs) {
  // 40 x 40 dots of a 1 mm pen, 1.5 mm apart, at 100 units to the mm:
  // about 23 points each with fine arcs (36,800 in all), about 16 with
  // coarse ones (25,600).
  GlyphInk dots;
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 40; ++j) add_stroke(dots, {{i * 1.5, j * 1.5}}, 1.0);
  }
  GlyphInk dot;
  add_stroke(dot, {{0, 0}}, 1.0);
  const Type1Font font = type1_font("dots", 100, {{65, 1, &dot}, {68, 60, &dots}}, 2);
  ASSERT_EQ(font.problem, Type1Problem::kNone);
  EXPECT_EQ(font.units, 10000);
  EXPECT_EQ(font.coarse, std::vector<std::uint8_t>{68});
  const Outline fine = outline_glyph(dots, 100, 2);
  EXPECT_GT(fine.points(), kMaxGlyphPoints);
  const test::ReadFont read = test::read_font(font.pfb);
  ASSERT_TRUE(read.ok) << read.why;
  const test::Drawn drawn = test::run_charstring(read.charstrings.at("c68"), read.subrs);
  ASSERT_TRUE(drawn.ok) << drawn.why;
  EXPECT_EQ(drawn.contours, outline_glyph(dots, 100, 0, Arcs::kCoarse).contours);
  EXPECT_EQ(test::run_charstring(read.charstrings.at("c65"), read.subrs).contours,
            outline_glyph(dot, 100, 0).contours);
}

TEST(Type1Font, TakesFewerUnitsForAWideDrawing) {
  // A line 300 mm long with a pen of 1 mm at a design size of 10 mm:
  // 30.05 design sizes from the origin, so 1000 units (30,050 at the end).
  GlyphInk line;
  add_stroke(line, {{0, 0}, {300, 0}}, 1.0);
  const Type1Font font = type1_font("wide", 10, {{65, 300, &line}}, 0);
  ASSERT_EQ(font.problem, Type1Problem::kNone);
  EXPECT_EQ(font.units, 1000);
  const test::ReadFont read = test::read_font(font.pfb);
  ASSERT_TRUE(read.ok) << read.why;
  EXPECT_NE(read.clear.find("/FontMatrix [0.001 0 0 0.001 0 0]"), std::string::npos);
  const test::Drawn drawn = test::run_charstring(read.charstrings.at("c65"), read.subrs);
  ASSERT_TRUE(drawn.ok) << drawn.why;
  EXPECT_EQ(drawn.width, 30000);
  EXPECT_LE(drawn.largest_coordinate, kMaxCoordinate);
  EXPECT_GE(drawn.largest_coordinate, 30040);
  EXPECT_LE(drawn.largest_operand, kMaxCoordinate);

  // Ten times as long, and a design size of 1 mm: 3000 design sizes, so 10
  // units; and 40,000 design sizes cannot be held at all.
  GlyphInk longer;
  add_stroke(longer, {{0, 0}, {3000, 0}}, 1.0);
  EXPECT_EQ(type1_font("wide", 1, {{65, 1, &longer}}, 0).units, 10);
  GlyphInk too_long;
  add_stroke(too_long, {{0, 0}, {40000, 0}}, 1.0);
  EXPECT_EQ(type1_font("wide", 1, {{65, 1, &too_long}}, 0).problem, Type1Problem::kTooWide);
}

TEST(MapLine, NamesTheFontAndItsFile) {
  EXPECT_EQ(map_line("icons"), "icons icons <icons.pfb\n");
  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"icons", true}, {"my-font_2", true}, {"", false},         {"a b", false}, {"a/b", false},
               {"a(b", false},  {"a%b", false},      {"\xc3\xa4", false}, {"a\tb", false}};
  for (const auto& c : cases) EXPECT_EQ(is_font_name(c.name), c.ok) << c.name;
  EXPECT_TRUE(is_font_name(std::string(127, 'x')));
  EXPECT_FALSE(is_font_name(std::string(128, 'x')));
}

}  // namespace
}  // namespace vardek
