// Prints what vardek expects of METAFONT's work on the compact output of a
// drawing read the standard way (metafont/metafont_cost.h): the words of
// main memory at the peak, the seconds, and what they are made of. It
// writes the METAFONT file as `vardek --standard` does, so that the file
// METAFONT is timed on is the one estimated (bench/mf-cost.sh).
//
// usage: metafont_estimate DRAWING METAFONT_FILE HEIGHT_MM [PEN_MM]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "geometry/hershey_font.h"
#include "metafont/compact_writer.h"
#include "platform/byte_source.h"
#include "platform/files.h"
#include "platform/ordered_pool.h"
#include "standard/parallel_scan.h"
#include "standard/plotter.h"
#include "store/path_store.h"
#include "store/progress.h"
#include "store/spool_file.h"

namespace {

class NoDots : public vardek::ProgressSink {
 public:
  void dots_due(std::uint64_t) override {}
};

}  // namespace

int main(int argc, char** argv) {
  using namespace vardek;
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: metafont_estimate DRAWING METAFONT_FILE HEIGHT_MM [PEN_MM]\n");
    return 2;
  }
  const int fd = open_for_reading(argv[1]);
  SpoolFile spool;
  if (fd < 0 || !spool.create()) {
    std::fprintf(stderr, "cannot open %s or the spool\n", argv[1]);
    return 1;
  }
  Character character;
  character.drawing_name = argv[1];
  character.metafont_name = argv[2];
  character.height_mm = std::strtof(argv[3], nullptr);
  if (argc == 5) character.pen = {argv[4], std::strtod(argv[4], nullptr)};
  character.font = true;
  const unsigned helpers = std::min(usable_processors() - 1, 3u);
  NoDots dots;
  Progress progress(dots);
  PathStore store(spool.fd(), progress, PathUnits::kExact);
  Hpgl2Plotter plotter(store, HersheyFont::path_of("rowmans"));
  FileSource raw(fd);
  const bool read = scan_drawing(raw, plotter, helpers);
  plotter.finish();
  close_file(fd);
  if (!read || !store.flush() || plotter.ink_exhausted()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  CompactWriter writer(character, store, helpers);
  if (writer.lacks_height()) {
    std::fprintf(stderr, "the drawing has no height\n");
    return 1;
  }
  const CompactResult result = writer.write(FileIdentity{});
  if (result.outcome != WriteOutcome::kWritten) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  const MetafontCost::Counts& c = result.metafont_counts;
  std::printf(
      "words=%.0f seconds=%.3f statements=%.0f added=%.0f culled=%.0f uncached=%.0f sort=%.0f travel=%.0f "
      "culls=%.0f\n",
      result.metafont_words, result.metafont_seconds, c.statements, c.edges_added, c.edges_culled, c.edges_uncached,
      c.sort_steps, c.rows_travelled, c.culls);
  return 0;
}
