// Fuzz target: arbitrary bytes through the DOS text reader, the HPGL
// interpreter and the segment store, checking what must always hold:
// - the spool holds exactly one record per segment stored, in order, and
//   reads back to the same coordinates;
// - the extent contains every stored end point and is the least box that
//   does;
// - no handler reads outside its statement (each statement is also run
//   from a heap block of exactly its size, where AddressSanitizer sees any
//   stray read);
// - the interpreter draws exactly what a plain statement-by-statement
//   model of the pen draws, and so does it with helper threads reading
//   the statements, and when statements are carried out in pieces as
//   they arrive (long statements, here made long after a few bytes);
// - the writing pass's bulk read gives back exactly as many records as
//   were stored.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "reference_pen.h"
#include "classic/interpreter.h"
#include "platform/byte_source.h"
#include "store/segment_store.h"

namespace {

using namespace vardek;
using fuzz::check;

// Passes every segment on to the store and keeps its own copy.
struct Witness : SegmentSink {
  SegmentStore& store;
  std::vector<Segment> segments;
  explicit Witness(SegmentStore& s) : store(s) {}
  void store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) override {
    segments.push_back({x1, y1, x2, y2});
    store.store_segment(x1, y1, x2, y2);
  }
};

struct Recorder : SegmentSink {
  std::vector<Segment> segments;
  void store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) override {
    segments.push_back({x1, y1, x2, y2});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::NoDots dots;
  Progress progress(dots);
  int fd = ::memfd_create("spool", MFD_CLOEXEC);
  check(fd >= 0, "memfd");
  SegmentStore store(fd, progress);
  Witness witness(store);
  HpglInterpreter interpreter(witness);
  MemorySource raw(input, 1 + size % 97);  // vary the block boundaries
  DosTextSource text(raw);
  check(interpreter.read_statements(text), "read_statements");
  check(store.flush(), "spool write");

  // Records: one per segment, the same coordinates back.
  check(store.segment_count() == witness.segments.size(), "segment count");
  check(::lseek(fd, 0, SEEK_END) == static_cast<off_t>(kSegmentRecordSize * witness.segments.size()),
        "spool size");
  check(store.start_reading(), "rewind");
  Segment s;
  std::size_t i = 0;
  while (store.load_segment(s)) {
    check(i < witness.segments.size() && s == witness.segments[i], "record read back");
    ++i;
  }
  check(i == witness.segments.size() && !store.read_failed(), "record count read back");
  {
    check(store.start_reading(), "rewind for the bulk read");
    std::vector<Segment> bulk(witness.segments.size() + 1);
    check(store.load_segments(bulk.data(), bulk.size()) == witness.segments.size(), "bulk read-back count");
  }

  // The extent is the bounding box of the end points.
  DrawingExtent box;
  for (const Segment& seg : witness.segments) {
    box.include(seg.x1, seg.y1);
    box.include(seg.x2, seg.y2);
  }
  const DrawingExtent& e = store.extent();
  check(e.empty() == witness.segments.empty(), "extent empty");
  if (!e.empty()) {
    check(e.min_x == box.min_x && e.max_x == box.max_x && e.min_y == box.min_y && e.max_y == box.max_y,
          "extent is the bounding box");
  }
  ::close(fd);

  // With helpers, and the statements arriving in pieces (several blocks),
  // the same segments and the same pen; also when every statement longer
  // than a few bytes is carried out in pieces.
  for (const std::size_t long_statement : {kLongStatement, std::size_t{1} + size % 61}) {
    Recorder recorder;
    HpglInterpreter helped(recorder, 2, long_statement);
    MemorySource helped_raw(input, 256 + size % 4093);
    DosTextSource helped_text(helped_raw);
    check(helped.read_statements(helped_text), "read_statements with helpers");
    check(recorder.segments == witness.segments, "helpers draw the same");
    check(helped.pen().down == interpreter.pen().down && helped.pen().position == interpreter.pen().position,
          "helpers leave the same pen");
  }

  // The same drawing, statement by statement from exact-size heap blocks,
  // must draw the same, and the same as the plain model (when the text has
  // no DOS bytes to translate).
  if (input.find('\r') == std::string_view::npos && input.find('\x1a') == std::string_view::npos) {
    Recorder recorder;
    fuzz::ReferencePen model;
    HpglInterpreter exact(recorder);
    std::size_t start = 0;
    while (start < input.size()) {
      std::size_t semi = input.find(';', start);
      std::size_t stop = semi == std::string_view::npos ? input.size() : semi;
      std::size_t n = stop - start;
      auto block = std::make_unique<char[]>(n == 0 ? 1 : n);
      std::memcpy(block.get(), input.data() + start, n);
      const std::string_view statement = clean_statement(block.get(), n);
      exact.dispatch_statement(statement);
      model.statement(statement);
      if (semi == std::string_view::npos) break;
      start = semi + 1;
    }
    check(recorder.segments == witness.segments, "statement by statement");
    check(model.segments == witness.segments, "the plain model draws the same");
    check(model.pen.down == interpreter.pen().down && model.pen.position == interpreter.pen().position,
          "the plain model leaves the same pen");
  }
  return 0;
}
