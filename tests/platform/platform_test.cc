/*
 * Tests the platform layer: byte sources (DOS text over memory, files), opening files for reading,
 * telling whether a name leads to an open file, making uniquely named private files, buffered
 * output that replaces an existing file only once complete, and a console whose flushing depends
 * on interactivity. The helper drain reads any ByteSource to its end in small chunks and checks
 * that the end is reported as 0, not an error, and stays reported on a later read.
 */
#include "platform/platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

// Reads until read returns zero or less, so a -1 leaves the loop too and then fails the first
// check.
std::string drain(ByteSource& source, std::size_t capacity) {
  std::string out;
  std::string buffer(capacity, '\0');
  std::ptrdiff_t got;
  while ((got = source.read(buffer.data(), buffer.size())) > 0) out.append(buffer.data(), got);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(source.read(buffer.data(), buffer.size()), 0) << "the end must stay the end";
  return out;
}

TEST(DosTextSource, DropsCarriageReturnsAndStopsAtCtrlZ) {
  const struct {
    std::string raw, text;
  } cases[] = {
      {"PA1,\r\n2;\r\n", "PA1,\n2;\n"},
      {"\r\r\r\rPU;", "PU;"},
      {"PU;\x1APD1,1;", "PU;"},
      {"\x1A", ""},
      {"PU;\r\n\x1A\r\nPD;\x1A", "PU;\n"},
      {"no dos bytes", "no dos bytes"},
  };
  for (const auto& c : cases) {
    // Each raw case is read with three piece values given to MemorySource, SIZE_MAX, 1 and 2, and
    // drained three bytes at a time. The text must come out the same however the bytes reach
    // DosTextSource.
    for (std::size_t piece : {SIZE_MAX, std::size_t{1}, std::size_t{2}}) {
      MemorySource raw(c.raw, piece);
      DosTextSource text(raw);
      EXPECT_EQ(drain(text, 3), c.text) << c.raw << " piece " << piece;
    }
  }
}

TEST(FileSource, ReadsAFileAndReportsErrors) {
  ScratchDir dir;
  test::write_file(dir / "a", "hello");
  int fd = open_for_reading(dir / "a");
  ASSERT_GE(fd, 0);
  FileSource source(fd);
  EXPECT_EQ(drain(source, 2), "hello");
  close_file(fd);

  // A descriptor opened write-only makes read fail; the second -1 shows the failure is reported
  // again rather than turning into an end.
  int write_only = ::open((dir / "a").c_str(), O_WRONLY);
  FileSource bad(write_only);
  char c;
  EXPECT_EQ(bad.read(&c, 1), -1);
  EXPECT_EQ(bad.read(&c, 1), -1);
  ::close(write_only);
}

TEST(OpenForReading, RefusesMissingFilesAndDirectories) {
  ScratchDir dir;
  EXPECT_EQ(open_for_reading(dir / "missing"), -1);
  // The directory exists, yet opening it for reading is refused like a missing file.
  EXPECT_EQ(open_for_reading(dir.path()), -1);
}

TEST(NamesSameFile, SeesThroughSpellingsAndLinks) {
  ScratchDir dir;
  test::write_file(dir / "in.plt", "PU;");
  test::write_file(dir / "other.plt", "PU;");
  ASSERT_EQ(::symlink((dir / "in.plt").c_str(), (dir / "link.mf").c_str()), 0);
  int fd = open_for_reading(dir / "in.plt");
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(names_same_file(fd, dir / "in.plt"));
  // A "/./" in the path and a symlink both lead to the same file; a missing name gives false
  // rather than an error.
  EXPECT_TRUE(names_same_file(fd, dir.path() + "/./in.plt"));
  EXPECT_TRUE(names_same_file(fd, dir / "link.mf"));
  EXPECT_FALSE(names_same_file(fd, dir / "other.plt"));
  EXPECT_FALSE(names_same_file(fd, dir / "missing.mf"));
  close_file(fd);
}

TEST(CreateUniqueFile, MakesPrivateFilesUnderNewNames) {
  ScratchDir dir;
  char old_cwd[4096];
  ASSERT_NE(::getcwd(old_cwd, sizeof old_cwd), nullptr);
  // The template is a bare relative name, so the files are made in the scratch directory; the old
  // directory is restored at the end.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    std::string name;
    int fd = create_unique_file("VARDEK-XXXXXX.TMP", name);
    ASSERT_GE(fd, 0);
    // Only the six X's change: "VARDEK-" fills 7 characters, the X's 6 more, so ".TMP" starts at
    // index 13.
    EXPECT_EQ(name.size(), std::string("VARDEK-XXXXXX.TMP").size());
    EXPECT_EQ(name.substr(0, 7), "VARDEK-");
    EXPECT_EQ(name.substr(13), ".TMP");
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // insert reports false for a name already seen, so all 20 names must differ.
    EXPECT_TRUE(names.insert(name).second);
    close_file(fd);
  }
  ASSERT_EQ(::chdir(old_cwd), 0);
}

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
  // Writes to /dev/full fail with no space; as "draw;\n" is buffered, the failure shows only at
  // close.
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
      // The new file lies beside the old one under a dot name, which sorts before "out".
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
  // The name is capped at 255 characters: a dot, the first 247 of the output's name, a dot at
  // index 248, and 6 more characters, 1 + 247 + 1 + 6 = 255.
  EXPECT_EQ(names[0].size(), 255u);
  EXPECT_EQ(names[0].front(), '.');
  EXPECT_EQ(names[0].substr(1, 247), long_name.substr(0, 247));
  EXPECT_EQ(names[0][248], '.');
  out.write("new");
  EXPECT_TRUE(out.close());
  EXPECT_EQ(test::read_file(dir / long_name), "new");
  EXPECT_EQ(dir.list(), std::vector<std::string>{long_name});
}

TEST(Console, ShowsEachDotAtOnceOnlyWhenInteractive) {
  // A stream buffer that counts how often it is flushed.
  struct CountingBuf : std::stringbuf {
    int syncs = 0;
    int sync() override {
      ++syncs;
      return std::stringbuf::sync();
    }
  };
  for (bool interactive : {true, false}) {
    CountingBuf buf;
    std::ostream out(&buf);
    Console console(out, interactive);
    console.print("- Lese\n");
    console.dots(1);
    console.dots(1);
    EXPECT_EQ(buf.str(), "- Lese\n..");
    // Interactive, the line and each dot are flushed at once, three syncs; otherwise none.
    EXPECT_EQ(buf.syncs, interactive ? 3 : 0);
  }
}

}  // namespace
}  // namespace vardek
