// METAFONT's pictures for the tests: compiling a METAFONT file at 600 dpi
// and reading back the black pixels of its one character through gftype.
// The tests that use them need mf and gftype (REQUIRE_TOOLS, tools.h).

#ifndef VARDEK_TESTS_METAFONT_PIXELS_H_
#define VARDEK_TESTS_METAFONT_PIXELS_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "support/test_support.h"

namespace vardek::test {

// METAFONT's pixels at 600 dpi in a millimetre.
inline constexpr double kPixelsPerMm = 600 / 25.4;

// Runs METAFONT on NAME.mf in `dir` for the ljfour printer at 600 dpi, in
// batch mode (what it says goes to NAME.log).
inline RunResult run_mf(const std::string& dir, const std::string& name) {
  return run_program("/usr/bin/env", {"env", "mf", "\\mode=ljfour; batchmode; input " + name}, {.cwd = dir});
}

// The black pixels of the one character in a GF file, as gftype -i shows
// them: (x, y) of each pixel's lower left corner.
inline std::set<std::pair<int, int>> gf_pixels(const std::string& dir, const std::string& gf) {
  RunResult r = run_program("/usr/bin/env", {"env", "gftype", "-i", gf}, {.cwd = dir});
  std::set<std::pair<int, int>> pixels;
  const std::string& text = r.output;
  const std::string top = "<--This pixel's lower left corner is at (";
  std::size_t at = text.find(top);
  if (at == std::string::npos) return pixels;
  int x0 = 0, y0 = 0;
  std::sscanf(text.c_str() + at + top.size(), "%d,%d", &x0, &y0);
  at = text.find('\n', at) + 1;
  for (int row = 0; at < text.size() && text[at] != '.'; ++row) {
    const std::size_t end = text.find('\n', at);
    for (std::size_t c = at; c < end; ++c) {
      if (text[c] == '*') pixels.emplace(x0 + static_cast<int>(c - at), y0 - row);
    }
    at = end + 1;
  }
  return pixels;
}

// Compiles NAME.mf in `dir`; the log must show no error.
inline void compile(const std::string& dir, const std::string& name) {
  run_mf(dir, name);
  const std::string log = read_file(dir + "/" + name + ".log");
  EXPECT_EQ(log.find("\n!"), std::string::npos) << log;
}

}  // namespace vardek::test

#endif  // VARDEK_TESTS_METAFONT_PIXELS_H_
