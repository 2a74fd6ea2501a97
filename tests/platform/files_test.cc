// Files as the run meets them: opening for reading, identity, the run's
// private files.

#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

// Both a path that does not exist and a directory give -1 rather than a descriptor.
TEST(OpenForReading, RefusesMissingFilesAndDirectories) {
  ScratchDir dir;
  EXPECT_EQ(open_for_reading(dir / "missing"), -1);
  EXPECT_EQ(open_for_reading(dir.path()), -1);
}

// An open descriptor and a path name the same file when the path reaches it through "./" or
// through a symlink. A different file with the same contents does not count, and a missing path
// gives false.
TEST(NamesSameFile, SeesThroughSpellingsAndLinks) {
  ScratchDir dir;
  test::write_file(dir / "in.plt", "PU;");
  test::write_file(dir / "other.plt", "PU;");
  ASSERT_EQ(::symlink((dir / "in.plt").c_str(), (dir / "link.mf").c_str()), 0);
  int fd = open_for_reading(dir / "in.plt");
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(names_same_file(fd, dir / "in.plt"));
  EXPECT_TRUE(names_same_file(fd, dir.path() + "/./in.plt"));
  EXPECT_TRUE(names_same_file(fd, dir / "link.mf"));
  EXPECT_FALSE(names_same_file(fd, dir / "other.plt"));
  EXPECT_FALSE(names_same_file(fd, dir / "missing.mf"));
  close_file(fd);
}

// Links are followed, so a link leading to nothing counts as absent even though the link itself is
// there.
TEST(PathExists, FollowsLinksAndSeesAnythingThere) {
  ScratchDir dir;
  test::write_file(dir / "file", "x");
  ASSERT_EQ(::symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "missing").c_str(), (dir / "dangling").c_str()), 0);
  EXPECT_TRUE(path_exists(dir / "file"));
  EXPECT_TRUE(path_exists(dir / "link"));
  EXPECT_TRUE(path_exists(dir.path()));
  EXPECT_FALSE(path_exists(dir / "missing"));
  EXPECT_FALSE(path_exists(dir / "dangling"));
}

// A regular file, or a link to one, is not irregular, and neither is a missing path. /dev/null,
// directly or through a link, and a directory are.
TEST(IsIrregularFile, TellsDevicesAndDirectoriesFromFiles) {
  ScratchDir dir;
  test::write_file(dir / "file", "x");
  ASSERT_EQ(::symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir / "null").c_str()), 0);
  EXPECT_FALSE(is_irregular_file(dir / "file"));
  EXPECT_FALSE(is_irregular_file(dir / "link"));
  EXPECT_FALSE(is_irregular_file(dir / "missing"));
  EXPECT_TRUE(is_irregular_file(dir / "null"));
  EXPECT_TRUE(is_irregular_file("/dev/null"));
  EXPECT_TRUE(is_irregular_file(dir.path()));
}

TEST(ReadAt, ReadsFromAnOffsetWithoutMovingTheFile) {
  ScratchDir dir;
  test::write_file(dir / "file", "0123456789");
  const int fd = open_for_reading(dir / "file");
  ASSERT_GE(fd, 0);
  char buffer[8] = {};
  // Four bytes from offset 3 of "0123456789" are "3456". From offset 7 only three bytes remain, so
  // asking for 8 gives 3.
  EXPECT_EQ(read_at(fd, buffer, 4, 3), 4);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  EXPECT_EQ(read_at(fd, buffer, 8, 7), 3) << "up to the end";
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(read_at(fd, buffer, 8, 10), 0) << "at the end";
  // A plain read still starts at byte 0, so read_at never moved the descriptor's own position.
  EXPECT_EQ(::read(fd, buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "01") << "the file's own position stays at its start";
  close_file(fd);
  EXPECT_EQ(read_at(-1, buffer, 1, 0), -1);
}

TEST(CreateUniqueFile, MakesPrivateFilesUnderNewNames) {
  ScratchDir dir;
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  // The template is a bare name, so the files are made in the working directory. The test moves
  // into the scratch directory and moves back at the end.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    std::string name;
    int fd = create_unique_file("VARDEK-XXXXXX.TMP", name);
    ASSERT_GE(fd, 0);
    // Only the six X's change: the name keeps the template's 17 bytes, its first 7 ("VARDEK-") and
    // everything from byte 13 on (".TMP"), since 7 + 6 = 13.
    EXPECT_EQ(name.size(), std::string("VARDEK-XXXXXX.TMP").size());
    EXPECT_EQ(name.substr(0, 7), "VARDEK-");
    EXPECT_EQ(name.substr(13), ".TMP");
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    // Only the owner may read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // insert reports false for a name already in the set, so all 20 names must differ.
    EXPECT_TRUE(names.insert(name).second);
    close_file(fd);
  }
  ASSERT_EQ(::chdir(old_cwd), 0);
}

TEST(OpenRegularFile, OpensOnlyRegularFilesAndNeverWaits) {
  ScratchDir dir;
  test::write_file(dir / "font.jhf", "x");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const int fd = open_regular_file(dir / "font.jhf");
  ASSERT_GE(fd, 0);
  close_file(fd);
  // A FIFO without a writer is refused at once rather than waited on.
  for (const std::string& path : {dir / "fifo", dir.path(), std::string("/dev/null"), dir / "missing"}) {
    EXPECT_EQ(open_regular_file(path), -1) << path;
  }
}

TEST(Identify, TellsFilesApartWhateverTheirNames) {
  ScratchDir dir;
  test::write_file(dir / "a", "1");
  test::write_file(dir / "b", "1");
  ASSERT_EQ(::link((dir / "a").c_str(), (dir / "hard").c_str()), 0);
  const int a = open_for_reading(dir / "a"), hard = open_for_reading(dir / "hard"), b = open_for_reading(dir / "b");
  FileIdentity ia, ihard, ib;
  ASSERT_TRUE(identify(a, ia) && identify(hard, ihard) && identify(b, ib));
  // Two names for one file, through a hard link, have equal identities. A second file with the
  // same contents does not, and identity_of on a stat of `b` agrees with identify on its
  // descriptor.
  EXPECT_EQ(ia, ihard);
  EXPECT_NE(ia, ib);
  struct stat st;
  ASSERT_EQ(::stat((dir / "b").c_str(), &st), 0);
  EXPECT_EQ(identity_of(st), ib);
  for (int fd : {a, hard, b}) close_file(fd);
  FileIdentity none;
  EXPECT_FALSE(identify(-1, none));
}

TEST(WriteFully, WritesRewindsAndReportsFailures) {
  ScratchDir dir;
  const int fd = ::open((dir / "f").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  const std::string big(300000, 'b');
  // The 300000-byte write, a rewind, then a one-byte write must leave the first byte replaced and
  // the rest intact.
  ASSERT_TRUE(write_fully(fd, big.data(), big.size()));
  ASSERT_TRUE(rewind_file(fd));
  ASSERT_TRUE(write_fully(fd, "a", 1));
  EXPECT_EQ(test::read_file(dir / "f"), "a" + big.substr(1));
  EXPECT_FALSE(is_terminal(fd));
  EXPECT_TRUE(close_file(fd));

  // Every write to /dev/full fails for lack of space, so write_fully must report false.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_FALSE(write_fully(full, "x", 1));
  close_file(full);
  EXPECT_FALSE(close_file(full)) << "a descriptor closed twice";
}

TEST(CreatePrivateFile, LeavesNoNameBehind) {
  ScratchDir dir;
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // Whether or not the file is made unnamed, it leaves no entry in the directory and is readable
  // and writable only by its owner.
  for (bool unnamed : {true, false}) {
    const int fd = create_private_file("VARDEK-XXXXXX.TMP", unnamed);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(dir.list().empty());
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    close_file(fd);
  }
  ASSERT_EQ(::chdir(old_cwd), 0);
}

}  // namespace
}  // namespace vardek
