// What a font of vardek's tells TeX's side of each character, beyond the
// drawing: the name of its LaTeX command (-n) and the Unicode character
// it stands for (-u), kept in the font as comment lines after the
// character's beginchar line, which METAFONT passes over and which a
// clean font may hold (font_file.h):
//
//   beginchar("A",8.571mm#,10mm#,0);
//   % vardek-Name house
//   % vardek-Unicode U+2302
//
// A character may have either, both or neither. And the font read back
// for TeX: its design size and, for each code, the last character of it
// (as METAFONT keeps the last), with its box, name and code point.

#ifndef VARDEK_METAFONT_FONT_CHARACTERS_H_
#define VARDEK_METAFONT_FONT_CHARACTERS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "metafont/character.h"
#include "metafont/font_file.h"
#include "platform/byte_source.h"

namespace vardek {

inline constexpr std::string_view kNameTag = "% vardek-Name ";
inline constexpr std::string_view kUnicodeTag = "% vardek-Unicode ";
// The longest name: long enough for any command a user types, short
// enough that its line is one the font's scan keeps whole.
inline constexpr std::size_t kMaxTexNameLetters = 64;

// A name of a LaTeX command as -n takes it: 1 to kMaxTexNameLetters
// letters A-Z and a-z.
bool valid_tex_name(std::string_view name);

// A code point as -u takes it, "U+" (or "u+") and one to six hexadecimal
// digits: a Unicode scalar value (up to U+10FFFF, no surrogate) that is
// no control character (U+0000 to U+001F, U+007F to U+009F: copying a
// symbol never gives one). -1 for anything else.
std::int32_t parse_unicode(std::string_view text);
// "U+" and at least four upper-case hexadecimal digits: "U+2302".
std::string unicode_text(std::int32_t code_point);

// The lines that follow a font's character's beginchar line: its name and
// its code point, those it has (nothing for a classic output).
std::string character_tags(const Character& character);

struct FontCharacter {
  int code = -1;
  std::string name{};                                // empty for none
  std::int32_t unicode = -1;                         // -1 for none
  double width_mm = 0, height_mm = 0, depth_mm = 0;  // as beginchar has them
};

struct FontListing {
  double design_size_mm = 0;              // font_size
  std::vector<FontCharacter> characters;  // by code, the last of each code
};

// Reads `font` as scan_font does (`code` and `layout` as there), and lists
// its characters in `listing` when it is a clean font of vardek's.
FontCheck scan_font_listing(ByteSource& font, int code, FontLayout& layout, FontListing& listing);
// The font at `path` listed: kFont and the listing, or what else it is.
FontCheck read_font_listing(const std::string& path, FontListing& listing);

// The character of `listing` other than the one of `code` that is named
// `name`, or nullptr.
const FontCharacter* named_elsewhere(const FontListing& listing, std::string_view name, int code);

// The name of a character's glyph in an outline font and the PDF, from
// which PDF readers know its Unicode character: "uni2302" (or "u1F3E0"
// beyond the first plane) for a code point, with ".g" and the code behind
// it when a character of a lower code has the same code point (readers
// pass over what follows a period), and "g" and the code ("g65") for a
// character without a code point. Unique within the font.
std::string glyph_name(const FontListing& listing, const FontCharacter& character);

}  // namespace vardek

#endif  // VARDEK_METAFONT_FONT_CHARACTERS_H_
