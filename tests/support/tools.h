// The outside tools the tests of the built program work with (METAFONT,
// TeX, pdflatex, dvipng, pdftoppm): whether one is installed, a test that
// needs them skipped without them, except in CI, where a missing tool is a
// failure, so that a CI run can never pass without having run them; and
// reading the numbers they print.

#ifndef VARDEK_TESTS_TOOLS_H_
#define VARDEK_TESTS_TOOLS_H_

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace vardek::test {

inline bool have_tool(const std::string& name) {
  return run_program("/bin/sh", {"sh", "-c", "command -v " + name}, {}).status == 0;
}

// Skips the test when a tool is missing, except in CI, where it fails.
#define REQUIRE_TOOLS(...)                                                        \
  for (const char* tool : {__VA_ARGS__}) {                                        \
    if (!have_tool(tool)) {                                                       \
      if (std::getenv("CI") != nullptr) FAIL() << tool << " is missing in CI";    \
      GTEST_SKIP() << tool << " is not installed";                                \
    }                                                                             \
  }

// TeX's points in a millimetre.
inline constexpr double kPointsPerMm = 72.27 / 25.4;

// The number that follows `key` in `text` (as tftopl prints them), or
// `otherwise` when `key` is not there.
inline double number_after(const std::string& text, const std::string& key, double otherwise = NAN) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return otherwise;
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

}  // namespace vardek::test

#endif  // VARDEK_TESTS_TOOLS_H_
