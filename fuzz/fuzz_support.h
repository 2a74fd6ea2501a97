// What the fuzz targets share: a broken invariant stops the run loudly,
// a file written in memory is read back whole, and progress goes nowhere. (Their reader of the
// METAFONT text is metafont_text.h.)

#ifndef VARDEK_FUZZ_FUZZ_SUPPORT_H_
#define VARDEK_FUZZ_FUZZ_SUPPORT_H_

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/progress_sink.h"

namespace vardek::fuzz {

// The stores' progress dots, which no one reads here.
class NoDots final : public ProgressSink {
 public:
  void dots_due(std::uint64_t) override {}
};

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Everything in the file behind `fd`, from its start.
inline std::string read_all(int fd) {
  std::string out;
  char buffer[65536];
  ::lseek(fd, 0, SEEK_SET);
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
  return out;
}

}  // namespace vardek::fuzz

#endif  // VARDEK_FUZZ_FUZZ_SUPPORT_H_
