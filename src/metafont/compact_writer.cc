// The compact output's writing pass: the scale, the helper threads and the
// file; tested in tests/metafont/compact_writer_test.cc.

#include "metafont/compact_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metafont/compact_chunk.h"
#include "metafont/fill_text.h"
#include "metafont/metafont_cost.h"
#include "metafont/metafont_cost_thread.h"
#include "metafont/numbers.h"
#include "metafont/shade_text.h"
#include "metafont/statement_cutter.h"
#include "metafont/statement_format.h"
#include "platform/ordered_pool.h"
#include "platform/output_file.h"

namespace vardek {

namespace {

// The width of `value` as format_millimetres or format_precise_millimetres
// writes it, with room for a sign.
std::size_t number_width(double value) {
  char text[kMaxMillimetresChars];
  return static_cast<std::size_t>(format_precise_millimetres(text, std::fabs(value)) - text) + 1;
}

// What the writing thread keeps from chunk to chunk: what METAFONT's work
// comes to so far, and the culls.
struct ChunkWriting {
  MetafontWork& cost;
  CullWriter culls;
};

// Writes the text of a run of draw statements, from its beginning up to
// `to` in the chunk's text, after the cull before it.
void write_run(const Chunk& chunk, const DrawRun& run, std::size_t to, OutputFile& out, ChunkWriting& w) {
  w.culls.before(run.cull);
  // What they draw, for the estimate of METAFONT's work.
  w.cost.ink(run.ink, run.erase);
  w.cost.statements(run.statements);
  out.write_block(chunk.text.data() + run.text_at, to - run.text_at);
}

// Writes a filled or shaded area and lets its contours and lines go.
void write_area(FillJob& fill, OutputFile& out, ChunkWriting& w) {
  write_area(out, fill, w.culls, w.cost);
  fill.bands = std::vector<std::vector<GridRing>>();
  fill.band_ink = std::vector<InkSpans>();
  fill.lines = std::vector<GridPoint>();
  fill.rings = std::vector<GridRing>();
}

// Writes a chunk's runs of draw statements with its areas in their places.
void write_chunk(Chunk& chunk, OutputFile& out, ChunkWriting& w) {
  const DrawRun* run = nullptr;  // the run under way, not yet written
  for (std::size_t k = 0; k < chunk.piece_count; ++k) {
    const Piece& piece = chunk.pieces[k];
    if (piece.fill == Piece::kNoFill) {
      const DrawRun& next = chunk.runs[piece.run];
      if (run != &next) {
        if (run != nullptr) write_run(chunk, *run, next.text_at, out, w);
        run = &next;
      }
      continue;
    }
    FillJob& fill = chunk.fills[piece.fill];
    if (run != nullptr) write_run(chunk, *run, fill.text_at, out, w);
    run = nullptr;
    write_area(fill, out, w);
  }
  if (run != nullptr) write_run(chunk, *run, chunk.text_size, out, w);
}

// Reads the paths back chunk by chunk and cuts them into statements, for
// the pool's helpers to format while this thread writes what they made.
// Stops reading when the file cannot be written. Returns the number of
// records read back.
std::uint64_t write_statements(PathStore& store, StatementCutter& cutter, OrderedPool<Chunk>& pool, OutputFile& out,
                               ChunkWriting& writing) {
  const std::size_t size = store.record_size();
  auto write_oldest = [&] {
    write_chunk(pool.oldest(), out, writing);
    pool.release();
  };
  std::uint64_t loaded = 0;
  char last[kMaxPathRecordSize] = {};  // the record before the chunk
  for (;;) {
    while (pool.full()) write_oldest();
    Chunk& chunk = pool.next();
    std::memcpy(chunk.records.data(), last, size);
    chunk.record_count = out.failed() ? 0 : store.load_records(chunk.records.data() + size, Chunk::kRecords);
    loaded += chunk.record_count;
    cutter.cut(chunk);
    if (chunk.record_count < Chunk::kRecords) {
      // The last statement ends with the drawing.
      cutter.finish(chunk);
      if (chunk.piece_count > 0) pool.submit();
      break;
    }
    std::memcpy(last, chunk.records.data() + chunk.record_count * size, size);
    pool.submit();
  }
  while (!pool.empty()) write_oldest();
  return loaded;
}

}  // namespace

struct CompactWriter::Pass {
  std::optional<CoordinateText> text;     // the classic numbers' coordinates
  std::optional<CoordinateText> shifted;  // their y, for a character with a depth
  std::string width_text;                 // beginchar's width
  double width_mm = 0;
  double mm_per_unit = 0;
  FillGrid grid;
  double budget_mm = 0;  // of the cull policy and of fill bands
  std::optional<InkSampler> sampler;
  bool helpers = false;  // the pass has helper threads
  std::optional<OrderedPool<Chunk>> pool;

  // Two chunks per helper keep each one busy while this thread works.
  template <typename Numbers>
  void make_pool(const Numbers& numbers, const RecordScale& scale, std::size_t widest_number, unsigned helpers) {
    const StatementFormat<Numbers> format{
        numbers, points_per_line(widest_number),
        BandLimits{kMaxFillPoints, static_cast<std::int64_t>(budget_mm * 1000), kMinBandThousandths}, scale,
        &*sampler};
    pool.emplace(helpers, 2, [format](Chunk& chunk) { format.format(chunk); });
  }
};

CompactWriter::CompactWriter(const Character& character, PathStore& store, unsigned helpers,
                             std::uint64_t max_shade_lines)
    : character_(character), store_(store), max_shade_lines_(max_shade_lines) {
  const PathExtent& e = store.extent();
  if (!e.empty() && e.max_y == e.min_y) return;
  helpers = pass_helpers(store.record_count(), Chunk::kRecords, helpers);
  auto pass = std::make_unique<Pass>();
  pass->budget_mm = cull_budget_mm(character.height_mm);
  pass->helpers = helpers > 0;
  const double height = character.height_mm;
  const double depth = character.depth_mm();
  if (store.units() == PathUnits::kPlotterUnits) {
    DrawingExtent extent;
    if (!e.empty()) {
      extent.include(static_cast<PlotCoord>(e.min_x), static_cast<PlotCoord>(e.min_y));
      extent.include(static_cast<PlotCoord>(e.max_x), static_cast<PlotCoord>(e.max_y));
    }
    const CharacterScale cs = compute_scale(extent, character.height_mm);
    const CoordinateText& text = pass->text.emplace(cs.scale, std::max(extent.span_x(), extent.span_y()));
    if (depth != 0) pass->shifted.emplace(cs.scale, extent.span_y(), depth);
    pass->width_mm = cs.width_mm;
    pass->width_text = millimetres_text(cs.width_mm);
    pass->mm_per_unit = cs.scale;
    pass->sampler.emplace(pass->width_mm, height, depth);
    const RecordScale scale{static_cast<double>(extent.min_x), static_cast<double>(extent.min_y), cs.scale, depth};
    const double widest = std::max(std::fabs(pass->width_mm), std::fabs(height));
    pass->make_pool(ClassicNumbers{text, pass->shifted ? *pass->shifted : text, extent.min_x, extent.min_y}, scale,
                    number_width(widest) + 1, helpers);
  } else if (e.empty()) {
    pass->width_mm = height;
    pass->width_text = millimetres_text(character.height_mm);
    pass->sampler.emplace(pass->width_mm, height, depth);
    pass->make_pool(PreciseNumbers{0, 0, 0, depth}, RecordScale{}, number_width(height), helpers);
  } else {
    const double span_x = e.max_x - e.min_x;
    const double span_y = e.max_y - e.min_y;
    const double scale = height / span_y;
    pass->width_mm = span_x * height / span_y;
    pass->width_text = precise_millimetres_text(pass->width_mm);
    pass->mm_per_unit = scale;
    pass->grid = FillGrid{e.min_x, e.min_y, scale * 1000, character.depth_thousandths};
    pass->sampler.emplace(pass->width_mm, height, depth);
    pass->make_pool(PreciseNumbers{e.min_x, e.min_y, scale, depth}, RecordScale{e.min_x, e.min_y, scale, depth},
                    number_width(std::max(std::fabs(pass->width_mm), std::fabs(height))), helpers);
  }
  pass_ = std::move(pass);
}

CompactWriter::~CompactWriter() = default;

CompactResult CompactWriter::write(const FileIdentity& drawing, InterruptGuard* guard) {
  CompactResult result;
  if (!pass_) return result;
  Pass& pass = *pass_;
  double widest_pen_mm = character_.pen.mm;
  bool drew = false;
  result.outcome = write_from_spool(
      character_, pass.width_text, drawing, guard, store_, store_.record_count(), [&](OutputFile& out) {
        StatementCutter cutter(store_.units(), pass.mm_per_unit, CullPolicy(pass.budget_mm, character_.pen.mm),
                               pass.grid, character_.pen.mm, max_shade_lines_);
        // With helpers, the estimate of METAFONT's work has a thread too.
        MetafontCostThread work(*pass.sampler, pass.helpers);
        ChunkWriting writing{work, CullWriter(out, work)};
        const std::uint64_t loaded = write_statements(store_, cutter, *pass.pool, out, writing);
        const MetafontCost& cost = work.finish();
        result.metafont_words = cost.words();
        result.metafont_seconds = cost.seconds();
        result.metafont_counts = cost.counts();
        widest_pen_mm = cutter.widest_pen_mm();
        drew = cutter.drew();
        return loaded;
      });
  if (result.outcome != WriteOutcome::kWritten) return result;
  // From the origin up to the height above the baseline, down to the
  // depth, across the width, and half the widest pen beyond.
  const double height = character_.height_mm;
  const double depth = character_.depth_mm();
  result.reach_mm = std::max({std::fabs(pass.width_mm), std::fabs(height - depth), depth}) + widest_pen_mm / 2;
  result.no_ink = !drew;
  return result;
}

}  // namespace vardek
