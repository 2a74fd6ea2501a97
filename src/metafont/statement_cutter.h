// The compact output's statements, cut from the paths read back: a draw
// statement for each path (of at most kMaxPathPoints points; a longer path
// goes on in the next from its last point), a piece of its own for each
// filled area, and the culls that cull_policy.h calls for before them.
// The cuts depend only on the paths, never on where chunks end.
//
// The ink records (kInk) say how what follows is drawn. A width becomes a
// pen of width x |mm per unit| millimetres, never thinner than the
// character's pen, picked up before the next statement drawn with a pen
// (a draw, an undraw, a shade) when its width as printed differs from the
// pen's in hand. The erasing tone makes lines undraws and fills unfills,
// with a cull where the ink turns from drawing to erasing or back. A shade
// shades fills with lines of the pen, a pattern with the pattern's lines
// (compact_layout.h); a blank shade leaves them out; lines are drawn
// whatever the tone (store/ink_tone.h).

#ifndef VARDEK_METAFONT_STATEMENT_CUTTER_H_
#define VARDEK_METAFONT_STATEMENT_CUTTER_H_

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/polygon_fill.h"
#include "metafont/compact_chunk.h"
#include "metafont/compact_layout.h"
#include "metafont/cull_policy.h"
#include "store/path_store.h"

namespace vardek {

// Where a filled area's points go: (x, y) becomes ((x - min_x) * scale,
// (y - min_y) * scale - shift_y) thousandths of a millimetre, shift_y
// being the character's depth.
struct FillGrid {
  double min_x = 0;
  double min_y = 0;
  double scale = 0;
  std::int64_t shift_y = 0;
  GridPoint to_grid(double x, double y) const {
    // Within Clipper's range whatever the drawing.
    constexpr double kLimit = 4e18;
    return {std::llround(std::clamp((x - min_x) * scale, -kLimit, kLimit)),
            std::llround(std::clamp((y - min_y) * scale, -kLimit, kLimit)) - shift_y};
  }
};

class StatementCutter {
 public:
  // For records in `units`, scaled by `mm_per_unit` (either sign), with
  // the culls `culls` call for and the fills' points going to `grid`; the
  // character's pen is `pen_mm` wide. Shades have at most
  // `max_shade_lines` lines in all, each counted as the most lines that
  // can cross its area's box; a shade beyond them is filled solid.
  StatementCutter(PathUnits units, double mm_per_unit, CullPolicy culls, FillGrid grid, double pen_mm,
                  std::uint64_t max_shade_lines = kMaxShadeLines);

  // Cuts the chunk's records into pieces, going on with the statement or
  // the fill under way in the chunk before.
  void cut(Chunk& chunk);
  // The drawing ends with `chunk`, already cut: so do the statement and
  // the fill under way.
  void finish(Chunk& chunk);

  // The widest pen a statement was drawn with so far (the character's pen
  // at least), in millimetres.
  double widest_pen_mm() const { return widest_mm_; }
  // Whether a statement so far put ink on the paper (erasing puts none).
  bool drew() const { return drew_; }

 private:
  void set_ink(double width, InkTone tone);
  // The cull before a statement or area that draws (or erases), as the
  // cull policy decides.
  void take_culls(Piece& piece, bool erasing);
  // The pen before a statement drawn with it.
  void take_pen(Piece& piece);
  // A draw statement from record `first`, whose y is `y`.
  void begin_statement(Chunk& chunk, std::uint32_t first, double y);
  void add_point(Chunk& chunk) {
    ++chunk.pieces[chunk.piece_count - 1].count;
    ++points_;
  }
  void end_statement(Chunk& chunk) {
    chunk.pieces[chunk.piece_count - 1].ends = true;
    points_ = 0;
  }
  void end_fill(Chunk& chunk);

  PathUnits units_;
  std::size_t record_size_;
  double mm_per_unit_;
  CullPolicy culls_;
  FillGrid grid_;
  std::size_t points_ = 0;  // of the statement under way; 0 when none is
  double start_y_ = 0;      // of the statement before
  bool filling_ = false;    // a fill is under way, its contours in rings_
  std::vector<GridRing> rings_;
  // The ink.
  double floor_mm_;        // the character's pen
  double pen_mm_;          // of the ink
  std::string pen_text_;   // pen_mm_ as printed
  std::string held_text_;  // the pen in hand, as printed
  InkTone tone_;
  double widest_mm_;
  std::uint64_t shade_lines_left_;
  bool drew_ = false;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_STATEMENT_CUTTER_H_
