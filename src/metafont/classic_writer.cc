// The classic output's writing pass, a draw statement for each segment;
// tested in tests/metafont/classic_writer_test.cc.

#include "metafont/classic_writer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "metafont/numbers.h"
#include "platform/ordered_pool.h"
#include "platform/output_file.h"

namespace vardek {

namespace {

// The longest draw statement: four numbers and the text around them.
constexpr std::size_t kMaxDrawChars = 4 * kMaxMillimetresChars + 32;

// The draw statements of a run of segments, formatted in one go.
struct DrawFormat {
  const CoordinateText& text;    // x
  const CoordinateText& y_text;  // y: the same, or shifted down by the depth
  std::int32_t min_x;
  std::int32_t min_y;

  // Writes a draw statement for each of `count` segments at `out`, which
  // has room for count * kMaxDrawChars bytes; returns the end.
  char* format(const Segment* segments, std::size_t count, char* out) const {
    for (const Segment& s : std::span(segments, count)) {
      out = append_text(out, "draw (");
      out = text.append(out, s.x1 - min_x);
      out = append_text(out, "mm,");
      out = y_text.append(out, s.y1 - min_y);
      out = append_text(out, "mm)--(");
      out = text.append(out, s.x2 - min_x);
      out = append_text(out, "mm,");
      out = y_text.append(out, s.y2 - min_y);
      out = append_text(out, "mm);\n");
    }
    return out;
  }
};

// A run of segments read from the spool and its draw statements.
struct Chunk {
  static constexpr std::size_t kSegments = 8192;
  std::unique_ptr<Segment[]> segments = std::make_unique<Segment[]>(kSegments);
  std::size_t count = 0;
  IoBuffer text{kSegments * kMaxDrawChars};
  std::size_t text_size = 0;
};

// Reads every segment from the spool and writes its draw statement, in
// spool order, with the pool's helpers formatting chunks while this thread
// reads the spool and writes the file. Stops early when the file cannot be
// written. Returns the number of segments read back.
std::uint64_t write_draws(SegmentStore& store, OrderedPool<Chunk>& pool, OutputFile& out) {
  std::uint64_t loaded = 0;
  bool more = true;
  for (;;) {
    while (more && !out.failed() && !pool.full()) {
      Chunk& chunk = pool.next();
      chunk.count = store.load_segments(chunk.segments.get(), Chunk::kSegments);
      loaded += chunk.count;
      more = chunk.count == Chunk::kSegments;
      if (chunk.count == 0) break;
      pool.submit();
    }
    if (pool.empty()) break;
    Chunk& chunk = pool.oldest();
    out.write_block(chunk.text.data(), chunk.text_size);
    pool.release();
  }
  return loaded;
}

}  // namespace

struct ClassicWriter::Pass {
  CharacterScale scale;
  CoordinateText text;
  std::optional<CoordinateText> shifted;  // y's, for a character with a depth
  DrawFormat format;
  OrderedPool<Chunk> pool;

  Pass(const DrawingExtent& extent, float height_mm, double depth_mm, unsigned helpers)
      : scale(compute_scale(extent, height_mm)),
        text(scale.scale, std::max(extent.span_x(), extent.span_y())),
        shifted(depth_mm == 0
                    ? std::nullopt
                    : std::optional<CoordinateText>(std::in_place, scale.scale, extent.span_y(), depth_mm)),
        format{text, shifted ? *shifted : text, extent.min_x, extent.min_y},
        // Two chunks per helper keep each one busy while this thread works.
        pool(helpers, 2, [this](Chunk& chunk) {
          char* out = chunk.text.data();
          chunk.text_size = static_cast<std::size_t>(format.format(chunk.segments.get(), chunk.count, out) - out);
        }) {}
};

ClassicWriter::ClassicWriter(const Character& character, SegmentStore& store, unsigned helpers)
    : character_(character), store_(store) {
  const DrawingExtent extent = store.extent();
  if (!extent.empty() && extent.span_y() == 0) return;
  pass_ = std::make_unique<Pass>(extent, character.height_mm, character.depth_mm(),
                                 pass_helpers(store.segment_count(), Chunk::kSegments, helpers));
}

ClassicWriter::~ClassicWriter() = default;

WriteOutcome ClassicWriter::write(const FileIdentity& drawing, InterruptGuard* guard) {
  if (!pass_) return WriteOutcome::kNoHeight;
  return write_from_spool(character_, millimetres_text(pass_->scale.width_mm), drawing, guard, store_,
                          store_.segment_count(),
                          [&](OutputFile& out) { return write_draws(store_, pass_->pool, out); });
}

}  // namespace vardek
