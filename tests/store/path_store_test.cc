// The path store of the compact output: paths and fills go into the spool
// and come back unchanged with their extent and line count, connected
// segments of the classic reading join, and the dots fall as lines pass.

#include "store/path_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/recording_console.h"
#include "support/store_fixture.h"
#include "support/test_support.h"

namespace vardek {
namespace {

TEST(PathStore, KeepsPathsAndTheirExtentAndCountsLines) {
  test::PathStoreFixture f;
  f.paths.move_to(5, 5);
  f.paths.move_to(1, 2);  // only the last move before a line counts
  f.paths.line_to(3.25, -4);
  f.paths.line_to(1e9, 0.001);
  f.paths.move_to(7, 7);  // a move with no line after it leaves nothing
  f.paths.move_to(-8, 9);
  f.paths.line_to(-8, 9);
  for (int i = 0; i < 20; ++i) f.paths.line_to(i, i);
  ASSERT_TRUE(f.paths.flush());
  EXPECT_EQ(f.paths.line_count(), 23u);
  EXPECT_EQ(f.paths.record_count(), 25u);
  EXPECT_EQ(test::read_file(f.dir / "spool").size(), 25 * f.paths.record_size());
  EXPECT_EQ(f.console_text.str(), "..");
  std::vector<PathPoint> expected = {{PathKind::kStart, 1, 2}, {PathKind::kLine, 3.25, -4},
                                     {PathKind::kLine, 1e9, 0.001}, {PathKind::kStart, -8, 9},
                                     {PathKind::kLine, -8, 9}};
  for (int i = 0; i < 20; ++i) expected.push_back({PathKind::kLine, static_cast<double>(i), static_cast<double>(i)});
  EXPECT_EQ(f.load_all(), expected);
  EXPECT_EQ(f.console_text.str(), "....") << "(23 + 1) / 10 dots in the writing pass";
  const PathExtent& e = f.paths.extent();
  EXPECT_EQ(e.min_x, -8);
  EXPECT_EQ(e.max_x, 1e9);
  EXPECT_EQ(e.min_y, -4);
  EXPECT_EQ(e.max_y, 19);
}

TEST(PathStore, ReadsBackAcrossBuffersAndNoticesWhatIsMissing) {
  for (PathUnits units : {PathUnits::kExact, PathUnits::kPlotterUnits}) {
    test::PathStoreFixture f(units);
    const bool exact = units == PathUnits::kExact;
    for (int i = 0; i < 100000; ++i) {
      if (i % 37 == 0) f.paths.move_to(i % 30000, -(i % 30000));
      f.paths.line_to(exact ? i * 0.5 : i % 30000 - 15000, i % 300);
    }
    ASSERT_TRUE(f.paths.flush());
    const std::vector<PathPoint> all = f.load_all();
    ASSERT_EQ(all.size(), f.paths.record_count());
    EXPECT_EQ(all[37 + 1], (PathPoint{PathKind::kStart, 37, -37}));
    EXPECT_EQ(all.back(), (PathPoint{PathKind::kLine, exact ? 99999 * 0.5 : 99999 % 30000 - 15000, 99999 % 300}));
    // A spool cut short in the middle of a record gives back whole records.
    ASSERT_EQ(::ftruncate(f.fd, static_cast<off_t>(10 * f.paths.record_size() + 3)), 0);
    std::vector<PathPoint> some(20);
    ASSERT_TRUE(f.paths.start_reading());
    EXPECT_EQ(f.paths.load_points(some.data(), some.size()), 10u);
  }
}

TEST(SegmentPaths, JoinsSegmentsThatMeetWithoutALift) {
  test::PathStoreFixture f(PathUnits::kPlotterUnits);
  SegmentPaths joined(f.paths);
  joined.store_segment(0, 0, 10, 0);
  joined.store_segment(10, 0, 10, 10);  // goes on
  joined.store_segment(5, 5, 6, 6);     // starts elsewhere
  joined.lift_pen();
  joined.store_segment(6, 6, 7, 7);  // meets, but the pen was lifted
  const Segment batch[] = {{7, 7, 8, 8}, {8, 8, 8, 8}, {9, 9, 1, 1}};
  joined.store_segments(batch, 3);
  ASSERT_TRUE(f.paths.flush());
  const std::vector<PathPoint> expected = {
      {PathKind::kStart, 0, 0}, {PathKind::kLine, 10, 0}, {PathKind::kLine, 10, 10},
      {PathKind::kStart, 5, 5}, {PathKind::kLine, 6, 6},  {PathKind::kStart, 6, 6},
      {PathKind::kLine, 7, 7},  {PathKind::kLine, 8, 8},  {PathKind::kLine, 8, 8},
      {PathKind::kStart, 9, 9}, {PathKind::kLine, 1, 1}};
  EXPECT_EQ(f.load_all(), expected);
}

// Points handed over in a run are stored as the same points one at a time
// are: the same spool bytes, extent, counts and dots; fills keep the
// current point, and every edge counts as a line.
TEST(PathStore, RunsOfPointsAreStoredAsSinglePointsAre) {
  std::vector<PathPoint> points;
  for (int i = 0; i < 30000; ++i) {
    if (i % 50 == 0) points.push_back({PathKind::kStart, i * 0.5, -i * 0.25});
    if (i % 700 == 0) {
      points.push_back({PathKind::kFill, 1.0 * i, 0});
      points.push_back({PathKind::kEdge, 1.0 * i + 1, 0});
      points.push_back({PathKind::kEdge, 1.0 * i + 1, 1});
      points.push_back({PathKind::kContour, 1.0 * i, 5});
      points.push_back({PathKind::kEdge, 1.0 * i + 1, 5});
      points.push_back({PathKind::kEdge, 1.0 * i + 1, 6});
    }
    // The ink changes in the middle of a path: a new one starts.
    if (i % 1300 == 625) points.push_back({PathKind::kInk, 1e12, InkTone::erase().record()});
    points.push_back({PathKind::kLine, i * 0.5 + 1, i % 300 - 150.0});
  }
  test::PathStoreFixture single, batched;
  for (const PathPoint& p : points) {
    if (p.kind == PathKind::kStart) {
      single.paths.move_to(p.x, p.y);
    } else if (p.kind == PathKind::kLine) {
      single.paths.line_to(p.x, p.y);
    } else if (p.kind == PathKind::kInk) {
      single.paths.set_ink(p.x, InkTone::from_record(p.y));
    } else {
      single.paths.fill_point(p.kind, p.x, p.y);
    }
  }
  for (std::size_t at = 0, n = 1; at < points.size(); at += n, n = n * 5 % 9001 + 1) {
    batched.paths.add_points(points.data() + at, std::min(n, points.size() - at));
  }
  ASSERT_TRUE(single.paths.flush());
  ASSERT_TRUE(batched.paths.flush());
  EXPECT_EQ(test::read_file(batched.dir / "spool"), test::read_file(single.dir / "spool"));
  EXPECT_EQ(batched.paths.record_count(), single.paths.record_count());
  // 30000 lines and 43 fills of four edges each.
  EXPECT_EQ(batched.paths.line_count(), 30000u + 43 * 4);
  EXPECT_EQ(single.paths.line_count(), batched.paths.line_count());
  const PathExtent a = single.paths.extent(), b = batched.paths.extent();
  EXPECT_EQ(std::tie(b.min_x, b.max_x, b.min_y, b.max_y), std::tie(a.min_x, a.max_x, a.min_y, a.max_y));
  EXPECT_EQ(b.min_y, -7487.5);
  EXPECT_EQ(b.max_x, 29401.0);  // the ink's width is no point
  EXPECT_EQ(batched.console_text.str(), single.console_text.str());
  EXPECT_EQ(batched.console_text.str().size(), (30000u + 43 * 4) / 10);
  // A line after a fill starts a new path at the current point, which the
  // fill left where it was.
  const std::vector<PathPoint> back = batched.load_all();
  ASSERT_GE(back.size(), 8u);
  EXPECT_EQ(back[0], (PathPoint{PathKind::kFill, 0, 0}));
  EXPECT_EQ(back[3], (PathPoint{PathKind::kContour, 0, 5}));
  EXPECT_EQ(back[6], (PathPoint{PathKind::kStart, 0, 0}));
  EXPECT_EQ(back[7], (PathPoint{PathKind::kLine, 1, -150}));
  const auto ink = std::find_if(back.begin(), back.end(), [](const PathPoint& p) { return p.kind == PathKind::kInk; });
  ASSERT_TRUE(ink != back.end() && ink + 2 < back.end());
  EXPECT_EQ(*ink, (PathPoint{PathKind::kInk, 1e12, InkTone::erase().record()}));
  EXPECT_EQ(ink[1], (PathPoint{PathKind::kStart, 313, -126}));
  EXPECT_EQ(ink[2], (PathPoint{PathKind::kLine, 313.5, -125}));
}

TEST(PathStore, ReportsWriteAndReadFailures) {
  std::ostringstream text;
  test::RecordingConsole console(text);
  Progress progress(console);
  const int full = ::open("/dev/full", O_RDWR);
  ASSERT_GE(full, 0);
  PathStore on_full(full, progress, PathUnits::kPlotterUnits);
  on_full.move_to(1, 2);
  on_full.line_to(3, 4);
  EXPECT_FALSE(on_full.flush());
  ::close(full);

  test::ScratchDir dir;
  test::write_file(dir / "spool", std::string(34, '\x02'));
  const int write_only = ::open((dir / "spool").c_str(), O_WRONLY);
  PathStore unreadable(write_only, progress);
  ASSERT_TRUE(unreadable.start_reading());
  PathPoint p;
  EXPECT_EQ(unreadable.load_points(&p, 1), 0u);
  EXPECT_TRUE(unreadable.read_failed());
  ::close(write_only);
}

}  // namespace
}  // namespace vardek
