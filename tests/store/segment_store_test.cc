// The segment store of the classic output: its records, extent, dots and
// failures.

#include "store/segment_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/recording_console.h"
#include "support/store_fixture.h"
#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

// load_all rewinds with start_reading, loads until load_segment returns false and then requires no
// read failure, so a read that stops on an error fails the test instead of just returning fewer
// segments.
struct StoreFixture : test::StoreFixture {
  std::string spool_bytes() { return test::read_file(dir / "spool"); }
  std::vector<Segment> load_all() {
    std::vector<Segment> out;
    EXPECT_TRUE(store.start_reading());
    Segment s;
    while (store.load_segment(s)) out.push_back(s);
    EXPECT_FALSE(store.read_failed());
    return out;
  }
};

TEST(SegmentStore, WritesEightByteLittleEndianRecords) {
  StoreFixture f;
  f.store.store_segment(100, 100, 200, 100);
  f.store.store_segment(-1, 0, 32767, -32768);
  f.store.store_segment(1, 2, 3, 4);
  f.store.store_segment(5, 6, 7, 8);
  ASSERT_TRUE(f.store.flush());
  std::string bytes = f.spool_bytes();
  ASSERT_EQ(bytes.size(), 32u);
  // Each record is x1, y1, x2, y2 as 16-bit little-endian values: 100 is 0x0064, written 64 00,
  // and 200 is 0x00C8, written C8 00.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x64\x00\x64\x00\xC8\x00\x64\x00", 8));
  // Negative values are two's complement: -1 is FF FF and -32768 is 00 80, while 32767 is FF 7F.
  EXPECT_EQ(bytes.substr(8, 8), std::string("\xFF\xFF\x00\x00\xFF\x7F\x00\x80", 8));
}

TEST(SegmentStore, ReadsBackEverySegmentInOrderAcrossBuffers) {
  StoreFixture f;
  std::vector<Segment> stored;
  // 100000 segments fill more than one buffer. Stored and expected segments pass through the same
  // PlotCoord casts, so they hold the same values whatever range PlotCoord has.
  for (int i = 0; i < 100000; ++i) {
    Segment s{static_cast<PlotCoord>(i), static_cast<PlotCoord>(-i), static_cast<PlotCoord>(i * 7),
              static_cast<PlotCoord>(i % 300)};
    stored.push_back(s);
    f.store.store_segment(s.x1, s.y1, s.x2, s.y2);
  }
  ASSERT_TRUE(f.store.flush());
  EXPECT_EQ(f.store.segment_count(), stored.size());
  EXPECT_EQ(f.load_all(), stored);
}

// Segments handed over in batches, across the store's buffer boundaries:
// the same spool bytes, count, extent and dots as one at a time.
TEST(SegmentStore, BatchesAreStoredAsSingleSegmentsAre) {
  std::vector<Segment> segments;
  for (int i = 0; i < 70001; ++i) {
    segments.push_back({static_cast<PlotCoord>(i * 37), static_cast<PlotCoord>(-i * 11),
                        static_cast<PlotCoord>(i % 4000 - 2000), static_cast<PlotCoord>(i * 3)});
  }
  StoreFixture single, batched;
  for (const Segment& s : segments) single.store.store_segment(s.x1, s.y1, s.x2, s.y2);
  // Batch sizes follow n = n * 3 % 40961 + 1: 1, 4, 13, 40, 121, 364 and so on, so batches start
  // and end at many places relative to buffer boundaries; std::min cuts the last one to what is
  // left.
  for (std::size_t at = 0, n = 1; at < segments.size(); at += n, n = n * 3 % 40961 + 1) {
    batched.store.store_segments(segments.data() + at, std::min(n, segments.size() - at));
  }
  ASSERT_TRUE(single.store.flush());
  ASSERT_TRUE(batched.store.flush());
  EXPECT_EQ(batched.store.segment_count(), segments.size());
  EXPECT_EQ(batched.spool_bytes(), single.spool_bytes());
  const DrawingExtent a = single.store.extent(), b = batched.store.extent();
  EXPECT_EQ(std::tie(b.min_x, b.max_x, b.min_y, b.max_y), std::tie(a.min_x, a.max_x, a.min_y, a.max_y));
  EXPECT_EQ(batched.console_text.str(), single.console_text.str());
  // One dot per ten segments while storing: 70001 / 10 gives 7000 dots.
  EXPECT_EQ(batched.console_text.str().size(), segments.size() / 10);
}

TEST(SegmentStore, IgnoresAPartialRecordAtTheEnd) {
  StoreFixture f;
  f.store.store_segment(1, 2, 3, 4);
  ASSERT_TRUE(f.store.flush());
  // Three bytes written straight to the descriptor after flush make a partial record that
  // load_segment must skip.
  ASSERT_EQ(::write(f.fd, "\x01\x02\x03", 3), 3);
  EXPECT_EQ(f.load_all(), (std::vector<Segment>{{1, 2, 3, 4}}));
}

TEST(SegmentStore, ExtentIsTheBoundingBoxOfTheEndPoints) {
  StoreFixture f;
  // A store with no segments has an empty extent.
  EXPECT_TRUE(f.store.extent().empty());
  f.store.store_segment(-500, -300, -100, -200);
  f.store.store_segment(-250, -400, -300, -350);
  const DrawingExtent& e = f.store.extent();
  EXPECT_FALSE(e.empty());
  EXPECT_EQ(e.min_x, -500);
  EXPECT_EQ(e.max_x, -100);
  EXPECT_EQ(e.min_y, -400);
  EXPECT_EQ(e.max_y, -200);

  StoreFixture wide;
  wide.store.store_segment(-32768, 31000, 32767, 31000);
  // span_x is max_x - min_x = 32767 - (-32768) = 65535, more than any 16-bit signed value can
  // hold.
  EXPECT_EQ(wide.store.extent().span_x(), 65535);
  EXPECT_EQ(wide.store.extent().span_y(), 0);
}

TEST(SegmentStore, PrintsADotPerTenSegmentsInEachPass) {
  const struct {
    int segments;
    int reading_dots, writing_dots;
  } cases[] = {{0, 0, 0}, {9, 0, 1}, {10, 1, 1}, {19, 1, 2}, {25, 2, 2}};
  for (const auto& c : cases) {
    StoreFixture f;
    for (int i = 0; i < c.segments; ++i) f.store.store_segment(0, 0, 1, 1);
    ASSERT_TRUE(f.store.flush());
    EXPECT_EQ(f.console_text.str(), std::string(c.reading_dots, '.')) << c.segments;
    // Clearing the text separates the dots of the two passes.
    f.console_text.str("");
    f.load_all();
    EXPECT_EQ(f.console_text.str(), std::string(c.writing_dots, '.')) << c.segments;
  }
}

TEST(SegmentStore, ReportsWriteAndReadFailures) {
  std::ostringstream text;
  test::RecordingConsole console(text);
  Progress progress(console);
  // Every write to /dev/full fails, so flush must report failure.
  int full = ::open("/dev/full", O_RDWR);
  ASSERT_GE(full, 0);
  SegmentStore on_full(full, progress);
  on_full.store_segment(1, 2, 3, 4);
  EXPECT_FALSE(on_full.flush());
  ::close(full);

  ScratchDir dir;
  // Two whole records exist, but the descriptor is opened write-only, so start_reading still
  // succeeds while each read fails; read_failed tells this apart from the end of the spool.
  test::write_file(dir / "spool", std::string(16, '\0'));
  int write_only = ::open((dir / "spool").c_str(), O_WRONLY);
  SegmentStore unreadable(write_only, progress);
  ASSERT_TRUE(unreadable.start_reading());
  Segment s;
  EXPECT_FALSE(unreadable.load_segment(s));
  EXPECT_TRUE(unreadable.read_failed());
  ::close(write_only);
}

}  // namespace
}  // namespace vardek
