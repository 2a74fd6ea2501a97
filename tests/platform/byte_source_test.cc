// The byte sources: files, memory in pieces, and the DOS text view.

#include "platform/byte_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/files.h"
#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

// Reads the source dry through a buffer of `capacity` bytes, so a small capacity makes the source
// answer many short reads. The loop ends on the first read that is not positive; that read must be
// 0 (the end, not an error), and a further read must still give 0.
std::string drain(ByteSource& source, std::size_t capacity) {
  std::string out;
  std::string buffer(capacity, '\0');
  std::ptrdiff_t got;
  while ((got = source.read(buffer.data(), buffer.size())) > 0) out.append(buffer.data(), got);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(source.read(buffer.data(), buffer.size()), 0) << "the end must stay the end";
  return out;
}

// Each case pairs raw input with the text the view should give: every '\r' is dropped, wherever it
// stands, and nothing from the first Ctrl-Z on is given, not even later lines.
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
    // Each case is read whole (SIZE_MAX), one byte a read and two a read, so a '\r' or Ctrl-Z may
    // land on the edge of a piece; drain's 3-byte buffer cuts the output once more.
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

  // Reading a descriptor opened write-only fails; the second read checks that the failure is
  // reported again rather than turning into an end.
  int write_only = ::open((dir / "a").c_str(), O_WRONLY);
  FileSource bad(write_only);
  char c;
  EXPECT_EQ(bad.read(&c, 1), -1);
  EXPECT_EQ(bad.read(&c, 1), -1);
  ::close(write_only);
}

// A file still open for writing, its offset at the end, is read back from
// any offset without moving that offset.
TEST(FileSourceAt, ReadsFromItsOffsetAndLeavesTheDescriptorsOwn) {
  ScratchDir dir;
  const int fd = ::open((dir / "a").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // The write leaves the descriptor's offset at 11, the end of the file.
  ASSERT_EQ(::write(fd, "hello world", 11), 11);
  // Offset 6 gives the last five bytes, and offset 11, the end, gives nothing.
  for (const auto& [offset, text] :
       {std::pair<std::uint64_t, std::string>{0, "hello world"}, {6, "world"}, {11, ""}}) {
    FileSourceAt source(fd, offset);
    EXPECT_EQ(drain(source, 4), text) << offset;
  }
  // Still 11 after every read, so reading through FileSourceAt never moved the shared offset.
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 11);
  ::close(fd);

  const int write_only = ::open((dir / "a").c_str(), O_WRONLY);
  FileSourceAt bad(write_only);
  char c;
  EXPECT_EQ(bad.read(&c, 1), -1);
  EXPECT_EQ(bad.read(&c, 1), -1);
  ::close(write_only);
}

}  // namespace
}  // namespace vardek
