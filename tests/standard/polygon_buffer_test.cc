// The polygon buffer and polygon mode (polygon_buffer.h): subpolygons, the
// edges that close them, and the limit of the buffer.

#include <gtest/gtest.h>

#include <vector>

#include "standard/polygon_buffer.h"

namespace vardek {
namespace {

// One entry of the buffer as the test expects it: the point, whether it opens a subpolygon, and
// the pen flag it was added with (the flag of the move, closure or ring that put it there).
struct Expected {
  Point point;
  bool starts, down;
};

// The size is checked with ASSERT so that a short buffer stops the test before points()[i] reads
// past its end; each field failure names the index of the point.
void expect_buffer(const PolygonBuffer& buffer, const std::vector<Expected>& expected) {
  ASSERT_EQ(buffer.points().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PolygonPoint& p = buffer.points()[i];
    EXPECT_EQ(p.point, expected[i].point) << "point " << i;
    EXPECT_EQ(p.starts, expected[i].starts) << "point " << i;
    EXPECT_EQ(p.down, expected[i].down) << "point " << i;
  }
}

TEST(PolygonBuffer, PolygonModeCollectsClosedSubpolygons) {
  PolygonBuffer buffer;
  buffer.next_subpolygon(true);
  buffer.end(true);
  EXPECT_TRUE(buffer.points().empty()) << "PM1 and PM2 outside polygon mode do nothing";
  // They do not count as a change either: the version is still 0.
  EXPECT_EQ(buffer.version(), 0u);

  buffer.begin({0, 0});  // PM0: the pen's place is the first point
  EXPECT_TRUE(buffer.collecting());
  buffer.move({10, 0}, true);
  buffer.move({10, 10}, true);
  buffer.next_subpolygon(false);  // closed with the pen as it is: up
  buffer.move({20, 20}, false);
  buffer.move({30, 20}, true);
  buffer.move({20, 20}, true);
  buffer.end(true);  // already closed: no edge added
  EXPECT_FALSE(buffer.collecting());
  // The first subpolygon ends away from its start, so next_subpolygon adds the closing point {0,
  // 0} with the pen flag it was given (false). The second ends on its start {20, 20}, so end adds
  // nothing.
  expect_buffer(buffer, {{{0, 0}, true, false},
                         {{10, 0}, false, true},
                         {{10, 10}, false, true},
                         {{0, 0}, false, false},
                         {{20, 20}, true, false},
                         {{30, 20}, false, true},
                         {{20, 20}, false, true}});
  // Closing points stay in the rings: three moves plus the closure give 4 points, while the second
  // ring keeps its 3.
  const std::vector<Ring> rings = buffer.rings();
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].size(), 4u);
  EXPECT_EQ(rings[1].size(), 3u);

  // A ring of its own closes the subpolygon under way first.
  buffer.begin({0, 0});
  // begin clears what the earlier drawing left: the expected list below starts again at {0, 0}.
  buffer.move({5, 0}, false);
  // Before the ring is stored, the open subpolygon is closed back to {0, 0}, and that closing
  // point carries the down flag; the ring's first point is then marked as a start.
  buffer.add_ring({{1, 1}, {2, 1}, {1, 1}}, true);
  // After a ring, the next move opens a subpolygon of its own: {7, 7} is marked as a start.
  buffer.move({7, 7}, true);
  expect_buffer(buffer, {{{0, 0}, true, false},
                         {{5, 0}, false, false},
                         {{0, 0}, false, true},
                         {{1, 1}, true, true},
                         {{2, 1}, false, true},
                         {{1, 1}, false, true},
                         {{7, 7}, true, true}});
  // reset both leaves polygon mode and empties the points.
  buffer.reset();
  EXPECT_FALSE(buffer.collecting());
  EXPECT_TRUE(buffer.points().empty());
}

TEST(PolygonBuffer, ChangesAreCountedAndTheBufferIsBounded) {
  PolygonBuffer buffer;
  // replace marks only the first point as a start and every point as drawn with the pen down.
  buffer.replace({{0, 0}, {1, 0}, {0, 0}});
  expect_buffer(buffer, {{{0, 0}, true, true}, {{1, 0}, false, true}, {{0, 0}, false, true}});
  const std::uint64_t version = buffer.version();
  buffer.replace({{0, 0}, {1, 0}, {0, 0}});
  EXPECT_NE(buffer.version(), version) << "the same points again are a change";

  std::vector<Point> many(kMaxPolygonPoints + 5, Point{1, 2});
  buffer.replace(many);
  EXPECT_EQ(buffer.points().size(), kMaxPolygonPoints);
  // Worked count: the two earlier replaces add 3 + 3, and this one adds kMaxPolygonPoints, so the
  // total is 6 + kMaxPolygonPoints. The 5 points beyond the limit are kept out of both the buffer
  // and the count.
  EXPECT_EQ(buffer.added(), 6 + kMaxPolygonPoints) << "the points dropped are not counted";
}

}  // namespace
}  // namespace vardek
