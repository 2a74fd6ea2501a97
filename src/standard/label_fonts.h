// The Hershey fonts of labels: which font the symbol set, posture, stroke
// weight and typeface of SD or AD (kinds 1, 5, 6 and 7) pick, how the
// Symbol set's codes reach the Greek glyphs, and the fonts themselves, each
// read once, when a label first draws a character in it.
//
// The choice (the manual's table is the user's view of it):
// - The symbol sets Symbol (621, 19M), PS Math (173, 5M) and Math-8 (269,
//   8M) put Greek letters on Latin keys, as Adobe's Symbol font does (a α,
//   b β, g γ, q θ, p π, Q Θ, ...). They draw in a Greek font: greek
//   (simplex) for every family but the serif one, which takes timesg. Both
//   order their glyphs as Symbol does, but for four letters they lack: ϑ
//   (J) and ϕ (j) take θ and φ, final ς (V) takes σ, ϖ (v) takes π. The
//   seven signs of Symbol that no Greek font holds (∀ ∃ ∋ ≅ ∴ ⊥ and the
//   radical extender, on " $ ' @ \ ^ `) leave their cell empty. Every other
//   symbol set is Latin: the family's own font.
// - The typeface, by its base value (the low 9 bits of HP's typeface
//   number: 4101 CG Times and 16901 Times New Roman are 5, Times): 5 Times
//   and 23 Century Schoolbook are serif (timesr, timesi, timesrb,
//   timesib); 4 Helvetica, 52 Univers, 218 Arial, 31 Avant Garde and 72
//   Antique Olive are sans (rowmans, bold rowmand); 7 Script is scripts
//   (bold scriptc). 48 the stick font, the fixed-pitch faces (0 Line
//   Printer, 3 Courier, 6 Letter Gothic, 8 Prestige) and every other
//   typeface take the given font (--font, rowmans unless told), whose
//   family is known when it is rowmans (bold rowmand), futural (bold
//   futuram), timesr (as above) or scripts; any other given font is its
//   own bold.
// - Posture 1 and 2 are italic, any other upright. A family without italic
//   glyphs (all but the serif and the script ones) draws its upright
//   glyphs slanted by tan 12° (Helvetica's and Univers' oblique); the
//   script glyphs lean already.
// - Stroke weight 2 and up is bold (nearer bold, 3, than medium, 0);
//   below that, light ones too, medium: Hershey fonts have two weights.
// - Every other symbol set says which character each byte stands for
//   (symbol_sets.h); beyond ASCII the glyph is composed from the family's
//   font, its Greek font and the sign fonts mathlow and symbolic
//   (composed_glyphs.h), each read when a glyph first needs it.
//
// Every font maps its glyphs onto the character cell alike (labels.h): the
// fonts of this choice all stand their capitals from y = -12 to the
// baseline at 9.

#ifndef VARDEK_STANDARD_LABEL_FONTS_H_
#define VARDEK_STANDARD_LABEL_FONTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "geometry/hershey_font.h"
#include "standard/composed_glyphs.h"
#include "standard/symbol_sets.h"

namespace vardek {

// A font labels can be drawn in: one of Debian's, or the given one.
enum class Face : std::uint8_t {
  kGiven,
  kRowmans,
  kRowmand,
  kFutural,
  kFuturam,
  kTimesr,
  kTimesi,
  kTimesrb,
  kTimesib,
  kScripts,
  kScriptc,
  kGreek,
  kTimesg,
  kMathlow,
  kSymbolic,
};
inline constexpr std::size_t kFaces = 15;

// The name of a face among Debian's fonts ("timesr"); empty for the given
// font.
std::string_view face_name(Face face);

// The tangent of the slant that makes an upright family's italic.
inline constexpr double kObliqueSlant = 0.21255656167002213;  // tan 12°

// What SD or AD asks for, as given (kinds 1, 5, 6 and 7); the defaults are
// Roman-8, upright, medium and the stick font.
struct FontRequest {
  double symbol_set = 277;
  double posture = 0;
  double weight = 0;
  double typeface = 48;
};

// The font a request picks and how it is drawn.
struct FontChoice {
  Face face = Face::kGiven;
  double slant = 0;     // added to SL's: an italic drawn by slanting
  bool symbol = false;  // codes are the Symbol set's: see symbol_glyph
  SymbolSet set = SymbolSet::kRoman8;  // what the bytes stand for, when not
  Face greek = Face::kGreek;           // the family's Greek font
  friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// The members of a family of fonts, its Greek font, and the slant of its
// italic when its italic members are its upright ones.
struct FontFamily {
  Face medium, bold, italic, bold_italic, greek;
  double italic_slant;
};

// The code of the glyph that a character of the Symbol set takes in the
// Greek fonts, or 0 when they have none for it.
unsigned char symbol_glyph(unsigned char c);

class LabelFonts {
 public:
  // `given` is the path of the given font (HersheyFont::path_of of
  // --font's name); every other face is NAME.jhf in `directory`.
  explicit LabelFonts(std::string given, std::string directory = kHersheyFontDirectory);

  FontChoice choose(const FontRequest& request) const;
  // The path a face is read from.
  std::string path(Face face) const;

  // The glyph that byte `c` of a label stands for in the choice's font
  // and symbol set, read or composed when first needed; nullptr when its
  // cell stays empty (no character, no glyph for it, a blank, or a font
  // that could not be read).
  const LabelGlyph* glyph(const FontChoice& choice, unsigned char c);
  // The room of a space in the choice's font (Hershey units): its
  // margins, -8 to 8 when the font has no space.
  const LabelGlyph& space(const FontChoice& choice);
  // The glyph of ASCII code `c` (33 to 126) in a face, as its font has it;
  // nullptr when there is none.
  const HersheyGlyph* font_glyph(Face face, unsigned char c);

  // True when a font that a label needed could not be read; the path of
  // the first such font.
  bool failed() const { return !failed_path_.empty(); }
  const std::string& failed_path() const { return failed_path_; }

 private:
  const HersheyFont* font(Face face);

  std::string given_, directory_;
  FontFamily given_family_;
  std::array<std::unique_ptr<HersheyFont>, kFaces> fonts_;
  std::array<bool, kFaces> tried_{};
  std::string failed_path_;
  // Glyphs made so far, by face, Greek face and character (nullopt: the
  // cell stays empty); and each face's space.
  std::unordered_map<std::uint64_t, std::optional<LabelGlyph>> glyphs_;
  std::array<std::optional<LabelGlyph>, kFaces> spaces_;
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_LABEL_FONTS_H_
