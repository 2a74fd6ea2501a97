// What the standard reading draws into: the ink of a drawing as paths and
// filled areas, and the pen they are drawn with. An interface, so that the
// reading can feed the path store or a test's recorder alike.

#ifndef VARDEK_STORE_PATH_SINK_H_
#define VARDEK_STORE_PATH_SINK_H_

#include <cstddef>
#include <cstdint>

#include "store/ink_tone.h"

namespace vardek {

enum class PathKind : std::uint8_t {
  kStart = 1,    // a path starts at this point
  kLine = 2,     // a line runs from the point before to this one
  kFill = 3,     // a filled area starts: the first point of its first contour
  kContour = 4,  // another contour of the same area starts at this point
  kEdge = 5,     // the contour under way goes on to this point
  kInk = 6,      // not a point: the ink of what follows, x its width, y its tone's record (ink_tone.h)
};
inline constexpr bool is_fill_kind(PathKind kind) { return kind >= PathKind::kFill && kind <= PathKind::kEdge; }

struct PathPoint {
  PathKind kind;
  double x;
  double y;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// Receives the ink of a drawing as paths.
class PathSink {
 public:
  virtual ~PathSink() = default;
  // The pen comes down at (x, y): the next line starts a path there.
  virtual void move_to(double x, double y) = 0;
  // A line from the current point to (x, y). A line that follows no move
  // goes on from where the last one ended ((0, 0) at first).
  virtual void line_to(double x, double y) = 0;
  // A point of a filled area (kFill, kContour or kEdge, in the order the
  // store keeps them). The next line after a fill starts a new path; the
  // current point stays where it was.
  virtual void fill_point(PathKind kind, double x, double y) = 0;
  // The ink of the lines and fills that follow: a round pen `width` units
  // of the drawing wide (0: the thinnest line the output draws), in
  // `tone` (store/ink_tone.h). Until the first call, the ink is the
  // output's own pen, black and solid. A change of ink ends the path under
  // way.
  virtual void set_ink(double width, InkTone tone) = 0;
  // The same for a run of points: a kStart is a move, a kLine a line, a
  // kInk the ink, the others points of a filled area.
  virtual void add_points(const PathPoint* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (points[i].kind == PathKind::kStart) {
        move_to(points[i].x, points[i].y);
      } else if (points[i].kind == PathKind::kLine) {
        line_to(points[i].x, points[i].y);
      } else if (points[i].kind == PathKind::kInk) {
        set_ink(points[i].x, InkTone::from_record(points[i].y));
      } else {
        fill_point(points[i].kind, points[i].x, points[i].y);
      }
    }
  }
};

}  // namespace vardek

#endif  // VARDEK_STORE_PATH_SINK_H_
