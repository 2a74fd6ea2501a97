// Cutting paths into the compact output's statements, with the pens, culls
// and shades their ink calls for; tested in tests/metafont/compact_writer_test.cc.

#include "metafont/statement_cutter.h"

#include <numbers>
#include <utility>

#include "metafont/compact_layout.h"
#include "metafont/metafont_limits.h"
#include "metafont/numbers.h"

namespace vardek {

namespace {

// Widths beyond this many millimetres are taken as this: METAFONT reaches
// far less far, and the number stays printable.
constexpr double kWidestPenMm = 1e6;

}  // namespace

StatementCutter::StatementCutter(PathUnits units, double mm_per_unit, CullPolicy culls, FillGrid grid,
                                 double pen_mm, std::uint64_t max_shade_lines)
    : units_(units),
      record_size_(path_record_size(units)),
      mm_per_unit_(std::fabs(mm_per_unit)),
      culls_(culls),
      grid_(grid),
      floor_mm_(pen_mm),
      pen_mm_(pen_mm),
      pen_text_(precise_millimetres_text(pen_mm)),
      held_text_(pen_text_),
      widest_mm_(pen_mm),
      shade_lines_left_(max_shade_lines) {}

void StatementCutter::cut(Chunk& chunk) {
  const std::size_t size = record_size_;
  chunk.piece_count = 0;
  chunk.fills.clear();
  if (points_ > 0) {
    // The statement under way goes on in this chunk, in the same ink.
    Piece& piece = chunk.pieces[chunk.piece_count++] = {1, 0, static_cast<std::uint32_t>(points_), false};
    piece.erase = tone_.erases();
    piece.pen_mm = static_cast<float>(pen_mm_);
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
    if (kind == PathKind::kInk) {
      // A change of ink ends the path under way.
      if (points_ > 0) end_statement(chunk);
      const PathPoint ink = decode_record(records + r * size, units_);
      set_ink(ink.x, InkTone::from_record(ink.y));
      continue;
    }
    const bool line = kind == PathKind::kLine;
    const double y = decode_record(records + r * size, units_).y;
    if (!line || points_ == 0) {
      if (points_ > 0) end_statement(chunk);
      begin_statement(chunk, r, y);
    } else if (points_ == kMaxPathPoints) {
      // The path goes on in a new statement, from the point it got to
      // (record 0 holds it when that was the chunk before's last).
      end_statement(chunk);
      begin_statement(chunk, r - 1, y_before);
      add_point(chunk);
    }
    add_point(chunk);
    if (line) {
      const double rise = std::fabs(y - y_before) * mm_per_unit_;
      culls_.add_line(rise);
      Piece& piece = chunk.pieces[chunk.piece_count - 1];
      ++piece.lines;
      piece.rise_mm += static_cast<float>(rise);
    }
    y_before = y;
  }
}

void StatementCutter::finish(Chunk& chunk) {
  if (points_ > 0) end_statement(chunk);
  if (filling_) end_fill(chunk);
}

void StatementCutter::set_ink(double width, InkTone tone) {
  const double mm = width * mm_per_unit_;
  pen_mm_ = mm > floor_mm_ ? std::min(mm, kWidestPenMm) : floor_mm_;
  pen_text_ = precise_millimetres_text(pen_mm_);
  tone_ = tone;
}

void StatementCutter::take_culls(Piece& piece, bool erasing) {
  piece.cull = culls_.before(erasing);
  drew_ = drew_ || !erasing;
}

void StatementCutter::take_pen(Piece& piece) {
  culls_.set_pen(pen_mm_);
  piece.pen_mm = static_cast<float>(pen_mm_);
  widest_mm_ = std::max(widest_mm_, pen_mm_);
  if (pen_text_ == held_text_) return;
  held_text_ = pen_text_;
  piece.pickup_mm = pen_mm_;
}

void StatementCutter::begin_statement(Chunk& chunk, std::uint32_t first, double y) {
  Piece& piece = chunk.pieces[chunk.piece_count++] = {first, 0, 0, false};
  piece.travel_mm = static_cast<float>(std::fabs(y - start_y_) * mm_per_unit_);
  start_y_ = y;
  piece.erase = tone_.erases();
  take_culls(piece, piece.erase);
  take_pen(piece);
}

// The fill under way is complete: a piece of its own, after the cull and
// the pen it calls for; or nothing, in a blank shade.
void StatementCutter::end_fill(Chunk& chunk) {
  filling_ = false;
  if (tone_.blank()) {
    rings_.clear();
    return;
  }
  const bool erase = tone_.erases();
  Piece piece{0, 0, 0, true};
  piece.erase = erase;
  take_culls(piece, erase);
  FillJob job;
  job.rings = std::move(rings_);
  job.erase = erase;
  ShadeStyle shade = shade_style(tone_, pen_mm_ * 1000);
  // The most lines the shade can have: those that cross the area's box.
  // A shade beyond the lines left is filled solid, decided here, in order,
  // so that the lines the helpers cut are bounded whatever the drawing.
  std::uint64_t count = 0;
  double height = 0;
  if (shade.spacing > 0) {
    PathExtent box;
    for (const GridRing& ring : job.rings) {
      for (const GridPoint& p : ring) box.include(static_cast<double>(p.x), static_cast<double>(p.y));
    }
    if (!box.empty()) {
      const double width = box.max_x - box.min_x;
      height = box.max_y - box.min_y;
      double lines = 0;
      for (int k = 0; k < (shade.crossed ? 2 : 1); ++k) {
        const double a = shade.angles[k] * std::numbers::pi / 180;
        lines += std::floor((width * std::fabs(std::sin(a)) + height * std::fabs(std::cos(a))) / shade.spacing) + 1;
      }
      count = static_cast<std::uint64_t>(std::min(lines, 1e15));
    }
    if (count > shade_lines_left_) shade = ShadeStyle();
  }
  if (shade.spacing > 0) {
    take_pen(piece);
    shade.culls = culls_;
    job.shade = shade;
    shade_lines_left_ -= count;
    // The helpers count the shade's lines from here as they cut it; what
    // follows counts them at most: no more lines than cross the area's box,
    // none rising more than the box is high.
    culls_.add_lines(count, static_cast<double>(count) * height / 1000);
  } else {
    culls_.add_fill(job.rings);
  }
  piece.fill = static_cast<std::uint32_t>(chunk.fills.size());
  chunk.fills.push_back(std::move(job));
  chunk.pieces[chunk.piece_count++] = piece;
  rings_.clear();
}

}  // namespace vardek
