// The plotter's polygon buffer: points on the paper in subpolygons, as
// polygon mode collects them (PM) and as circles add to it and rectangles
// and wedges replace it. EP draws its edges and FP fills it
// (plotter_polygons.cc).
//
// - PM0 clears the buffer and starts polygon mode with the pen's place as
//   the first point; every move then adds a point. PM1 closes the
//   subpolygon under way, and the next point starts a new one; PM2 closes
//   it and ends polygon mode. A closing edge takes the pen state at the
//   moment it is added.
// - The buffer holds at most kMaxPolygonPoints points; later ones are
//   dropped.
// - Its version changes with every change, so that what was worked out
//   from it (a fill, an outline) can tell whether it is still the same.

#ifndef VARDEK_STANDARD_POLYGON_BUFFER_H_
#define VARDEK_STANDARD_POLYGON_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/point.h"
#include "geometry/polygon_fill.h"

namespace vardek {

inline constexpr std::size_t kMaxPolygonPoints = 1 << 20;

struct PolygonPoint {
  Point point;
  bool starts = false;  // a subpolygon starts here (no edge leads to it)
  bool down = false;    // the edge to here was made with the pen down
};

class PolygonBuffer {
 public:
  const std::vector<PolygonPoint>& points() const { return points_; }
  // Counts the changes to the buffer.
  std::uint64_t version() const { return version_; }
  // The points ever added, kept or cleared since.
  std::uint64_t added() const { return added_; }
  // In polygon mode: between PM0 and PM2.
  bool collecting() const { return collecting_; }

  // PM0, with the pen at `pen` (paper).
  void begin(Point pen);
  // PM1 and PM2, the pen down or up; nothing outside polygon mode.
  void next_subpolygon(bool down);
  void end(bool down);
  // IN and DF: polygon mode ends and the buffer is emptied.
  void reset();
  // A move in polygon mode to `paper`, with the pen down or up.
  void move(Point paper, bool down) {
    add(paper, new_subpolygon_, down);
    new_subpolygon_ = false;
  }
  // CI in polygon mode: the subpolygon under way is closed with the pen
  // down or up, then the closed `ring`, drawn with the pen down, is a
  // subpolygon of its own.
  void add_ring(const std::vector<Point>& ring, bool down);
  // A rectangle or a wedge: the buffer holds the closed `ring` alone,
  // drawn with the pen down.
  void replace(const std::vector<Point>& ring);
  // The subpolygons as rings: what a fill covers.
  std::vector<Ring> rings() const;

 private:
  void add(Point paper, bool starts, bool down);
  void clear();
  // An edge back to the subpolygon's first point, unless it has no edge or
  // ends there already.
  void close_subpolygon(bool down);

  std::vector<PolygonPoint> points_;
  std::uint64_t version_ = 0;
  std::uint64_t added_ = 0;
  bool collecting_ = false;
  bool new_subpolygon_ = false;  // the next point starts a subpolygon
  std::size_t subpolygon_ = 0;   // where the current subpolygon starts
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_POLYGON_BUFFER_H_
