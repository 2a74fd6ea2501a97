// The output file: its buffer, its failures, and a replaced file that
// changes only once the new one is complete.

#include "platform/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

TEST(OutputFile, WritesThroughItsBufferAndReportsFailures) {
  ScratchDir dir;
  OutputFile out;
  ASSERT_TRUE(out.create(dir / "out"));
  std::string big(1000000, 'x');
  out.write("a");
  out.write(big);
  out.write_block("bc", 2);
  EXPECT_TRUE(out.close());
  EXPECT_EQ(test::read_file(dir / "out"), "a" + big + "bc");

  OutputFile full;
  ASSERT_TRUE(full.create("/dev/full"));
  full.write("draw;\n");
  EXPECT_FALSE(full.close());

  OutputFile nowhere;
  EXPECT_FALSE(nowhere.create(dir / "missing/out"));
}

TEST(OutputFile, ReplacesAFileOnlyOnceItIsComplete) {
  ScratchDir dir;
  test::write_file(dir / "out", "old");
  // Given up by discard(), or by going away unclosed (as when an exception
  // passes).
  for (bool by_discard : {true, false}) {
    SCOPED_TRACE(by_discard ? "discard()" : "gone unclosed");
    {
      OutputFile out;
      ASSERT_TRUE(out.create(dir / "out"));
      EXPECT_TRUE(out.replaces());
      out.write("new");
      ASSERT_TRUE(out.flush());
      EXPECT_EQ(test::read_file(dir / "out"), "old") << "the old file stays until the new one is complete";
      ASSERT_EQ(dir.list().size(), 2u);
      EXPECT_EQ(dir.list()[0].substr(0, 5), ".out.");
      if (by_discard) out.discard();
    }
    EXPECT_EQ(test::read_file(dir / "out"), "old");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"out"});
  }
  OutputFile out;
  ASSERT_TRUE(out.create(dir / "out"));
  out.write("new");
  EXPECT_TRUE(out.close());
  EXPECT_EQ(test::read_file(dir / "out"), "new");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"out"});
}

TEST(OutputFile, NamesItsNewFileAfterTheOutputWithinTheLimit) {
  ScratchDir dir;
  const std::string long_name(255, 'n');
  test::write_file(dir / long_name, "old");
  OutputFile out;
  ASSERT_TRUE(out.create(dir / long_name));
  const std::vector<std::string> names = dir.list();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].size(), 255u);
  EXPECT_EQ(names[0].front(), '.');
  EXPECT_EQ(names[0].substr(1, 247), long_name.substr(0, 247));
  EXPECT_EQ(names[0][248], '.');
  out.write("new");
  EXPECT_TRUE(out.close());
  EXPECT_EQ(test::read_file(dir / long_name), "new");
  EXPECT_EQ(dir.list(), std::vector<std::string>{long_name});
}

// What the notice of a signal says once the output is settled: a file
// complete in its place is no longer "as it was", and one written in place
// (here standard input's file) that a failure gave up is gone. The signal comes after close() or discard(), as
// it may while the run says what happened and tidies up.
TEST(OutputFile, TellsTheGuardWhatBecameOfTheOutput) {
  const InterruptNotice notice{"signal ", " kept\n", " discarded\n", " written\n"};
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "written in place, given up" : "replaced, complete");
    ScratchDir dir;
    test::write_file(dir / "out", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int console = ::open((dir / "console").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(console, 1);
      InterruptGuard guard(notice);
      OutputFile out;
      if (in_place) ::dup2(::open((dir / "out").c_str(), O_RDONLY), 0);
      if (!out.open(dir / "out", &guard) || out.replaces() == in_place || !out.start()) ::_exit(10);
      out.write("new");
      if (in_place) {
        out.discard();
      } else if (!out.close()) {
        ::_exit(11);
      }
      ::raise(SIGTERM);
      ::_exit(12);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(test::read_file(dir / "console"),
              in_place ? "signal SIGTERM discarded\n" : "signal SIGTERM written\n");
    if (in_place) {
      EXPECT_EQ(dir.list(), std::vector<std::string>{"console"});
    } else {
      EXPECT_EQ(test::read_file(dir / "out"), "new");
    }
  }
}

}  // namespace
}  // namespace vardek
