// The writing pass of the compact output (compact_layout.h): the stored
// paths become draw statements that METAFONT compiles fast, even for big
// drawings, and filled areas groups of fill statements, in the ink the
// store's ink records say (pens, erasing, shades).

#ifndef VARDEK_METAFONT_COMPACT_WRITER_H_
#define VARDEK_METAFONT_COMPACT_WRITER_H_

#include <cstdint>
#include <memory>

#include "metafont/character.h"
#include "metafont/compact_layout.h"
#include "metafont/cull_policy.h"
#include "metafont/file_frame.h"
#include "metafont/metafont_cost.h"
#include "metafont/metafont_limits.h"
#include "platform/files.h"
#include "store/path_store.h"

namespace vardek {

// What a compact writing pass came to and, once the file is written, what
// METAFONT will make of it at 600 dpi.
struct CompactResult {
  WriteOutcome outcome = WriteOutcome::kNoHeight;
  double reach_mm = 0;                   // how far the character reaches from its origin, its widest pen included
  double metafont_words = 0;             // main memory METAFONT needs at the peak, estimated (metafont_cost.h)
  double metafont_seconds = 0;           // the time METAFONT takes, estimated
  MetafontCost::Counts metafont_counts;  // what the estimates are made of
  bool no_ink = false;                   // the drawing left nothing to draw, or only erasing ink

  // METAFONT will not compile the character as it stands: too big with its
  // pen, or beyond its memory.
  bool beyond_reach() const { return !(reach_mm < kMaxMetafontMm); }
  bool beyond_memory() const { return metafont_words > kMetafontMainMemory; }
  // METAFONT will take long over it.
  bool slow() const { return metafont_seconds > kSlowMetafontSeconds; }
};

// The pass in two steps, as ClassicWriter's (classic_writer.h): the
// constructor makes ready everything the pass needs before any file is
// touched, write() writes the file. A store in whole plotter units (the
// classic reading's) gives the classic output's numbers.
class CompactWriter {
 public:
  // Over a store whose reading pass has finished. Up to `helpers` threads
  // will format statements while the calling thread reads the spool and
  // writes the file; the file is the same for any number. Shades draw at
  // most `max_shade_lines` lines in all.
  CompactWriter(const Character& character, PathStore& store, unsigned helpers,
                std::uint64_t max_shade_lines = kMaxShadeLines);
  ~CompactWriter();
  CompactWriter(const CompactWriter&) = delete;
  CompactWriter& operator=(const CompactWriter&) = delete;

  // True when the drawing's ink all lies at one height, so that no scale
  // makes it as high as asked: write() writes nothing.
  bool lacks_height() const { return !pass_; }

  // Writes the METAFONT file as ClassicWriter::write does.
  CompactResult write(const FileIdentity& drawing, InterruptGuard* guard = nullptr);

 private:
  struct Pass;  // what the pass made ready

  const Character& character_;
  PathStore& store_;
  std::uint64_t max_shade_lines_;
  std::unique_ptr<Pass> pass_;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_COMPACT_WRITER_H_
