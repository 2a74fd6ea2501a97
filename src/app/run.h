// The run driver: turns the command line into RunSettings, opens the
// drawing, creates the spool file, runs the reading pass and hands over to
// the writing pass. It decides the exit status: 0 after a conversion, 1
// after any error, each reported by one German message line.

#ifndef VARDEK_APP_RUN_H_
#define VARDEK_APP_RUN_H_

#include <cstdint>

#include "app/console.h"

namespace vardek {

// Reads the height as "%d" does: leading white space, an optional sign,
// decimal digits; whatever follows is ignored. True when there is an
// integer and it lies in -32768..32767.
bool parse_height(const char* text, std::int32_t& height);

// Runs the command line (see options.h): prints the help or the version,
// or converts the drawing into the METAFONT file at the height given in
// millimetres. The spool file is made in the current directory and is gone
// again when this returns. Running out of memory ends the run with
// "- Nicht genug Arbeitsspeicher" and whatever it had begun undone.
// Returns the exit status.
int run_conversion(int argc, const char* const* argv, Console& console);

}  // namespace vardek

#endif  // VARDEK_APP_RUN_H_
