// The text of the compact output's draw statements, formatted chunk by
// chunk on helper threads from the pieces the cutter made
// (statement_cutter.h); the points in the classic output's numbers or in
// precise ones. Filled areas are cut into bands, or shades into lines,
// here; their text is written later, in order (fill_text.h, shade_text.h).

#ifndef VARDEK_METAFONT_STATEMENT_FORMAT_H_
#define VARDEK_METAFONT_STATEMENT_FORMAT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "geometry/plot_types.h"
#include "geometry/polygon_fill.h"
#include "metafont/compact_chunk.h"
#include "metafont/compact_layout.h"
#include "metafont/cull_policy.h"
#include "metafont/fill_text.h"
#include "metafont/numbers.h"
#include "metafont/shade_text.h"
#include "store/path_store.h"

namespace vardek {

// Points of the classic reading: whole plotter units, the classic numbers.
struct ClassicNumbers {
  static constexpr PathUnits kUnits = PathUnits::kPlotterUnits;
  const CoordinateText& text;    // x
  const CoordinateText& y_text;  // y: the same, or shifted down by the depth
  std::int32_t min_x;
  std::int32_t min_y;
  // Writes "(x,y)" of a record.
  char* point(char* out, const char* record) const {
    PlotCoord x, y;
    decode_plotter_record(record, x, y);
    *out++ = '(';
    out = text.append(out, x - min_x);
    out = append_text(out, "mm,");
    out = y_text.append(out, y - min_y);
    return append_text(out, "mm)");
  }
};

// Points of any size and precision, y moved down by `shift_mm` (the
// character's depth).
struct PreciseNumbers {
  static constexpr PathUnits kUnits = PathUnits::kExact;
  double min_x;
  double min_y;
  double scale;
  double shift_mm;
  char* point(char* out, const char* record) const {
    const PathPoint p = decode_record(record, kUnits);
    *out++ = '(';
    out = format_precise_millimetres(out, (p.x - min_x) * scale);
    out = append_text(out, "mm,");
    out = format_precise_millimetres(out, (p.y - min_y) * scale - shift_mm);
    return append_text(out, "mm)");
  }
};

// How many points fit on a line when no number is wider than
// `widest_number` characters.
inline std::size_t points_per_line(std::size_t widest_number) {
  const std::size_t point = 2 * widest_number + 8 + 2;  // (x,y) with units, then --
  return std::max<std::size_t>(1, (kMaxLineChars - 5) / point);
}

// Formats the pieces of chunks; the same for every chunk, so helper
// threads share it.
template <typename Numbers>
struct StatementFormat {
  Numbers numbers;
  std::size_t points_per_line;
  BandLimits fill_limits;

  void format(Chunk& chunk) const {
    char* out = chunk.text.data();
    for (std::size_t k = 0; k < chunk.piece_count; ++k) {
      const Piece& piece = chunk.pieces[k];
      if (piece.fill != Piece::kNoFill) {
        FillJob& job = chunk.fills[piece.fill];
        job.text_at = static_cast<std::size_t>(out - chunk.text.data());
        job.cull_before = piece.cull_before || piece.fold;
        job.fold = piece.fold;
        job.pickup_mm = piece.pickup_mm;
        if (!cut_shade(job)) cut_fill(job, fill_limits);
        continue;
      }
      if (piece.index == 0) {
        if (piece.cull_before) out = append_text(out, kCullStatement);
        out = append_pickup(out, piece.pickup_mm);
        out = append_text(out, piece.erase ? "undraw " : "draw ");
      }
      constexpr std::size_t kSize = path_record_size(Numbers::kUnits);
      const char* record = chunk.records.data() + piece.first * kSize;
      for (std::uint32_t i = piece.index; i < piece.index + piece.count; ++i, record += kSize) {
        if (i > 0) out = append_text(out, i % points_per_line == 0 ? "--\n  " : "--");
        out = numbers.point(out, record);
      }
      if (piece.ends) out = append_text(out, ";\n");
    }
    chunk.text_size = static_cast<std::size_t>(out - chunk.text.data());
  }
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_STATEMENT_FORMAT_H_
