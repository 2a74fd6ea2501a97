// The outside tools the tests of the built program work with (METAFONT,
// TeX, pdflatex, dvipng, pdftoppm): whether one is installed, and a test
// that needs them skipped without them, except in CI, where a missing tool
// is a failure, so that a CI run can never pass without having run them.

#ifndef VARDEK_TESTS_TOOLS_H_
#define VARDEK_TESTS_TOOLS_H_

#include <gtest/gtest.h>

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

}  // namespace vardek::test

#endif  // VARDEK_TESTS_TOOLS_H_
