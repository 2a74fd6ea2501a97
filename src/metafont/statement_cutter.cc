// Cutting paths into the compact output's statements; tested in tests/metafont/compact_writer_test.cc.

#include "metafont/statement_cutter.h"

#include <utility>

#include "metafont/compact_layout.h"

namespace vardek {

StatementCutter::StatementCutter(PathUnits units, double mm_per_unit, CullPolicy culls, FillGrid grid)
    : units_(units),
      record_size_(path_record_size(units)),
      mm_per_unit_(std::fabs(mm_per_unit)),
      culls_(culls),
      grid_(grid) {}

void StatementCutter::cut(Chunk& chunk) {
  const std::size_t size = record_size_;
  chunk.piece_count = 0;
  chunk.fills.clear();
  if (points_ > 0) {
    // The statement under way goes on in this chunk.
    chunk.pieces[chunk.piece_count++] = {1, 0, static_cast<std::uint32_t>(points_), false, false};
  }
  const char* records = chunk.records.data();
  double y_before = decode_record(records, units_).y;
  for (std::uint32_t r = 1; r <= chunk.record_count; ++r) {
    const auto kind = static_cast<PathKind>(records[r * size]);
    if (is_fill_kind(kind)) {
      const PathPoint p = decode_record(records + r * size, units_);
      if (kind == PathKind::kFill) {
        if (points_ > 0) end_statement(chunk);
        if (filling_) end_fill(chunk);
        filling_ = true;
      }
      if (kind != PathKind::kEdge || rings_.empty()) rings_.emplace_back();
      rings_.back().push_back(grid_.to_grid(p.x, p.y));
      continue;
    }
    if (filling_) end_fill(chunk);
    const bool line = kind == PathKind::kLine;
    const double y = decode_record(records + r * size, units_).y;
    if (!line || points_ == 0) {
      if (points_ > 0) end_statement(chunk);
      begin_statement(chunk, r);
    } else if (points_ == kMaxPathPoints) {
      // The path goes on in a new statement, from the point it got to
      // (record 0 holds it when that was the chunk before's last).
      end_statement(chunk);
      begin_statement(chunk, r - 1);
      add_point(chunk);
    }
    add_point(chunk);
    if (line) culls_.add_line(std::fabs(y - y_before) * mm_per_unit_);
    y_before = y;
  }
}

void StatementCutter::finish(Chunk& chunk) {
  if (points_ > 0) end_statement(chunk);
  if (filling_) end_fill(chunk);
}

void StatementCutter::begin_statement(Chunk& chunk, std::uint32_t first) {
  chunk.pieces[chunk.piece_count++] = {first, 0, 0, culls_.take_due(), false};
}

// The fill under way is complete: a piece of its own, after the cull that
// is due.
void StatementCutter::end_fill(Chunk& chunk) {
  const bool cull = culls_.take_due();
  culls_.add_fill(rings_);
  Piece piece{0, 0, 0, cull, true};
  piece.fill = static_cast<std::uint32_t>(chunk.fills.size());
  chunk.fills.push_back({std::move(rings_), {}, false, 0});
  chunk.pieces[chunk.piece_count++] = piece;
  rings_.clear();
  filling_ = false;
}

}  // namespace vardek
