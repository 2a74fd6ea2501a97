#include "metafont/classic_writer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "metafont/file_frame.h"
#include "platform/io_buffer.h"
#include "platform/ordered_pool.h"

namespace vardek {

namespace {

// The longest draw statement: four numbers and the text around them.
constexpr std::size_t kMaxDrawChars = 4 * kMaxNumberChars + 32;

// The draw statements of a run of segments, formatted in one go.
struct DrawFormat {
  const CoordinateText& text;
  std::int32_t min_x;
  std::int32_t min_y;

  // Writes a draw statement for each of `count` segments at `out`, which
  // has room for count * kMaxDrawChars bytes; returns the end.
  char* format(const Segment* segments, std::size_t count, char* out) const {
    for (const Segment& s : std::span(segments, count)) {
      out = append_text(out, "draw (");
      out = text.append(out, s.x1 - min_x);
      out = append_text(out, "mm,");
      out = text.append(out, s.y1 - min_y);
      out = append_text(out, "mm)--(");
      out = text.append(out, s.x2 - min_x);
      out = append_text(out, "mm,");
      out = text.append(out, s.y2 - min_y);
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

int write_metafont(const Character& settings, SegmentStore& store, const FileIdentity& drawing,
                   MessageSink& console, unsigned helpers) {
  const DrawingExtent extent = store.extent();
  if (!extent.empty() && extent.span_y() == 0) {
    console.print("\n\n- Zeichnung hat keine Hoehe\n");
    return 1;
  }
  const CharacterScale cs = compute_scale(extent, settings.height_mm);
  // Everything the pass needs is in place before the file is touched, so
  // that running out of memory never costs the file that was there.
  CoordinateText text(cs.scale, std::max(extent.span_x(), extent.span_y()));
  const DrawFormat format{text, extent.min_x, extent.min_y};
  // A drawing of one chunk is not worth a thread; two chunks per helper
  // keep each one busy while this thread works.
  if (store.segment_count() <= Chunk::kSegments) helpers = 0;
  OrderedPool<Chunk> pool(helpers, 2, [&format](Chunk& chunk) {
    char* out = chunk.text.data();
    chunk.text_size = static_cast<std::size_t>(format.format(chunk.segments.get(), chunk.count, out) - out);
  });
  return write_metafont_file(settings, millimetres_text(cs.width_mm), drawing, store.spool_fd(), console, [&](OutputFile& out) {
    if (!store.start_reading()) return BodyResult::kSpoolUnreadable;
    const std::uint64_t loaded = write_draws(store, pool, out);
    // Every record stored must come back: a spool that lost records (or was
    // emptied under the run) must not pass for a smaller drawing.
    if (store.read_failed() || (!out.failed() && loaded != store.segment_count())) {
      return BodyResult::kSpoolUnreadable;
    }
    return BodyResult::kWritten;
  });
}

}  // namespace vardek
