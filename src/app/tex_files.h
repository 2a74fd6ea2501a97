// From the METAFONT text to the files TeX sets the font by, without
// METAFONT (--tex): beside NAME.mf, NAME.tfm (METAFONT's metrics,
// tex/tfm.h), NAME.pfb (every character of the font as a Type 1 outline,
// type1/type1_font.h) and NAME.map (its map line).
//
// The METAFONT file is the master: the TeX files are made from the text
// the run has just written (still waiting in its new file, beside the old
// one), read back as METAFONT would read it (metafont/font_reader.h), so
// that with --append the characters the font held already are in them too.
// Every file joins the run's OutputSet: the set puts them all in place
// together with the METAFONT file, or none of them.

#ifndef VARDEK_APP_TEX_FILES_H_
#define VARDEK_APP_TEX_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/output_set.h"
#include "platform/signals.h"

namespace vardek {

// The names of a font's files: NAME is the METAFONT file's name without
// its ".mf" (the whole name when it has none), the font's name its last
// part, as TeX's \font takes it.
struct TexNames {
  std::string metafont;  // as the command line gave it
  std::string font;      // the TFM's and the Type 1 font's name
  std::string tfm, pfb, map;
  std::string sty;  // the LaTeX package, when the font's name can be a package's
};

// The names for the METAFONT file `metafont`; false when the font's name
// cannot name a Type 1 font (type1/type1_font.h: is_font_name).
bool tex_names(const std::string& metafont, TexNames& names);

// The first of the four outputs that is there and, links followed, no
// regular file (a device, a FIFO, a directory); empty when there is none.
// Such an output cannot be replaced together with the others.
std::string irregular_output(const TexNames& names);

enum class TexOutcome {
  kWritten,        // the TeX files wait in the set, complete
  kUnreadable,     // the new METAFONT file could not be read back
  kNotUnderstood,  // the reader does not know a statement of it (`line`)
  kTooWide,        // a character (`code`) reaches beyond a Type 1 font's range
  kTooManyPoints,  // a character's (`code`) outline has `points` points
  kCannotWrite,    // a file (`file`) could not be written
};

struct TexResult {
  TexOutcome outcome = TexOutcome::kWritten;
  std::uint64_t line = 0;
  int code = 0;
  std::uint64_t points = 0;
  std::string file;
  std::vector<std::uint8_t> coarse;  // characters drawn with coarse arcs
};

// Reads the new METAFONT file waiting in `set` (opened as
// names.metafont) and writes the TeX files into the set, under `guard`,
// with up to `helpers` helper threads. The caller commits the set.
TexResult write_tex_files(const TexNames& names, OutputSet& set, InterruptGuard& guard, unsigned helpers);

}  // namespace vardek

#endif  // VARDEK_APP_TEX_FILES_H_
