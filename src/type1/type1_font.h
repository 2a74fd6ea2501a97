// A font's characters as a Type 1 outline font (NAME.pfb), and the line of
// a map file that tells TeX's engines and drivers where it is.
//
// Each character's ink (outline/glyph_ink.h) becomes its outline
// (outline/outline.h) in font units of the design size, as many as keep
// every coordinate within the interpreters' range (font_units.h), and the
// outline its charstring (charstring.h), long ones cut into Subrs.
//
// FreeType, under most PDF viewers, draws a glyph of more than
// kMaxGlyphPoints points blank. Such a glyph is worked out again with
// coarse arcs (outline.h: its pens' circles within a quarter of a 600 dpi
// pixel, finer than METAFONT's own pens at that resolution), which takes
// most points off the round ends of shading lines; the font says which
// characters were. A glyph still over the limit is refused: the font is
// then not made at all, so that the caller keeps the old files and says
// which character it is. (Simplifying further would draw visibly other
// ink than METAFONT draws for the same file.)

#ifndef VARDEK_TYPE1_TYPE1_FONT_H_
#define VARDEK_TYPE1_TYPE1_FONT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "outline/glyph_ink.h"

namespace vardek {

inline constexpr std::uint64_t kMaxGlyphPoints = 32767;

struct Type1Character {
  std::uint8_t code = 0;
  double width_mm = 0;  // the advance, as the TFM gives it
  const GlyphInk* ink = nullptr;
};

enum class Type1Problem {
  kNone,
  kTooWide,        // a character reaches more than 32,000 design sizes from its origin
  kTooManyPoints,  // a character's outline has more than kMaxGlyphPoints points
};

struct Type1Font {
  Type1Problem problem = Type1Problem::kNone;
  std::uint8_t code = 0;             // the character with the problem
  std::uint64_t points = 0;          // its points, for kTooManyPoints
  std::int32_t units = 0;            // font units to the design size
  std::string pfb;                   // the font's bytes, when there is no problem
  std::vector<std::uint8_t> coarse;  // the characters drawn with coarse arcs
};

// The Type 1 font `name` (is_font_name) of `characters` (each code once) at
// a design size of `design_mm`, worked out with up to `helpers` helper
// threads.
Type1Font type1_font(const std::string& name, double design_mm, const std::vector<Type1Character>& characters,
                     unsigned helpers);

// Whether `name` can name the font, in the font and in a map line: 1 to
// 127 printable ASCII characters, none of them white space nor one of
// ()<>[]{}/%.
bool is_font_name(std::string_view name);

// The map line (with its newline) of the font `name` in NAME.pfb: the TFM
// name, the font's name and the file, without an encoding file, so that
// pdfTeX, LuaTeX, dvips and dvipdfmx take the font's own Encoding.
std::string map_line(std::string_view name);

}  // namespace vardek

#endif  // VARDEK_TYPE1_TYPE1_FONT_H_
