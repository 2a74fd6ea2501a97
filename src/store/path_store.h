// The store of the compact output: the ink of a drawing as paths, kept
// between the two passes. A reader draws into a PathSink: a path starts
// where the pen comes down (move_to) and goes on one line at a time
// (line_to). The store appends the paths to the spool file while it widens
// the drawing's extent, and the writing pass reads them back in order. It
// counts lines for the progress dots: one dot per ten, in each pass.
//
// Filled areas go the same way, as contours (geometry/polygon_fill.h): a fill
// starts with the first point of its first contour, another contour of the
// same fill starts with its first point, and the points of a contour
// follow it; the fill ends at the next record of any other kind. A kInk
// record (set_ink) says how what follows is drawn; its x and y are no
// point and leave the extent alone.
//
// Spool file format: one record per point, in drawing order, no header and
// no trailer: a kind byte (PathKind), then x and y in the machine's byte
// order (the file lives only as long as the run): 16-bit integers for a
// drawing in whole plotter units (5-byte records, paths only), IEEE
// doubles for any other (17-byte records). A path's first record is its
// start, and every start is followed by at least one line; a contour has
// at least three points.

#ifndef VARDEK_STORE_PATH_STORE_H_
#define VARDEK_STORE_PATH_STORE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "geometry/plot_types.h"
#include "store/path_sink.h"
#include "store/progress.h"
#include "store/segment_sink.h"
#include "store/spool.h"

namespace vardek {

// What the coordinates of a drawing are, and so how they are stored.
enum class PathUnits : std::uint8_t {
  kPlotterUnits,  // whole plotter units from -32768 to 32767
  kExact,         // any finite number
};
inline constexpr std::size_t path_record_size(PathUnits units) {
  return units == PathUnits::kPlotterUnits ? 5 : 17;
}
inline constexpr std::size_t kMaxPathRecordSize = path_record_size(PathUnits::kExact);

// The coordinates of one record of a store in whole plotter units.
inline void decode_plotter_record(const char* record, PlotCoord& x, PlotCoord& y) {
  std::memcpy(&x, record + 1, sizeof x);
  std::memcpy(&y, record + 3, sizeof y);
}

// The point of one record as the spool holds it.
inline PathPoint decode_record(const char* record, PathUnits units) {
  PathPoint p;
  p.kind = static_cast<PathKind>(record[0]);
  if (units == PathUnits::kPlotterUnits) {
    PlotCoord x, y;
    decode_plotter_record(record, x, y);
    p.x = x;
    p.y = y;
  } else {
    std::memcpy(&p.x, record + 1, sizeof p.x);
    std::memcpy(&p.y, record + 9, sizeof p.y);
  }
  return p;
}

// The bounding box of points in the plane; empty at first.
struct PathExtent {
  double min_x = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();

  bool empty() const { return min_x > max_x; }
  void include(double x, double y) {
    if (x < min_x) min_x = x;
    if (x > max_x) max_x = x;
    if (y < min_y) min_y = y;
    if (y > max_y) max_y = y;
  }
};

// Appends paths to an open, empty, read-write spool descriptor (which it
// does not own) and reads them back.
class PathStore final : public PathSink {
 public:
  // With kPlotterUnits, every point stored must be a whole number of
  // plotter units from -32768 to 32767.
  PathStore(int spool_fd, Progress& progress, PathUnits units = PathUnits::kExact);

  // Reading pass. A start is stored only once a line follows it, so a pen
  // that comes down and goes up again leaves nothing. Once a write has
  // failed, further records are counted but not written.
  void move_to(double x, double y) override {
    x_ = x;
    y_ = y;
    moved_ = true;
  }
  void line_to(double x, double y) override {
    if (moved_) {
      put(PathKind::kStart, x_, y_);
      moved_ = false;
    }
    put(PathKind::kLine, x, y);
    x_ = x;
    y_ = y;
    ++lines_;
    if (++unticked_ == kTickEvery) tick();
  }
  // Only in a store of exact coordinates.
  void set_ink(double width, InkTone tone) override {
    put_record(PathKind::kInk, width, tone.record());
    moved_ = true;
  }
  // Only in a store of exact coordinates. Every point of a contour but its
  // first counts as a line.
  void fill_point(PathKind kind, double x, double y) override {
    put(kind, x, y);
    moved_ = true;
    if (kind == PathKind::kEdge) {
      ++lines_;
      if (++unticked_ == kTickEvery) tick();
    }
  }

  void add_points(const PathPoint* points, std::size_t count) override;

  // Segments of a store in whole plotter units, in drawing order: each
  // goes on with the path under way when it starts where the path got to,
  // unless `lifted` says the pen was lifted before the first; any other
  // starts a new path. The same as move_to and line_to, faster.
  void add_segments(const Segment* segments, std::size_t count, bool lifted);

  // Ends the reading pass: writes out what is buffered, so that the spool
  // holds every record stored, and counts the last dots. False when any
  // record could not be written.
  bool flush();

  // Starts the writing pass: back to the first record, progress set to 0.
  // False when the spool cannot be rewound.
  bool start_reading() {
    progress_.reset();
    return spool_.rewind();
  }
  // Reads up to `max` records into `points`, ticking the progress once for
  // each line (and each kEdge) and once more when it finds the end. Returns how many it
  // read; fewer than `max` only at the end of the spool, after a partial
  // record, or on a read error (see read_failed()).
  std::size_t load_points(PathPoint* points, std::size_t max);
  // The same, leaving the records as they are in the file, record_size()
  // bytes each at `records` (see decode_record).
  std::size_t load_records(char* records, std::size_t max);
  PathUnits units() const { return units_; }
  std::size_t record_size() const { return record_size_; }
  bool read_failed() const { return spool_.read_failed(); }

  // The bounding box of every point stored.
  const PathExtent& extent() const { return extent_; }
  std::uint64_t record_count() const { return records_; }
  std::uint64_t line_count() const { return lines_; }
  int spool_fd() const { return spool_.fd(); }

 private:
  // Lines are counted on the console a few thousand at a time.
  static constexpr std::uint64_t kTickEvery = 4096;

  void put(PathKind kind, double x, double y) {
    put_record(kind, x, y);
    extent_.include(x, y);
  }
  void put_record(PathKind kind, double x, double y) {
    if (spool_.room() < record_size_) spool_.flush();
    char* record = spool_.append_at();
    record[0] = static_cast<char>(kind);
    if (units_ == PathUnits::kPlotterUnits) {
      const auto ux = static_cast<PlotCoord>(x), uy = static_cast<PlotCoord>(y);
      std::memcpy(record + 1, &ux, sizeof ux);
      std::memcpy(record + 3, &uy, sizeof uy);
    } else {
      std::memcpy(record + 1, &x, sizeof x);
      std::memcpy(record + 9, &y, sizeof y);
    }
    spool_.appended(record_size_);
    ++records_;
  }
  void tick();

  Spool spool_;
  Progress& progress_;
  PathUnits units_;
  std::size_t record_size_;
  PathExtent extent_;
  std::uint64_t records_ = 0;
  std::uint64_t lines_ = 0;
  std::uint64_t unticked_ = 0;  // lines stored and not yet counted on the console
  double x_ = 0, y_ = 0;        // the current point
  bool moved_ = true;           // a path starts at the current point with the next line
};

// Turns the classic interpreter's segments into paths: a segment that
// starts where the one before ended, with the pen not lifted in between,
// goes on with that path; any other starts a new one.
class SegmentPaths : public SegmentSink {
 public:
  explicit SegmentPaths(PathStore& paths) : paths_(paths) {}
  void store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) override;
  void store_segments(const Segment* segments, std::size_t count) override {
    if (count == 0) return;
    paths_.add_segments(segments, count, lifted_);
    lifted_ = false;
  }
  bool wants_pen_lifts() const override { return true; }
  void lift_pen() override { lifted_ = true; }

 private:
  PathStore& paths_;
  bool lifted_ = true;  // no path is under way
};

}  // namespace vardek

#endif  // VARDEK_STORE_PATH_STORE_H_
