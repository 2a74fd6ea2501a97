// What both fuzz targets share: a broken invariant stops the run loudly.

#ifndef VARDEK_FUZZ_FUZZ_SUPPORT_H_
#define VARDEK_FUZZ_FUZZ_SUPPORT_H_

#include <cstdio>
#include <cstdlib>

namespace vardek::fuzz {

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace vardek::fuzz

#endif  // VARDEK_FUZZ_FUZZ_SUPPORT_H_
