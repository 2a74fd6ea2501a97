// The text a writer puts in an output file, for tests of the METAFONT
// writer's pieces (fill_text, shade_text).

#ifndef VARDEK_TESTS_SUPPORT_WRITTEN_TEXT_H_
#define VARDEK_TESTS_SUPPORT_WRITTEN_TEXT_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/output_file.h"
#include "support/test_support.h"

namespace vardek::test {

// What `write(out)` writes into a fresh output file.
template <typename Write>
std::string written_text(Write write) {
  ScratchDir dir;
  OutputFile out;
  EXPECT_TRUE(out.create(dir / "out.mf"));
  write(out);
  EXPECT_TRUE(out.close());
  return read_file(dir / "out.mf");
}

}  // namespace vardek::test

#endif  // VARDEK_TESTS_SUPPORT_WRITTEN_TEXT_H_
