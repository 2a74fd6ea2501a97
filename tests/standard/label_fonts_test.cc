// The choice of a label's Hershey font (symbol set, posture, weight and
// typeface to a font file), the Symbol set's Greek letters, and fonts read
// once each, only when needed, with the first that cannot be read named.

#include "standard/label_fonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace vardek {
namespace {

using namespace test;

// What a request comes to: the font file's name, whether the glyphs are
// slanted to make an italic, whether codes are the Symbol set's.
struct Expected {
  std::string font;
  bool slanted;
  bool symbol;
};

void expect_choice(const LabelFonts& fonts, const FontRequest& r, const Expected& e, const std::string& name) {
  const FontChoice c = fonts.choose(r);
  EXPECT_EQ(fonts.path(c.face), HersheyFont::path_of(e.font)) << name;
  EXPECT_DOUBLE_EQ(c.slant, e.slanted ? 0.2125565616700221 : 0) << name;
  EXPECT_EQ(c.symbol, e.symbol) << name;
}

TEST(LabelFonts, RequestsPickFontsAsTheManualSays) {
  const LabelFonts fonts(HersheyFont::path_of("rowmans"));
  const struct {
    const char* name;
    FontRequest request;  // symbol set, posture, weight, typeface
    Expected expected;
  } cases[] = {
      {"the defaults: Roman-8, the stick font", {}, {"rowmans", false, false}},
      {"stick, bold", {277, 0, 3, 48}, {"rowmand", false, false}},
      {"stick, demi bold is bold", {277, 0, 2, 48}, {"rowmand", false, false}},
      {"stick, semi bold stays medium", {277, 0, 1, 48}, {"rowmans", false, false}},
      {"stick, light is medium", {277, 0, -3, 48}, {"rowmans", false, false}},
      {"stick, italic: slanted", {277, 1, 0, 48}, {"rowmans", true, false}},
      {"stick, alternate italic, bold", {277, 2, 3, 48}, {"rowmand", true, false}},
      {"posture 3 is no italic", {277, 3, 0, 48}, {"rowmans", false, false}},
      {"Univers", {277, 0, 0, 4148}, {"rowmans", false, false}},
      {"Univers, bold", {277, 0, 3, 4148}, {"rowmand", false, false}},
      {"Helvetica, italic", {277, 1, 0, 24580}, {"rowmans", true, false}},
      {"Arial, bold italic", {277, 1, 3, 16602}, {"rowmand", true, false}},
      {"CG Times", {277, 0, 0, 4101}, {"timesr", false, false}},
      {"Times, bold", {277, 0, 3, 5}, {"timesrb", false, false}},
      {"Times New Roman, italic: its own glyphs", {277, 1, 0, 16901}, {"timesi", false, false}},
      {"Times New Roman, bold italic", {277, 1, 3, 16901}, {"timesib", false, false}},
      {"Century Schoolbook is serif", {277, 0, 0, 4119}, {"timesr", false, false}},
      {"Courier takes the stick font's", {277, 0, 0, 4099}, {"rowmans", false, false}},
      {"Courier, bold", {277, 0, 3, 3}, {"rowmand", false, false}},
      {"Script", {277, 0, 0, 7}, {"scripts", false, false}},
      {"Script, italic: it leans already", {277, 1, 0, 7}, {"scripts", false, false}},
      {"Script, bold", {277, 0, 3, 7}, {"scriptc", false, false}},
      {"an unknown typeface is the stick font", {277, 0, 0, 9999}, {"rowmans", false, false}},
      {"a typeface out of range", {277, 0, 3, -4148}, {"rowmand", false, false}},
      {"ISO 8859-1 is Latin", {14, 0, 0, 4148}, {"rowmans", false, false}},
      {"Symbol", {621, 0, 0, 16686}, {"greek", false, true}},
      {"Symbol, gnuplot's typeface", {621, 0, 0, 4142}, {"greek", false, true}},
      {"Symbol in a serif face", {621, 0, 0, 16901}, {"timesg", false, true}},
      {"Symbol, italic: slanted", {621, 1, 3, 4101}, {"timesg", true, true}},
      {"PS Math", {173, 0, 0, 48}, {"greek", false, true}},
      {"Math-8", {269, 0, 0, 52}, {"greek", false, true}},
  };
  for (const auto& c : cases) expect_choice(fonts, c.request, c.expected, c.name);
}

// The given font (--font) is the stick font's; its bold and italic are its
// family's when the family is known, else the font itself (slanted).
TEST(LabelFonts, TheGivenFontIsTheStickFontsAndKeepsItsFamily) {
  const FontRequest medium{}, bold{277, 0, 3, 48}, italic{277, 1, 0, 48}, univers{277, 0, 0, 4148};
  const std::string mine = "./mine.jhf";
  const struct {
    std::string given;
    const FontRequest* request;
    std::string path;
    bool slanted;
  } cases[] = {
      {HersheyFont::path_of("futural"), &medium, HersheyFont::path_of("futural"), false},
      {HersheyFont::path_of("futural"), &bold, HersheyFont::path_of("futuram"), false},
      {HersheyFont::path_of("futural"), &italic, HersheyFont::path_of("futural"), true},
      {HersheyFont::path_of("timesr"), &bold, HersheyFont::path_of("timesrb"), false},
      {HersheyFont::path_of("timesr"), &italic, HersheyFont::path_of("timesi"), false},
      {HersheyFont::path_of("timesr"), &univers, HersheyFont::path_of("rowmans"), false},
      {mine, &medium, mine, false},
      {mine, &bold, mine, false},
      {mine, &italic, mine, true},
      {mine, &univers, HersheyFont::path_of("rowmans"), false},
  };
  for (const auto& c : cases) {
    const LabelFonts fonts(c.given);
    const FontChoice choice = fonts.choose(*c.request);
    EXPECT_EQ(fonts.path(choice.face), c.path) << c.given << " " << c.request->weight << c.request->posture;
    EXPECT_EQ(choice.slant > 0, c.slanted) << c.given << " " << c.request->weight << c.request->posture;
  }
}

TEST(LabelFonts, SymbolCodesTakeTheGreekFontsGlyphs) {
  const struct {
    unsigned char code, glyph;
  } cases[] = {
      {'a', 'a'}, {'b', 'b'}, {'g', 'g'}, {'p', 'p'}, {'q', 'q'}, {'Q', 'Q'}, {'W', 'W'}, {'1', '1'},
      {'=', '='}, {'J', 'q'}, {'V', 's'}, {'j', 'f'}, {'v', 'p'}, {'"', 0},   {'$', 0},   {'\'', 0},
      {'@', 0},   {'\\', 0},  {'^', 0},   {'`', 0},   {' ', 0},   {127, 0},   {0xE9, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(symbol_glyph(c.code), c.glyph) << "code " << int(c.code);
}

// A font holding one glyph with strokes, "A" (a line).
std::string one_glyph_font() {
  std::string text;
  for (int i = 0; i < 95; ++i) text += i == 'A' - 32 ? "    1  3JZJFZ[\n" : "    1  1JZ\n";
  return text;
}

TEST(LabelFonts, FontsAreReadOnceWhenFirstNeededAndTheFirstFailureIsNamed) {
  ScratchDir dir;
  write_file(dir / "rowmans.jhf", one_glyph_font());
  LabelFonts fonts(dir / "rowmans.jhf", dir.path());
  const FontChoice stick = fonts.choose({}), times = fonts.choose({277, 0, 0, 5});
  const FontChoice greek = fonts.choose({621, 0, 0, 48}), bold = fonts.choose({277, 0, 3, 48});
  const LabelGlyph* a = fonts.glyph(stick, 'A');
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->strokes.size(), 1u) << "the given font of the directory, not Debian's";
  // Read once: the file is not needed again.
  std::remove((dir / "rowmans.jhf").c_str());
  EXPECT_EQ(fonts.glyph(stick, 'A'), a);
  EXPECT_FALSE(fonts.failed());
  // A Symbol code without a Greek glyph needs no font.
  EXPECT_EQ(fonts.glyph(greek, '@'), nullptr);
  EXPECT_FALSE(fonts.failed()) << "greek.jhf was not needed";
  EXPECT_EQ(fonts.glyph(times, 'A'), nullptr);
  EXPECT_TRUE(fonts.failed());
  EXPECT_EQ(fonts.failed_path(), dir / "timesr.jhf");
  EXPECT_EQ(fonts.glyph(bold, 'A'), nullptr);
  EXPECT_EQ(fonts.glyph(greek, 'a'), nullptr);
  EXPECT_EQ(fonts.failed_path(), dir / "timesr.jhf") << "the first font that could not be read";
}

// Beyond ASCII: an accented letter needs the label's font alone; a sign
// reads its sign font when first needed, and names it when it is missing.
TEST(LabelFonts, SignFontsAreReadOnlyForTheirSigns) {
  ScratchDir dir;
  write_file(dir / "rowmans.jhf", one_glyph_font());
  LabelFonts fonts(dir / "rowmans.jhf", dir.path());
  const FontChoice latin1 = fonts.choose({14, 0, 0, 48});
  const LabelGlyph* e_acute = fonts.glyph(latin1, 0xE9);
  ASSERT_NE(e_acute, nullptr);
  EXPECT_EQ(e_acute->strokes.size(), 1u) << "an e without strokes, and its accent";
  EXPECT_EQ(fonts.glyph(latin1, 0xE9), e_acute) << "made once";
  EXPECT_EQ(fonts.space(latin1).right - fonts.space(latin1).left, 16);
  EXPECT_FALSE(fonts.failed());
  EXPECT_EQ(fonts.glyph(latin1, 0x85), nullptr) << "a control code";
  EXPECT_EQ(fonts.glyph(latin1, 0xA0), nullptr) << "the no-break space is a blank";
  EXPECT_FALSE(fonts.failed());
  EXPECT_EQ(fonts.glyph(latin1, 0xB1), nullptr) << "plus-minus is mathlow's";
  EXPECT_TRUE(fonts.failed());
  EXPECT_EQ(fonts.failed_path(), dir / "mathlow.jhf");
}

}  // namespace
}  // namespace vardek
