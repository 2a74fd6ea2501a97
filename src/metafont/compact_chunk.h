// The unit of work of the compact writing pass: records read back from the
// spool, cut into pieces of statements (statement_cutter.h), and the text
// helper threads format from them (statement_format.h).

#ifndef VARDEK_METAFONT_COMPACT_CHUNK_H_
#define VARDEK_METAFONT_COMPACT_CHUNK_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "geometry/polygon_fill.h"
#include "metafont/cull_policy.h"
#include "metafont/ink_sample.h"
#include "metafont/metafont_limits.h"
#include "metafont/numbers.h"
#include "platform/io_buffer.h"
#include "store/ink_tone.h"
#include "store/path_store.h"

namespace vardek {

// The part of one draw statement that a chunk holds: `count` points from
// record `first` on, the first of them the statement's point `index`. A
// statement may begin in one chunk and end in a later one. Or a whole
// filled area: the chunk's fill number `fill`. What comes before a
// statement (when index is 0) comes before a fill too.
struct Piece {
  static constexpr std::uint32_t kNoFill = UINT32_MAX;
  std::uint32_t first;
  std::uint32_t count;
  std::uint32_t index;
  bool ends;           // the statement ends with this piece
  bool erase = false;  // undraw, unfill
  // The cull before it (when index is 0), as the cull policy decided.
  CullReason cull = CullReason::kNone;
  std::uint32_t fill = kNoFill;
  // For the estimate of METAFONT's work: which of the chunk's draw runs a
  // draw statement falls in, the pen it is drawn with, its lines in this
  // piece and how far they rise and fall in all, how far it begins from
  // where the one before began (METAFONT goes there row by row), all in
  // millimetres.
  std::uint32_t run = 0;
  double pickup_mm = -1;  // when not negative, the pen picked up first
  float pen_mm = 0;
  std::uint32_t lines = 0;
  float rise_mm = 0;
  float travel_mm = 0;
};

// Draw statements that follow each other with no cull or fill between
// them (the first may come after a cull): where their text begins in the
// chunk's text, the cull before them, and for the estimate of METAFONT's
// work their ink, their spans joined, and the statements that end in it.
struct DrawRun {
  std::size_t text_at = 0;
  CullReason cull = CullReason::kNone;
  InkSpans ink;
  bool erase = false;
  double statements = 0;
};

// How a filled area is shaded (spacing 0: it is not): lines at each of
// `angles` (degrees; the second set only when `crossed`) through the
// character's origin, `spacing` apart, drawn with a pen `pen` wide (both in
// thousandths of a millimetre), culled between them as `culls` calls for,
// as the cull policy stood when the shade began.
struct ShadeStyle {
  double spacing = 0;
  double pen = 0;
  CullPolicy culls{0, 0};
  double angles[2] = {45, 0};
  bool crossed = false;
};

// A PCL cross-hatch pattern's lines are this many pen widths apart: each
// set of lines inks a quarter of the area, open enough for its direction
// to show, close enough for a few lines to cross a box a few millimetres
// wide.
inline constexpr double kPatternPens = 4;

// The shade of PCL cross-hatch pattern `pattern` (1 to 6; store/path_sink.h)
// drawn with a pen `pen` wide; none for any other number.
inline ShadeStyle pattern_shade(int pattern, double pen) {
  // 1 horizontal, 2 vertical, 3 rising, 4 falling, 5 both 1 and 2, 6 both 3 and 4.
  static constexpr double kAngles[6][2] = {{0, 0}, {90, 0}, {45, 0}, {135, 0}, {0, 90}, {45, 135}};
  if (pattern < 1 || pattern > 6) return {};
  ShadeStyle shade;
  shade.spacing = kPatternPens * pen;
  shade.pen = pen;
  shade.angles[0] = kAngles[pattern - 1][0];
  shade.angles[1] = kAngles[pattern - 1][1];
  shade.crossed = pattern >= 5;
  return shade;
}

// How a fill in `tone` drawn with a pen `pen` wide (thousandths of a
// millimetre) is shaded, or not (spacing 0: solid, or erasing). A shade's
// lines cover the tone's share; lines that would touch fill solid: lines
// less than a pixel apart at 600 dpi, which METAFONT's rounding of the pen
// would close or leave as hairlines. A pattern's lines are as far apart as
// the pattern says.
inline ShadeStyle shade_style(InkTone tone, double pen) {
  if (tone.kind() == InkTone::Kind::kPattern) return pattern_shade(tone.pattern_number(), pen);
  ShadeStyle shade;
  if (tone.kind() == InkTone::Kind::kShade && pen / tone.share() > pen + 1000 / kPixelsPerMm) {
    shade.spacing = pen / tone.share();
    shade.pen = pen;
  }
  return shade;
}

// A filled area on its way out: its contours in thousandths of a
// millimetre, then its bands and their ink, whose text goes out before the
// chunk's text from `text_at` on. Or, when shaded, the lines of its shade
// (in pairs of ends) with the numbers of the lines a cull comes before.
// The cull before it goes as CullWriter says (cull_policy.h).
struct FillJob {
  std::vector<GridRing> rings;
  std::vector<std::vector<GridRing>> bands;
  std::vector<InkSpans> band_ink;
  CullReason cull = CullReason::kNone;
  std::size_t text_at = 0;
  bool erase = false;     // unfill
  double pickup_mm = -1;  // when not negative, the pen a shade picks up
  ShadeStyle shade;
  std::vector<GridPoint> lines;
  std::vector<std::size_t> line_culls;
};

// The longest text of a point: "(x,y)" with units, "--", a line break
// and the indent of the next line.
inline constexpr std::size_t kMaxPointChars = 2 * kMaxMillimetresChars + 8 + 2 + 3;
// The text of picking up a pen, but its width, and the longest whole.
inline constexpr std::string_view kPickupStart = "pickup pencircle scaled ";
inline constexpr std::string_view kPickupEnd = "mm;\n";
inline constexpr std::size_t kMaxPickupChars = kPickupStart.size() + kMaxMillimetresChars + kPickupEnd.size();

// Writes "pickup pencircle scaled <mm>mm;" and a line break when `mm` is
// not negative, at `out` (room for kMaxPickupChars). Returns the end.
inline char* append_pickup(char* out, double mm) {
  if (mm < 0) return out;
  out = append_text(out, kPickupStart);
  out = format_precise_millimetres(out, mm);
  return append_text(out, kPickupEnd);
}

// The most text a piece adds besides its points: a pickup, "undraw ",
// ";\n" (the cull before it is written apart).
inline constexpr std::size_t kMaxPieceChars = kMaxPickupChars + 7 + 2;

// Records read from the spool, cut into pieces of statements, their text
// and the ink of their draw statements. Record 0 is a copy of the record before the
// chunk, where a path that goes on in a new statement begins.
struct Chunk {
  static constexpr std::size_t kRecords = 8192;
  IoBuffer records{(kRecords + 1) * kMaxPathRecordSize};
  std::size_t record_count = 0;  // behind record 0
  std::vector<Piece> pieces = std::vector<Piece>(kRecords + 1);
  std::size_t piece_count = 0;
  IoBuffer text{(kRecords + 1) * (kMaxPointChars + kMaxPieceChars)};
  std::size_t text_size = 0;
  std::vector<DrawRun> runs;  // the first run_count of them; more are kept for later chunks
  std::size_t run_count = 0;
  std::vector<FillJob> fills;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_COMPACT_CHUNK_H_
