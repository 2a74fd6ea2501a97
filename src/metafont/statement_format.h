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
#include "geometry/point.h"
#include "geometry/polygon_fill.h"
#include "metafont/compact_chunk.h"
#include "metafont/compact_layout.h"
#include "metafont/cull_policy.h"
#include "metafont/fill_text.h"
#include "metafont/ink_sample.h"
#include "metafont/metafont_limits.h"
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

// Where a record's point lies in the character: (x, y) becomes
// ((x - min_x) * mm_per_unit, (y - min_y) * mm_per_unit - shift_mm)
// millimetres, for the ink of the statements (ink_sample.h).
struct RecordScale {
  double min_x = 0;
  double min_y = 0;
  double mm_per_unit = 0;
  double shift_mm = 0;  // the character's depth
};

// How many points fit on a line when no number is wider than
// `widest_number` characters.
inline std::size_t points_per_line(std::size_t widest_number) {
  const std::size_t point = 2 * widest_number + 8 + 2;  // (x,y) with units, then --
  return std::max<std::size_t>(1, (kMaxLineChars - 5) / point);
}

// Formats the pieces of chunks and works out their ink; the same for
// every chunk, so helper threads share it.
template <typename Numbers>
struct StatementFormat {
  Numbers numbers;
  std::size_t points_per_line;
  BandLimits fill_limits;
  RecordScale scale;
  const InkSampler* sampler;

  // Adds the ink of a piece of a draw statement to `ink`: its lines (from
  // the point before, when it goes on with a statement), or a dot of the
  // pen.
  void sample_ink(const Chunk& chunk, const Piece& piece, InkSpans& ink) const {
    constexpr std::size_t kSize = path_record_size(Numbers::kUnits);
    const std::uint32_t first = piece.index > 0 ? piece.first - 1 : piece.first;
    const std::uint32_t end = piece.first + piece.count;
    if (first >= end) return;
    // The points in the sampler's units, at most a statement's and the
    // point before.
    Point points[kMaxPathPoints + 1];
    std::size_t count = 0;
    for (std::uint32_t r = first; r < end; ++r) {
      const PathPoint p = decode_record(chunk.records.data() + r * kSize, Numbers::kUnits);
      points[count++] = sampler->pixel(
          {(p.x - scale.min_x) * scale.mm_per_unit, (p.y - scale.min_y) * scale.mm_per_unit - scale.shift_mm});
    }
    // A single point is a dot of the pen; a piece that goes on with a
    // statement from the point before it draws its lines from there.
    const bool dot = piece.ends && piece.index + piece.count == 1;
    ink.edges += sampler->stroke_edges(piece.rise_mm, piece.lines + (dot ? 1 : 0), piece.pen_mm);
    if (count > 1 || dot) sampler->path(points, count, piece.pen_mm, ink);
  }

  void format(Chunk& chunk) const {
    char* out = chunk.text.data();
    chunk.run_count = 0;
    bool in_run = false;
    for (std::size_t k = 0; k < chunk.piece_count; ++k) {
      Piece& piece = chunk.pieces[k];
      if (piece.fill != Piece::kNoFill) {
        in_run = false;
        FillJob& job = chunk.fills[piece.fill];
        job.text_at = static_cast<std::size_t>(out - chunk.text.data());
        job.cull = piece.cull;
        job.pickup_mm = piece.pickup_mm;
        if (!cut_shade(job)) cut_fill(job, fill_limits, *sampler);
        continue;
      }
      // A cull begins a new run of draw statements; the writer writes it
      // before the run's text.
      const CullReason cull = piece.index == 0 ? piece.cull : CullReason::kNone;
      if (!in_run || cull != CullReason::kNone) {
        if (chunk.run_count == chunk.runs.size()) chunk.runs.emplace_back();
        DrawRun& run = chunk.runs[chunk.run_count++];
        run.ink.clear();
        run.text_at = static_cast<std::size_t>(out - chunk.text.data());
        run.cull = cull;
        run.erase = piece.erase;
        run.statements = 0;
        in_run = true;
      }
      piece.run = static_cast<std::uint32_t>(chunk.run_count - 1);
      DrawRun& run = chunk.runs[piece.run];
      sample_ink(chunk, piece, run.ink);
      run.ink.travel += piece.travel_mm * kPixelsPerMm;
      if (piece.ends) run.statements += 1;
      if (piece.index == 0) {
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
    for (std::size_t r = 0; r < chunk.run_count; ++r) InkSampler::merge(chunk.runs[r].ink);
  }
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_STATEMENT_FORMAT_H_
