// The spool under the stores: bytes appended through its buffer come back
// in whole records, a partial record at the end is left out, and failures
// of writing and reading are kept.

#include "store/spool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace vardek {
namespace {

// Appends `bytes` through the spool, in pieces of at most `piece` bytes.
void append(Spool& spool, const std::string& bytes, std::size_t piece) {
  for (std::size_t at = 0; at < bytes.size();) {
    if (spool.room() == 0) spool.flush();
    const std::size_t n = std::min({piece, spool.room(), bytes.size() - at});
    bytes.copy(spool.append_at(), n, at);
    spool.appended(n);
    at += n;
  }
}

// Reads records back `max` at a time; what the runs handed over, in order,
// and whether the end was met.
std::string read_back(Spool& spool, std::size_t record_size, std::size_t max, bool& ended) {
  std::string out;
  for (;;) {
    std::size_t expected_first = 0;
    const std::size_t got = spool.read_records(
        record_size, max, ended, [&](const char* records, std::size_t count, std::size_t first) {
          EXPECT_EQ(first, expected_first);
          expected_first += count;
          out.append(records, count * record_size);
        });
    EXPECT_EQ(got, expected_first);
    if (got < max) return out;
    EXPECT_FALSE(ended);
  }
}

struct SpoolFixture {
  test::ScratchDir dir;
  int fd = ::open((dir / "spool").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ~SpoolFixture() { ::close(fd); }
};

TEST(Spool, GivesBackWholeRecordsAcrossItsBuffer) {
  std::string bytes;
  for (int i = 0; i < 1001; ++i) bytes += static_cast<char>(i * 7);
  // Buffers that hold whole records and ones that cut them, records that
  // fit the bytes and ones that leave a partial record at the end.
  const struct {
    std::size_t buffer, record, max;
  } cases[] = {{16, 4, 3}, {10, 4, 100}, {7, 7, 1}, {64, 8, 5}, {5, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "buffer " << c.buffer << " record " << c.record << " max " << c.max);
    SpoolFixture f;
    Spool spool(f.fd, c.buffer);
    append(spool, bytes, 3);
    ASSERT_TRUE(spool.flush());
    EXPECT_EQ(test::read_file(f.dir / "spool"), bytes);
    ASSERT_TRUE(spool.rewind());
    bool ended = false;
    const std::size_t whole = bytes.size() / c.record * c.record;
    EXPECT_EQ(read_back(spool, c.record, c.max, ended), bytes.substr(0, whole));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(spool.read_failed());
    // Rewinding forgets the end met before.
    ASSERT_TRUE(spool.rewind());
    EXPECT_EQ(read_back(spool, c.record, c.max, ended), bytes.substr(0, whole));
  }
}

TEST(Spool, KeepsAWriteFailure) {
  const int full = ::open("/dev/full", O_RDWR);
  ASSERT_GE(full, 0);
  Spool spool(full, 8);
  EXPECT_TRUE(spool.flush()) << "nothing to write yet";
  append(spool, "12345678", 8);
  EXPECT_FALSE(spool.flush());
  EXPECT_EQ(spool.room(), 8u) << "the buffer is free again";
  EXPECT_FALSE(spool.flush()) << "once failed, always failed";
  ::close(full);
}

TEST(Spool, TellsAReadFailureFromTheEnd) {
  test::ScratchDir dir;
  test::write_file(dir / "spool", std::string(16, 'x'));
  const int write_only = ::open((dir / "spool").c_str(), O_WRONLY);
  ASSERT_GE(write_only, 0);
  Spool spool(write_only, 8);
  ASSERT_TRUE(spool.rewind());
  bool ended = false;
  EXPECT_EQ(spool.read_records(4, 2, ended, [](const char*, std::size_t, std::size_t) { FAIL(); }), 0u);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(spool.read_failed());
  ::close(write_only);
}

}  // namespace
}  // namespace vardek
