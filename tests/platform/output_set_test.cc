// Outputs replaced together: all once every one is complete, or none,
// whatever fails or arrives on the way.

#include "platform/output_set.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/output_file.h"
#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

// Writes `text` into a file of the set opened as `path`; false when it
// cannot be opened or completed.
bool write_member(InterruptGuard& guard, const std::string& path, const std::string& text) {
  OutputFile out;
  if (!out.open(path, &guard) || !out.start()) return false;
  out.write(text);
  return out.close();
}

TEST(OutputSet, ReplacesEveryOutputOnlyOnceAllAreComplete) {
  ScratchDir dir;
  test::write_file(dir / "a.mf", "old mf");
  test::write_file(dir / "a.tfm", "old tfm");
  InterruptGuard guard;
  OutputSet set(guard);
  ASSERT_TRUE(write_member(guard, dir / "a.mf", "new mf"));
  ASSERT_TRUE(write_member(guard, dir / "a.tfm", "new tfm"));
  ASSERT_TRUE(write_member(guard, dir / "a.map", "new map"));
  // Complete, but waiting: the outputs are as they were.
  EXPECT_EQ(test::read_file(dir / "a.mf"), "old mf");
  EXPECT_EQ(test::read_file(dir / "a.tfm"), "old tfm");
  EXPECT_FALSE(test::file_exists(dir / "a.map"));
  EXPECT_EQ(dir.list().size(), 5u);
  // A waiting file can be read back before it is in place.
  const int fd = set.descriptor(dir / "a.mf");
  ASSERT_GE(fd, 0);
  char buffer[16] = {};
  EXPECT_EQ(read_at(fd, buffer, sizeof buffer, 0), 6);
  EXPECT_EQ(std::string(buffer), "new mf");
  EXPECT_EQ(set.descriptor(dir / "b.mf"), -1);

  ASSERT_TRUE(set.commit());
  EXPECT_EQ(test::read_file(dir / "a.mf"), "new mf");
  EXPECT_EQ(test::read_file(dir / "a.tfm"), "new tfm");
  EXPECT_EQ(test::read_file(dir / "a.map"), "new map");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.map", "a.mf", "a.tfm"}));
}

// A set given up, whether a file failed or the set went away before it
// committed, leaves every output as it was and no new file.
TEST(OutputSet, GivenUpLeavesEveryOutputAsItWas) {
  for (const bool failed_write : {false, true}) {
    SCOPED_TRACE(failed_write ? "a write fails" : "no commit");
    ScratchDir dir;
    test::write_file(dir / "a.mf", "old mf");
    {
      InterruptGuard guard;
      OutputSet set(guard);
      ASSERT_TRUE(write_member(guard, dir / "a.mf", "new mf"));
      OutputFile out;
      ASSERT_TRUE(out.open(dir / "a.pfb", &guard));
      ASSERT_TRUE(out.start());
      out.write("half");
      if (failed_write) {
        out.discard();
        EXPECT_FALSE(set.commit()) << "a file of the set was given up";
      }
    }
    EXPECT_EQ(dir.list(), std::vector<std::string>{"a.mf"});
    EXPECT_EQ(test::read_file(dir / "a.mf"), "old mf");
  }
}

// A rename that fails part way (the third output became a directory after
// its file was complete) puts the old files back where the first two were
// replaced, and removes what was new.
TEST(OutputSet, ARenameThatFailsPutsTheOldFilesBack) {
  ScratchDir dir;
  test::write_file(dir / "a.mf", "old mf");
  InterruptGuard guard;
  OutputSet set(guard);
  ASSERT_TRUE(write_member(guard, dir / "a.mf", "new mf"));
  ASSERT_TRUE(write_member(guard, dir / "a.tfm", "new tfm"));
  ASSERT_TRUE(write_member(guard, dir / "a.map", "new map"));
  ASSERT_EQ(::mkdir((dir / "a.map").c_str(), 0755), 0);
  test::write_file(dir / "a.map/inside", "");
  EXPECT_FALSE(set.commit());
  EXPECT_EQ(test::read_file(dir / "a.mf"), "old mf");
  EXPECT_FALSE(test::file_exists(dir / "a.tfm"));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.map", "a.mf"}));
  EXPECT_EQ(test::list_dir(dir / "a.map"), std::vector<std::string>{"inside"});
}

// Only a file that can be replaced joins a set: a device would have to be
// written where it is.
TEST(OutputSet, RefusesAnOutputWrittenInPlace) {
  InterruptGuard guard;
  OutputSet set(guard);
  OutputFile out;
  EXPECT_FALSE(out.open("/dev/null", &guard));
  EXPECT_FALSE(set.commit()) << "nothing to put in place";
}

// A signal while the set is written removes every new file, the complete
// ones and the one being written, and says the outputs are as they were;
// once the set has committed, it says they are written.
TEST(OutputSet, ASignalRemovesEveryNewFileOrFindsThemAllInPlace) {
  const InterruptNotice notice{"signal ", " kept\n", " discarded\n", " written\n"};
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "after the commit" : "while writing");
    ScratchDir dir;
    test::write_file(dir / "a.mf", "old mf");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int console = ::open((dir / "console").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(console, 1);
      InterruptGuard guard(notice);
      OutputSet set(guard);
      if (!write_member(guard, dir / "a.mf", "new mf")) ::_exit(10);
      OutputFile out;
      if (!out.open(dir / "a.tfm", &guard) || !out.start()) ::_exit(11);
      out.write("new tfm");
      if (committed && (!out.close() || !set.commit())) ::_exit(12);
      if (!out.flush()) ::_exit(13);
      ::raise(SIGTERM);
      ::_exit(14);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(test::read_file(dir / "console"), committed ? "signal SIGTERM written\n" : "signal SIGTERM kept\n");
    if (committed) {
      EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.mf", "a.tfm", "console"}));
      EXPECT_EQ(test::read_file(dir / "a.tfm"), "new tfm");
    } else {
      EXPECT_EQ(dir.list(), (std::vector<std::string>{"a.mf", "console"}));
      EXPECT_EQ(test::read_file(dir / "a.mf"), "old mf");
    }
  }
}

}  // namespace
}  // namespace vardek
