// The run's spool file: private, without a name in the directory, and gone
// with its object.

#include "store/spool_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace vardek {
namespace {

TEST(SpoolFile, LeavesNoNameInTheDirectory) {
  test::ScratchDir dir;
  // The spool is created in the current directory, so the test moves into a scratch directory and
  // looks at its listing.
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // Both ways of creating the spool are checked: true asks for a file without a name where it can
  // get one, false names it and unlinks it.
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "without a name where it can" : "named, then unlinked");
    int fd;
    {
      SpoolFile spool;
      ASSERT_TRUE(spool.create(unnamed));
      fd = spool.fd();
      ASSERT_GE(fd, 0);
      EXPECT_EQ(dir.list(), std::vector<std::string>{});
      struct stat st;
      ASSERT_EQ(::fstat(fd, &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
      // A link count of 0 shows that no directory entry is left, even while the file is still open
      // and usable.
      EXPECT_EQ(st.st_nlink, 0u);
      ASSERT_EQ(::write(fd, "spooled", 7), 7);
      char back[7];
      ASSERT_EQ(::pread(fd, back, sizeof back, 0), 7);
      EXPECT_EQ(std::string(back, 7), "spooled");
    }
    // Once the object goes out of scope, F_GETFD fails on the old descriptor.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the object closes its descriptor";
  }
  ASSERT_EQ(::chdir(old_cwd), 0);
  EXPECT_STREQ(SpoolFile::name(), "VARDEK-XXXXXX.TMP");
}

TEST(SpoolFile, FailsWhereNoFileCanBeCreated) {
  test::ScratchDir dir;
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  // A current directory that is gone takes no file, whoever asks.
  ASSERT_EQ(::mkdir((dir / "gone").c_str(), 0700), 0);
  ASSERT_EQ(::chdir((dir / "gone").c_str()), 0);
  ASSERT_EQ(::rmdir((dir / "gone").c_str()), 0);
  SpoolFile spool;
  const bool created = spool.create();
  // The old directory is restored before the checks, so a failing check cannot leave the process
  // in a removed directory.
  ASSERT_EQ(::chdir(old_cwd), 0);
  EXPECT_FALSE(created);
  EXPECT_EQ(spool.fd(), -1);
}

}  // namespace
}  // namespace vardek
