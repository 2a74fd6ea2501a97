// TeX's programs run by the tests of the built program (pdflatex, make
// calling it, lualatex, xelatex) in a scratch directory, with every file
// TeX makes kept there, and what their logs must not show.

#ifndef VARDEK_TESTS_TEX_RUN_H_
#define VARDEK_TESTS_TEX_RUN_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace vardek::test {

// Runs a command of TeX's in `dir`, which then makes fonts with mktextfm
// and mktexpk: they go into `dir` (TeX's trees of variable files pointed
// there too), and `home` is the home directory, so that nothing is written
// into the user's home or the system's trees.
inline RunResult run_tex(const ScratchDir& dir, const ScratchDir& home, const std::vector<std::string>& command) {
  std::vector<std::string> args = {"env",
                                   "-u",
                                   "MKTEXTFM",
                                   "-u",
                                   "MKTEXPK",
                                   "-u",
                                   "TEXMFHOME",
                                   "HOME=" + home.path(),
                                   "TEXMFVAR=" + dir / "texmf-var",
                                   "TEXMFCONFIG=" + dir / "texmf-config",
                                   "VARTEXFONTS=" + dir / "texfonts"};
  args.insert(args.end(), command.begin(), command.end());
  return run_program("/usr/bin/env", args, {.cwd = dir.path()});
}

// TeX's log shows no error and no character missing from a font.
inline void expect_clean_log(const std::string& path) {
  const std::string log = read_file(path);
  EXPECT_EQ(log.find("\n!"), std::string::npos) << log;
  EXPECT_EQ(log.find("Missing character"), std::string::npos) << log;
}

}  // namespace vardek::test

#endif  // VARDEK_TESTS_TEX_RUN_H_
