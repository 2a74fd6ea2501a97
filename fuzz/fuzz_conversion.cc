// Fuzz target: a whole conversion in memory. The first two bytes give the
// height in millimetres (any 16-bit value), the rest is the drawing. The
// METAFONT text must be complete and well formed: the head, one draw
// statement per segment, the tail; or, when the drawing has no height, the
// writer must say so and write nothing.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "metafont_text.h"
#include "classic/interpreter.h"
#include "metafont/classic_writer.h"
#include "platform/byte_source.h"
#include "store/segment_store.h"

using namespace vardek;
using fuzz::check;
using fuzz::MetafontText;
using fuzz::read_all;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto height = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  const std::string_view drawing(reinterpret_cast<const char*>(data) + 2, size - 2);

  fuzz::NoDots dots;
  Progress progress(dots);
  int spool = ::memfd_create("spool", MFD_CLOEXEC);
  int metafont = ::memfd_create("metafont", MFD_CLOEXEC);
  check(spool >= 0 && metafont >= 0, "memfd");
  SegmentStore store(spool, progress);
  HpglInterpreter interpreter(store);
  MemorySource raw(drawing);
  DosTextSource text(raw);
  check(interpreter.read_statements(text), "read_statements");
  check(store.flush(), "spool write");

  const Character settings{"in.plt", "/proc/self/fd/" + std::to_string(metafont), "\"Z\"", static_cast<float>(height), {}};
  ClassicWriter writer(settings, store, 2);
  const bool lacks_height = writer.lacks_height();
  const WriteOutcome outcome = writer.write(FileIdentity{});
  const std::string mf = read_all(metafont);
  ::close(spool);
  ::close(metafont);

  const DrawingExtent& e = store.extent();
  if (!e.empty() && e.span_y() == 0) {
    fuzz::check_no_height(lacks_height && outcome == WriteOutcome::kNoHeight, mf);
    return 0;
  }
  check(!lacks_height && outcome == WriteOutcome::kWritten, "outcome");
  MetafontText written(mf);
  fuzz::check_head(written, settings.metafont_name, "in.plt");
  std::uint64_t draws = 0;
  while (written.next_is("draw ")) {
    check(written.literal("draw ") && written.point() && written.literal("--") && written.point() &&
              written.literal(";\n"),
          "draw statement");
    ++draws;
  }
  check(draws == store.segment_count(), "one draw per segment");
  fuzz::check_tail(written);
  return 0;
}
