// The curves of HP-GL/2 as the points a plotter draws them through: arcs
// and circles as chords, Bezier curves as segments. Functions of their
// parameters alone; the plotter (plotter_curves.cc, plotter_shapes.cc)
// moves the pen through the points they append.
//
// - Chords: chord_count(sweep, chord angle) of equal angle. The chord
//   angle is the statement's chord parameter (5 degrees without one)
//   clamped to 0.5..180 degrees; with CT1 the parameter is the largest
//   distance between chord and arc, and gives the angle for the arc's
//   radius.
// - A sweep beyond a full turn draws the turn, then the rest, ending where
//   the whole angle ends.
// - A Bezier curve is flattened finely enough that no segment strays more
//   than a quarter unit from it, in at most kMaxBezierSegments segments.
//
// Angles are in degrees, counter-clockwise from the x axis.

#ifndef VARDEK_STANDARD_CURVES_H_
#define VARDEK_STANDARD_CURVES_H_

#include <vector>

#include "geometry/point.h"

namespace vardek {

inline constexpr double kDefaultChord = 5;
inline constexpr double kMinChord = 0.5;
inline constexpr double kMaxChord = 180;
inline constexpr int kMaxBezierSegments = 256;

// How finely a curve statement splits its arcs.
struct ChordRule {
  bool given = false;      // the statement has a chord parameter
  double parameter = 0;    // and this is it
  bool tolerance = false;  // CT1: it is a distance, not an angle
  // The chord angle for an arc of `radius`.
  double angle(double radius) const;
};

// The number of chords of equal angle, at most `chord` degrees each, that
// an arc of `sweep` degrees is drawn with (at least 1 for any sweep but 0).
int chord_count(double sweep, double chord);

// An arc about `centre` from `start` degrees through `sweep`.
struct Arc {
  Point centre;
  double radius = 0;
  double start = 0;
  double sweep = 0;
};

// The direction of a vector, in degrees.
double angle_of(Point v);

// AA, AR: appends the ends of the chords of `arc`, a turn first when it
// sweeps more than one.
void arc_points(Arc arc, const ChordRule& rule, std::vector<Point>& out);

// AT, RT: appends the points the pen moves through from `start` on the
// circle through `middle` to `end`, the last of them `end` itself. Where
// `middle` meets either end, or the three are collinear, that is `end`
// alone; where `end` is `start`, it is the whole circle whose diameter
// runs from `start` to `middle`, ending where its last chord ends.
void three_point_arc_points(Point start, Point middle, Point end, const ChordRule& rule, std::vector<Point>& out);

// CI: appends the points of the whole circle about `centre`, from the start
// to the start again (computed, not copied). A negative radius starts at
// 180 degrees.
void circle_points(Point centre, double radius, const ChordRule& rule, std::vector<Point>& out);

// EW, WG: appends the outline of the wedge about `centre` from `start`
// through `sweep` (within a turn either way): the centre, the arc in at
// least one chord, the centre again. A wedge of a whole turn is its circle,
// without the centre; true for that one, whose last point stands for its
// first. A negative radius starts at `start` + 180 degrees.
bool wedge_points(Point centre, double radius, double start, double sweep, const ChordRule& rule,
                  std::vector<Point>& out);

// BZ, BR: appends the ends of the segments of the cubic Bezier curve of
// the control points `p` (plotter units), the last of them p[3] itself.
void bezier_points(const Point (&p)[4], std::vector<Point>& out);

}  // namespace vardek

#endif  // VARDEK_STANDARD_CURVES_H_
