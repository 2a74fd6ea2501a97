// The glyphs of labels beyond printable ASCII, built from Hershey glyphs:
// the characters of the symbol sets' upper halves (symbol_sets.h) drawn as
// near as the Hershey fonts allow.
//
// - An accented letter is its base letter in the label's font with the
//   accent (acute, grave, circumflex, tilde, diaeresis, ring, caron,
//   macron, cedilla) drawn by vardek over it, centred on the top of the
//   letter (so that it follows an italic's lean), or under it; ì í î ï
//   and ı take a dotless i (the i without the strokes above its stem); Ø
//   and ø are crossed by a slash, Ð by a bar. A spacing accent (´ ¨ ¯ ¸
//   ˆ ˋ ˜) is the accent alone.
// - Signs come from the Hershey fonts that have them: ± × ÷ · ° √ ∞ ∩ ≡ ≤
//   ≥ from mathlow, § † ‡ • ■ from symbolic, µ, ß (as β) and the Greek
//   letters of PC-8 from the label's family's Greek font.
// - ¡ and ¿ are ! and ? turned; ¹ ² ³ ª º ⁿ small raised letters of the
//   label's font; ¼ ½ ¾ small digits about a slash; ¢ ¥ € letters with
//   strokes across; æ œ Œ two letters run together; quotation marks,
//   dashes and … the label font's own signs placed anew.
// - The rest are strokes of vardek's own: £ ₤ ¤ ¦ © ® « » ‹ › ¬ ⌐ ¶ Æ Þ
//   þ ð ƒ – — ‗ ≈ ™ ‰.
// Nothing is drawn for PC-8's box-drawing characters, blocks and shades,
// ⌠ ⌡ and ₧: their cells stay empty.
//
// A glyph keeps its room (margins) for proportional spacing: an accented
// letter its letter's, a sign its font's, vardek's strokes their own.

#ifndef VARDEK_STANDARD_COMPOSED_GLYPHS_H_
#define VARDEK_STANDARD_COMPOSED_GLYPHS_H_

#include <cstdint>
#include <vector>

#include "geometry/hershey_font.h"
#include "geometry/point.h"

namespace vardek {

// A glyph as labels draw it: strokes in Hershey units (y grows downward,
// the baseline at 9, capitals from -12), and the room it takes, from x =
// left to x = right.
struct LabelGlyph {
  std::vector<std::vector<Point>> strokes;
  double left = 0, right = 0;
};

// The fonts a composed glyph takes its pieces from.
enum class GlyphSource : std::uint8_t {
  kLabel,     // the label's own font
  kGreek,     // its family's Greek font (Symbol's layout: m is mu)
  kMath,      // mathlow
  kSymbolic,  // symbolic
};

// Where the pieces come from: the glyph of an ASCII code (33 to 126) in a
// source, or nullptr when there is none (or its font cannot be read).
class GlyphPieces {
 public:
  virtual ~GlyphPieces() = default;
  virtual const HersheyGlyph* piece(GlyphSource source, unsigned char code) = 0;
};

// A Hershey glyph as labels draw it.
LabelGlyph label_glyph(const HersheyGlyph& g);

// The glyph of `character` (a code point beyond ASCII, 0xA1 and up), made
// from `pieces`; false when vardek draws nothing for it (or a piece it
// needs is missing). (The no-break space is a blank: no glyph.)
bool compose_glyph(char32_t character, GlyphPieces& pieces, LabelGlyph& glyph);

// Whether vardek draws `character` (beyond ASCII) at all.
bool composable(char32_t character);

}  // namespace vardek

#endif  // VARDEK_STANDARD_COMPOSED_GLYPHS_H_
