// vardek: converts the pen moves of an HPGL drawing into a METAFONT
// character. main only wires the console to the run driver; tested, as the
// whole program, in tests/program/.

#include <csignal>
#include <iostream>

#include "app/console.h"
#include "app/run.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard descriptor would hand its
  // number to the drawing, the spool or the METAFONT file, and console
  // output would land there. If one cannot be filled, nothing is safe to do
  // (and nothing can be said).
  if (!vardek::ensure_standard_descriptors()) return 1;
  // A reader of the console that goes away must not kill the run halfway
  // and leave its files behind; the conversion finishes regardless. A file
  // size limit makes a write fail, which the run reports like a full disk.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // std::cout stays with C's stdio: unhooking it allocates buffers, and
  // an allocation that fails there (in a tight address space) would leave
  // std::cout broken before anything could be reported.
  vardek::Console console(std::cout, vardek::is_terminal(1));
  int status = vardek::run_conversion(argc, argv, console);
  console.flush();
  return status;
}
