// vardek's own METAFONT text read back: for each character, the ink its
// statements put down (outline/glyph_ink.h), and the metrics METAFONT
// writes into its TFM file for the text (font_metrics.h), worked out from
// the text's tokens with METAFONT's own arithmetic (scaled.h).
//
// The reader knows the statements vardek writes, and no others:
//   mode_setup;
//   font_size D; font_slant N; font_normal_space D; font_normal_stretch D;
//   font_normal_shrink D; font_x_height D; font_quad D; font_extra_space D;
//   font_coding_scheme "..."; font_identifier "...";
//   beginchar(C, D, D, D); ... endchar;
//   end;
// where a D is a number of sharp millimetres ("25.000mm#", worked out as
// METAFONT does with plain METAFONT's mm# = 2.84528 pt) or a plain number
// of points ("0"), either with a minus sign, and C a string of one
// character or a code from 0 to 255. Between beginchar and endchar:
//   pickup pencircle scaled Wmm;          the round pen, W mm across
//   draw P; undraw P;                     a stroke of the pen along P,
//                                         putting ink down or erasing it
//   cull currentpicture keeping (1,infinity);
//   begingroup interim autorounding:=0; interim turningcheck:=0;
//     fill P--cycle; ...  (or unfill, all alike)
//     cull currentpicture keeping (1,infinity);  between bands
//     fill P--cycle; ... endgroup;       an area for each band: its
//                                         contours' windings added up
//   begingroup draw P; ... endgroup;      a shade: its lines as strokes
//                                         (pickups, draws, undraws and
//                                         culls inside)
// P being points "(Xmm,Ymm)" joined by "--"; the millimetres are the
// numbers as written, y upward from the baseline, as the writers put
// them. Comments, spaces and line breaks go as METAFONT takes them. Any
// other statement, a fill outside such a group, a draw before the first
// pickup of its character, or a number METAFONT would complain of, and the
// text is not understood: nothing is guessed.
//
// The text is read once, in constant memory apart from one character's
// ink at a time, which goes to `character` as soon as its endchar is read.

#ifndef VARDEK_METAFONT_FONT_READER_H_
#define VARDEK_METAFONT_FONT_READER_H_

#include <cstdint>
#include <functional>

#include "metafont/font_metrics.h"
#include "outline/glyph_ink.h"
#include "platform/byte_source.h"

namespace vardek {

enum class FontReading {
  kRead,           // the text up to its end; `metrics` holds what it says
  kNotUnderstood,  // a statement (at `line`) the reader does not know
  kUnreadable,     // the text could not be read
  kStopped,        // `character` asked to stop
};

struct FontReadResult {
  FontReading status = FontReading::kRead;
  std::uint64_t line = 0;  // where the text was not understood
};

// Receives each character's code (0 to 255) and ink; may take the ink
// away (it is cleared after). Returns false to stop the reading.
using CharacterInkSink = std::function<bool(int code, GlyphInk& ink)>;

// Reads the METAFONT text from `source`, filling `metrics` and handing
// each character's ink to `character` (ink is not kept when it is empty).
FontReadResult read_font(ByteSource& source, FontMetrics& metrics, const CharacterInkSink& character);

}  // namespace vardek

#endif  // VARDEK_METAFONT_FONT_READER_H_
