// What the tests of the built program share: running it, and one run of a
// command line in a scratch directory checked against a case of a table
// (the console, the exit status, and the files it leaves). Included only
// by tests/program/*, which are compiled with VARDEK_BINARY (the path of
// the program under test).

#ifndef VARDEK_TESTS_PROGRAM_TEST_H_
#define VARDEK_TESTS_PROGRAM_TEST_H_

#ifndef VARDEK_BINARY
#error "program_test.h is for the tests of the built program (vardek_program_test in tests/CMakeLists.txt)"
#endif

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace vardek::test {

// Runs the program under test with `args`.
inline RunResult vardek(const std::vector<std::string>& args, const RunOptions& options) {
  return run_with_args(VARDEK_BINARY, args, options);
}

// Something made in the scratch directory before the run, in the order
// given.
struct Entry {
  enum Kind { kFile, kDirectory, kLink, kFifo };
  Kind kind;
  std::string name;       // relative to the scratch directory
  std::string text = "";  // a file's contents; where a link leads
};

inline Entry given_file(std::string name, std::string contents) {
  return {Entry::kFile, std::move(name), std::move(contents)};
}
inline Entry given_directory(std::string name) { return {Entry::kDirectory, std::move(name)}; }
inline Entry given_link(std::string name, std::string target) {
  return {Entry::kLink, std::move(name), std::move(target)};
}
inline Entry given_fifo(std::string name) { return {Entry::kFifo, std::move(name)}; }

// A file a run must leave: with these contents, or (nullopt) only there. A
// relative path is in the scratch directory.
struct Left {
  std::string path;
  std::optional<std::string> contents = std::nullopt;
};

// One run of the program in a scratch directory, and what it must do. The
// directory afterwards holds what was given (every file of it unchanged,
// unless `written` says otherwise) and what `written` names, nothing else;
// nothing ever goes to the error stream.
struct CommandLineCase {
  std::string name;               // what is tried; also the test's name
  std::vector<Entry> given;       // made in the scratch directory first
  std::vector<std::string> args;  // behind argv[0]; kScratch stands for the directory's path
  int status = 0;
  std::string console;            // all of standard output
  std::vector<Left> written = {};
  // When given, `console` is only how the output starts, and the output
  // must name each of these (a text whose wording may change).
  std::vector<std::string> console_names = {};
  std::string cwd = "";     // a directory of `given` to run in, in place of the scratch directory
  bool remove_cwd = false;  // that directory is removed before the program starts
};

inline const std::string kScratch = "<scratch>";

inline void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

// The case's name as a test name: its words run together, each capitalised.
inline std::string test_name(const std::string& words) {
  std::string name;
  bool word_start = true;
  for (const char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      word_start = true;
      continue;
    }
    name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    word_start = false;
  }
  return name;
}

// Makes what the case gives in `dir`.
inline void make_given(const ScratchDir& dir, const std::vector<Entry>& given) {
  for (const Entry& e : given) {
    switch (e.kind) {
      case Entry::kFile:
        write_file(dir / e.name, e.text);
        break;
      case Entry::kDirectory:
        ASSERT_EQ(::mkdir((dir / e.name).c_str(), 0755), 0) << e.name;
        break;
      case Entry::kLink:
        ASSERT_EQ(::symlink(e.text.c_str(), (dir / e.name).c_str()), 0) << e.name;
        break;
      case Entry::kFifo:
        ASSERT_EQ(::mkfifo((dir / e.name).c_str(), 0600), 0) << e.name;
        break;
    }
  }
}

// Runs the case in a new scratch directory and checks everything it says.
inline void expect_run(const CommandLineCase& c) {
  SCOPED_TRACE(c.name);
  ScratchDir dir;
  make_given(dir, c.given);
  if (testing::Test::HasFatalFailure()) return;
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    for (std::size_t at; (at = arg.find(kScratch)) != std::string::npos;) arg.replace(at, kScratch.size(), dir.path());
  }
  const RunResult r =
      vardek(args, {.cwd = c.cwd.empty() ? dir.path() : dir / c.cwd, .remove_cwd = c.remove_cwd});

  EXPECT_EQ(r.status, c.status);
  if (c.console_names.empty()) {
    EXPECT_EQ(r.output, c.console);
  } else {
    EXPECT_TRUE(r.output.starts_with(c.console)) << r.output;
    for (const std::string& named : c.console_names) {
      EXPECT_NE(r.output.find(named), std::string::npos) << named << " is not named in\n" << r.output;
    }
  }
  EXPECT_EQ(r.errors, "");

  std::set<std::string> left;
  auto top = [](const std::string& path) { return path.substr(0, path.find('/')); };
  for (const Left& w : c.written) {
    const std::string path = w.path.starts_with("/") ? w.path : dir / w.path;
    if (!w.path.starts_with("/")) left.insert(top(w.path));
    if (!file_exists(path)) {
      ADD_FAILURE() << w.path << " is missing";
    } else if (w.contents) {
      EXPECT_EQ(read_file(path), *w.contents) << w.path;
    }
  }
  for (const Entry& e : c.given) {
    if (c.remove_cwd && e.name == c.cwd) continue;
    left.insert(top(e.name));
    const bool rewritten =
        std::any_of(c.written.begin(), c.written.end(), [&](const Left& w) { return w.path == e.name; });
    if (e.kind != Entry::kFile || rewritten) continue;
    if (!file_exists(dir / e.name)) {
      ADD_FAILURE() << e.name << " is gone";
    } else {
      EXPECT_EQ(read_file(dir / e.name), e.text) << e.name << " must stay as it was";
    }
  }
  EXPECT_EQ(dir.list(), std::vector<std::string>(left.begin(), left.end())) << "nothing else may be left behind";
}

}  // namespace vardek::test

#endif  // VARDEK_TESTS_PROGRAM_TEST_H_
