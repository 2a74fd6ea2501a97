// Fuzz target: a whole conversion in memory. The first two bytes give the
// height in millimetres (any 16-bit value), the rest is the drawing. The
// METAFONT text must be complete and well formed: the head, one draw
// statement per segment, the tail; or the run must end with status 1 and a
// message when the drawing has no height.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "metafont_text.h"
#include "classic/interpreter.h"
#include "metafont/classic_writer.h"
#include "platform/platform.h"
#include "store/segment_store.h"

using namespace vardek;
using fuzz::check;
using fuzz::MetafontText;
using fuzz::read_all;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto height = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  const std::string_view drawing(reinterpret_cast<const char*>(data) + 2, size - 2);

  std::ostringstream console_text;
  Console console(console_text, false);
  Progress progress(console);
  int spool = ::memfd_create("spool", MFD_CLOEXEC);
  int metafont = ::memfd_create("metafont", MFD_CLOEXEC);
  check(spool >= 0 && metafont >= 0, "memfd");
  SegmentStore store(spool, progress);
  HpglInterpreter interpreter(store);
  MemorySource raw(drawing);
  DosTextSource text(raw);
  check(interpreter.read_statements(text), "read_statements");
  check(store.finish_writing(), "spool write");

  const Character settings{"in.plt", "/proc/self/fd/" + std::to_string(metafont), "\"Z\"", static_cast<float>(height)};
  const int status = write_metafont(settings, store, FileIdentity{}, console, 2);
  const std::string mf = read_all(metafont);
  ::close(spool);
  ::close(metafont);

  const DrawingExtent& e = store.extent();
  if (!e.empty() && e.span_y() == 0) {
    fuzz::check_no_height(status, console_text.str(), mf);
    return 0;
  }
  check(status == 0, "status");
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
