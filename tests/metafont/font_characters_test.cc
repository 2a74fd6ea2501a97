// A character's name and code point as the command line takes them and
// the font keeps them, the font listed for TeX, and the glyphs' names.

#include "metafont/font_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/byte_source.h"

namespace vardek {
namespace {

// Each case pairs a candidate with whether valid_tex_name accepts it. Only ASCII letters pass,
// from one up to 64 of them. The empty name, 65 letters, digits, underscores, other signs, spaces
// and bytes from 0x80 up are all refused.
TEST(FontCharacters, NamesOfLatexCommands) {
  const struct {
    std::string name;
    bool valid;
  } cases[] = {
      {"house", true},
      {"H", true},
      {"SunAndMoon", true},
      {std::string(64, 'a'), true},
      {std::string(65, 'a'), false},
      {"", false},
      {"house2", false},
      {"sun_", false},
      {"@sun", false},
      {"h\xC3\xA4us", false},
      {"two words", false},
      {"-n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(valid_tex_name(c.name), c.valid) << c.name;
}

// parse_unicode takes "U+" or "u+" followed by hex digits in either case and returns the code
// point, or -1. The cases refuse the tested control characters (0x00, 0x1F, 0x7F, 0x9F),
// surrogates, values above 0x10FFFF and any other form. The eight-digit "U+0010FFFF" is refused
// although its value is in range.
TEST(FontCharacters, CodePoints) {
  const struct {
    std::string text;
    std::int32_t code_point;
  } cases[] = {
      {"U+2302", 0x2302},     {"u+2302", 0x2302}, {"U+263c", 0x263C}, {"U+41", 0x41},
      {"U+0020", 0x20},       {"U+007E", 0x7E},   {"U+00A0", 0xA0},   {"U+1F3E0", 0x1F3E0},
      {"U+10FFFF", 0x10FFFF}, {"U+0000", -1},     {"U+001F", -1},     {"U+007F", -1},
      {"U+009F", -1},         {"U+D800", -1},     {"U+DFFF", -1},     {"U+110000", -1},
      {"U+0010FFFF", -1},     {"U+", -1},         {"2302", -1},       {"U-2302", -1},
      {"U+23G2", -1},         {"U+ 2302", -1},    {"", -1},           {"\xE2\x8C\x82", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_unicode(c.text), c.code_point) << c.text;
  // unicode_text writes uppercase hex with at least four digits, so 0x41 is padded to "U+0041"
  // while 0x1F3E0 keeps all five of its digits.
  EXPECT_EQ(unicode_text(0x41), "U+0041");
  EXPECT_EQ(unicode_text(0x2302), "U+2302");
  EXPECT_EQ(unicode_text(0x1F3E0), "U+1F3E0");
}

// character_tags writes one comment line per tag, the name before the code point. An empty name or
// a code point of -1 drops its line, and a character outside a font gets no tags at all.
TEST(FontCharacters, TagsOnlyInAFont) {
  Character c;
  c.font = true;
  c.tex_name = "house";
  c.unicode = 0x2302;
  EXPECT_EQ(character_tags(c), "% vardek-Name house\n% vardek-Unicode U+2302\n");
  c.unicode = -1;
  EXPECT_EQ(character_tags(c), "% vardek-Name house\n");
  c.tex_name.clear();
  c.unicode = 0x263C;
  EXPECT_EQ(character_tags(c), "% vardek-Unicode U+263C\n");
  c.font = false;
  EXPECT_EQ(character_tags(c), "");
}

// A font written by hand as vardek writes them: a house with a name and
// a code point, a character of code 44 (the comma), one without either,
// a B replaced by a later one, and lines that look like tags but are
// none.
const std::string kFont =
    "% METAFONT-Quelltext icons.mf, erzeugt aus house.plt\n% vardek-Zeichensatz\nmode_setup;\n"
    "font_size 10.000mm#;\nfont_slant 0;\n"
    "beginchar(\"A\",8.571mm#,10.000mm#,0);\n% vardek-Name house\n% vardek-Unicode U+2302\n"
    "pickup pencircle scaled 0.3mm;\ndraw (0mm,0mm)--(1mm,1mm);\nendchar;\n"
    "% vardek-Name between\n"
    "beginchar(\",\",1.5mm#,2mm#,0.5mm#);\n% vardek-Unicode U+1F3E0\n% vardek-Name comma\nendchar;\n"
    "beginchar(66,11.250mm#,5.000mm#,1.000mm#);\n% vardek-Name arrow\nendchar;\n"
    "beginchar(67,1mm#,1mm#,0);\n% vardek-Name sun2\n% vardek-Unicode U+0007\n% Name plain\nendchar;\n"
    "beginchar(\"B\",3mm#,4mm#,0);\n% vardek-Unicode U+2192\nendchar;\n"
    "end;\n";

TEST(FontCharacters, ListsTheCharactersOfAFont) {
  // The source hands out the font one byte, seven bytes or all of it at a time, so the listing
  // must not depend on where reads cut lines and tags.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, SIZE_MAX}) {
    MemorySource source(kFont, piece);
    FontLayout layout;
    FontListing listing;
    // The 66 passed in is the code about to be written. The layout records that the font already
    // holds a character of that code (the later B), so replaces is set.
    ASSERT_EQ(scan_font_listing(source, 66, layout, listing), FontCheck::kFont) << piece;
    EXPECT_TRUE(layout.replaces);
    EXPECT_DOUBLE_EQ(listing.design_size_mm, 10);
    // Four characters, not five: the arrow at 66 is superseded by the later B. The listing runs in
    // code order, so the comma (44) comes before the house although it is written after it. The
    // name tag between characters belongs to no character.
    ASSERT_EQ(listing.characters.size(), 4u) << piece;
    // Width, height and depth come from beginchar's three mm# arguments. The comma's tags come
    // code point first and are both still read.
    const FontCharacter& comma = listing.characters[0];
    EXPECT_EQ(comma.code, 44);
    EXPECT_EQ(comma.name, "comma");
    EXPECT_EQ(comma.unicode, 0x1F3E0);
    EXPECT_DOUBLE_EQ(comma.width_mm, 1.5);
    EXPECT_DOUBLE_EQ(comma.height_mm, 2);
    EXPECT_DOUBLE_EQ(comma.depth_mm, 0.5);
    const FontCharacter& house = listing.characters[1];
    EXPECT_EQ(house.code, 65);
    EXPECT_EQ(house.name, "house");
    EXPECT_EQ(house.unicode, 0x2302);
    EXPECT_DOUBLE_EQ(house.width_mm, 8.571);
    EXPECT_DOUBLE_EQ(house.height_mm, 10);
    EXPECT_DOUBLE_EQ(house.depth_mm, 0);
    // The later B, which replaced the arrow, has no name.
    const FontCharacter& b = listing.characters[2];
    EXPECT_EQ(b.code, 66);
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.unicode, 0x2192);
    EXPECT_DOUBLE_EQ(b.width_mm, 3);
    // A name with a digit and a control character are no tags.
    const FontCharacter& c = listing.characters[3];
    EXPECT_EQ(c.code, 67);
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.unicode, -1);
  }
}

// named_elsewhere returns the listed character that has exactly this name and a code other than
// the one given, or nullptr. A character's own name doesn't count. The comparison is
// case-sensitive, an empty name matches nothing, and the replaced arrow's name is gone with it.
TEST(FontCharacters, NamesTakenByOtherCharacters) {
  MemorySource source(kFont);
  FontLayout layout;
  FontListing listing;
  ASSERT_EQ(scan_font_listing(source, -1, layout, listing), FontCheck::kFont);
  ASSERT_NE(named_elsewhere(listing, "house", 66), nullptr);
  EXPECT_EQ(named_elsewhere(listing, "house", 66)->code, 65);
  EXPECT_EQ(named_elsewhere(listing, "house", 65), nullptr) << "its own name";
  EXPECT_EQ(named_elsewhere(listing, "arrow", 67), nullptr) << "the arrow was replaced";
  EXPECT_EQ(named_elsewhere(listing, "", 67), nullptr);
  EXPECT_EQ(named_elsewhere(listing, "House", 66), nullptr);
}

TEST(FontCharacters, NoListingOfAFontThatIsNone) {
  // Dropping the last five bytes removes "end;\n", and a font without its end is foreign, so no
  // listing is made.
  const std::string cut = kFont.substr(0, kFont.size() - 5);  // without its end
  MemorySource source(cut);
  FontLayout layout;
  FontListing listing;
  EXPECT_EQ(scan_font_listing(source, -1, layout, listing), FontCheck::kForeign);
}

// A code point up to four hex digits gives "uni" and four digits, a larger one gives "u" and its
// digits, and a character without a code point gives "g" and its decimal code. A second character
// with the same code point gets ".g" and its code appended, so names stay unique in listing order.
TEST(FontCharacters, GlyphNamesAreUniqueAndCarryTheCodePoint) {
  FontListing font;
  font.characters = {{.code = 44, .unicode = 0x2302},
                     {.code = 65, .unicode = 0x2302},
                     {.code = 66, .unicode = 0x1F3E0},
                     {.code = 67},
                     {.code = 68, .unicode = 0x41}};
  const char* expected[] = {"uni2302", "uni2302.g65", "u1F3E0", "g67", "uni0041"};
  for (std::size_t i = 0; i < font.characters.size(); ++i) {
    EXPECT_EQ(glyph_name(font, font.characters[i]), expected[i]) << i;
  }
}

}  // namespace
}  // namespace vardek
