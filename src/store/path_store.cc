// The path store of the compact output; tested in
// tests/store/path_store_test.cc.

#include "store/path_store.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vardek {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}  // namespace

PathStore::PathStore(int spool_fd, Progress& progress, PathUnits units)
    // A whole number of records, so that one never straddles the end.
    : spool_(spool_fd, kBufferSize / path_record_size(units) * path_record_size(units)),
      progress_(progress),
      units_(units),
      record_size_(path_record_size(units)) {}

void PathStore::tick() {
  progress_.tick_progress(unticked_);
  unticked_ = 0;
}

bool PathStore::flush() {
  tick();
  return spool_.flush();
}

std::size_t PathStore::load_records(char* records, std::size_t max) {
  std::uint64_t lines = 0;
  bool ended;
  const std::size_t record_size = record_size_;
  const std::size_t loaded =
      spool_.read_records(record_size, max, ended, [&](const char* from, std::size_t count, std::size_t first) {
        std::memcpy(records + first * record_size, from, count * record_size);
        for (std::size_t i = 0; i < count; ++i) {
          const char kind = from[i * record_size];
          lines += kind == static_cast<char>(PathKind::kLine) || kind == static_cast<char>(PathKind::kEdge);
        }
      });
  // The call that finds the end ticks once more.
  progress_.tick_progress(lines + (ended ? 1 : 0));
  return loaded;
}

std::size_t PathStore::load_points(PathPoint* points, std::size_t max) {
  // Through a small buffer of records, a block at a time.
  char records[256 * kMaxPathRecordSize];
  std::size_t loaded = 0;
  while (loaded < max) {
    const std::size_t want = std::min<std::size_t>(256, max - loaded);
    const std::size_t got = load_records(records, want);
    for (std::size_t i = 0; i < got; ++i) points[loaded + i] = decode_record(records + i * record_size_, units_);
    loaded += got;
    if (got < want) break;
  }
  return loaded;
}

void PathStore::add_segments(const Segment* segments, std::size_t count, bool lifted) {
  if (count == 0) return;
  constexpr std::size_t kRecord = path_record_size(PathUnits::kPlotterUnits);
  // The extent over all four coordinates of every segment, lane by lane:
  // every point stored is the start or the end of one of them.
  using Lanes = std::int16_t __attribute__((vector_size(8)));
  Lanes low, high;
  std::memcpy(&low, &segments[0], sizeof low);
  high = low;
  for (std::size_t i = 1; i < count; ++i) {
    Lanes point;
    std::memcpy(&point, &segments[i], sizeof point);
    low = point < low ? point : low;
    high = point > high ? point : high;
  }
  extent_.include(std::min(low[0], low[2]), std::min(low[1], low[3]));
  extent_.include(std::max(high[0], high[2]), std::max(high[1], high[3]));

  auto ux = static_cast<PlotCoord>(x_), uy = static_cast<PlotCoord>(y_);
  bool moved = moved_ || lifted;
  std::uint64_t starts = 0;
  for (std::size_t i = 0; i < count;) {
    // As many segments as surely fit (two records each), without checks.
    if (spool_.room() < 2 * kRecord) spool_.flush();
    const std::size_t end = std::min(count, i + spool_.room() / (2 * kRecord));
    char* const begin = spool_.append_at();
    char* record = begin;
    for (; i < end; ++i) {
      const Segment& s = segments[i];
      if (moved || s.x1 != ux || s.y1 != uy) {
        record[0] = static_cast<char>(PathKind::kStart);
        std::memcpy(record + 1, &s.x1, 2 * sizeof(PlotCoord));
        record += kRecord;
        ++starts;
        moved = false;
      }
      record[0] = static_cast<char>(PathKind::kLine);
      std::memcpy(record + 1, &s.x2, 2 * sizeof(PlotCoord));
      record += kRecord;
      ux = s.x2;
      uy = s.y2;
    }
    spool_.appended(static_cast<std::size_t>(record - begin));
  }
  static_assert(offsetof(Segment, y1) == offsetof(Segment, x1) + sizeof(PlotCoord) &&
                offsetof(Segment, y2) == offsetof(Segment, x2) + sizeof(PlotCoord));
  records_ += starts + count;
  lines_ += count;
  x_ = ux;
  y_ = uy;
  moved_ = false;
  unticked_ += count;
  if (unticked_ >= kTickEvery) tick();
}

void PathStore::add_points(const PathPoint* points, std::size_t count) {
  if (units_ != PathUnits::kExact) {
    PathSink::add_points(points, count);
    return;
  }
  // Kept in locals while the records are written, and stored at the end:
  // `at` is where the next record goes, `limit` the end of the buffer.
  PathExtent extent = extent_;
  char* begin = spool_.append_at();
  char* at = begin;
  char* limit = begin + spool_.room();
  std::uint64_t lines = 0;
  std::uint64_t records = 0;
  constexpr std::size_t kRecord = path_record_size(PathUnits::kExact);
  auto put_record = [&](PathKind kind, double x, double y, bool point) {
    if (static_cast<std::size_t>(limit - at) < kRecord) {
      spool_.appended(static_cast<std::size_t>(at - begin));
      spool_.flush();
      at = begin = spool_.append_at();
      limit = begin + spool_.room();
    }
    at[0] = static_cast<char>(kind);
    std::memcpy(at + 1, &x, sizeof x);
    std::memcpy(at + 9, &y, sizeof y);
    at += kRecord;
    if (point) extent.include(x, y);
    ++records;
  };
  bool moved = moved_;
  double x = x_, y = y_;
  for (std::size_t i = 0; i < count; ++i) {
    const PathPoint& p = points[i];
    if (p.kind == PathKind::kStart) {
      moved = true;
    } else if (p.kind == PathKind::kInk) {
      put_record(p.kind, p.x, p.y, false);
      moved = true;
      continue;
    } else if (is_fill_kind(p.kind)) {
      // A fill leaves the current point where it was.
      put_record(p.kind, p.x, p.y, true);
      lines += p.kind == PathKind::kEdge;
      moved = true;
      continue;
    } else {
      if (moved) {
        put_record(PathKind::kStart, x, y, true);
        moved = false;
      }
      put_record(PathKind::kLine, p.x, p.y, true);
      ++lines;
    }
    x = p.x;
    y = p.y;
  }
  extent_ = extent;
  spool_.appended(static_cast<std::size_t>(at - begin));
  moved_ = moved;
  x_ = x;
  y_ = y;
  records_ += records;
  lines_ += lines;
  unticked_ += lines;
  if (unticked_ >= kTickEvery) tick();
}

void SegmentPaths::store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) {
  const Segment segment{x1, y1, x2, y2};
  store_segments(&segment, 1);
}

}  // namespace vardek
