// Filled areas: what a polygon fills under the even-odd or the non-zero
// rule, as contours METAFONT can fill, and hatch lines across it. The
// polygon arithmetic is Clipper's (Debian's libpolyclipping).
//
// A filled area is given as contours, closed rings of points (the closing
// edge implied) whose winding numbers add up to 1 inside the area and 0
// outside: outer boundaries counterclockwise, holes clockwise (with y
// upward), no two edges crossing (contours may touch at a point).
// METAFONT fills such contours exactly with `fill` when turningcheck is 0,
// which lets a clockwise contour subtract.
//
// Clipper works on integer coordinates: the reading side works on a grid
// fine enough for any scale the drawing is written at (the polygon's own
// size divided by 2^30 or finer); the writing side on thousandths of a
// millimetre, the numbers it prints.
//
// Polygons whose arithmetic would run away (millions of crossing edges)
// are refused before Clipper sees them: fill_area and hatch_area refuse a
// polygon whose edges cross more than kMaxFillCrossings times, or whose
// sweep would visit more than kMaxFillWork edges in all (each edge once
// for every distinct vertex height it spans). Both tell what the work cost
// (`work`: the edges visited, the points, and kCrossingWork for each
// crossing), so that a caller can keep the sum in bounds.

#ifndef VARDEK_GEOMETRY_POLYGON_FILL_H_
#define VARDEK_GEOMETRY_POLYGON_FILL_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/point.h"

namespace vardek {

enum class FillRule { kEvenOdd, kNonZero };

using Ring = std::vector<Point>;

inline constexpr std::uint64_t kMaxFillCrossings = 20000;
inline constexpr std::uint64_t kMaxFillWork = 20000000;
// A crossing costs Clipper about as much as this many edge visits.
inline constexpr std::uint64_t kCrossingWork = 200;
// Hatching denser than this many lines across an area is filled solid.
inline constexpr std::uint64_t kMaxHatchLines = 10000;

// The area `rings` fill under `rule`, inside `window` when it is not null,
// appended to `contours`. Rings of fewer than three points, and areas of
// no size, add nothing. False (and nothing added) when the polygon is too
// complex (see above). `work`, when not null, is increased by the work.
bool fill_area(const std::vector<Ring>& rings, FillRule rule, const Rect* window, std::vector<Ring>& contours,
               std::uint64_t* work = nullptr);

// Hatching: the lines at `angle_degrees` (counterclockwise from the x axis)
// through (0, 0) and `spacing` apart across the area of `rings` under
// `rule`, inside `window` when it is not null: the parts inside the area
// are appended to `lines` as pairs of points, line by line, each running
// along the angle. Nothing is added unless it returns kDrawn.
enum class Hatching { kDrawn, kTooComplex, kTooDense };
Hatching hatch_area(const std::vector<Ring>& rings, FillRule rule, const Rect* window, double spacing,
                    double angle_degrees, std::vector<Point>& lines, std::uint64_t* work = nullptr);

// A point of the writing side: thousandths of a millimetre.
struct GridPoint {
  std::int64_t x;
  std::int64_t y;
  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};
using GridRing = std::vector<GridPoint>;

// How print_contours cuts an area into bands: a band is cut in half when
// its contours have more than `max_points` points or cross more than
// `max_rows` in height (summed over their edges), and it is at least
// twice `min_height` high.
struct BandLimits {
  std::size_t max_points;
  std::int64_t max_rows;
  std::int64_t min_height;
};

// A band whose edges cross some level line more than this many times is
// written left to right (print_contours), its contours cut into pieces of
// at most kPieceEdges edges.
inline constexpr std::size_t kCrowdedEdges = 32;
inline constexpr std::size_t kPieceEdges = 16;

// Makes contours ready to print: `rings`, whose winding numbers add up to
// 0 or 1 (contours of fill_area, rounded to the grid), become contours
// again on the grid (what rounding folded over is mended, what it
// flattened dropped), cut into horizontal bands as `limits` say, as long
// as halving helps: a cut is made only when it adds fewer points than half
// of the band's.
//
// METAFONT sorts the new edges of each pixel row by insertion (at every
// cull and at shipout), meeting them in the order they are written: a row
// that many edges cross costs it time that grows with the square of their
// number when they come from right to left (the upper edge of a comb, as
// a counterclockwise contour walks it). So a band that more than
// kCrowdedEdges edges cross at some height is written left to right: its
// contours go in the order of their least x, and each of them of more than
// kPieceEdges edges, all of them level or upright (a comb of rectangles),
// is first cut at its points into pieces of kPieceEdges / 2 to kPieceEdges
// edges (the cuts at points as near its middle height as may be), each
// piece closed along the band's left side (level to the band's least x,
// along it up or down to where the piece began, level back). Every edge
// of the contours stays as it was; the closing lines cross no row (level)
// or come in pairs that cancel (on the left side, up in one piece and
// down in the next), so METAFONT fills the same pixels. (Contours with
// slanting edges stay whole: METAFONT smooths the steps of each run of
// edges that head the same way, and a run cut in two may be smoothed
// differently, a pixel here and there.) A band left as it is keeps its
// contours in their order.
//
// All cuts together (of bands, and each piece's two closing points) add
// no more points than the area has: the bands hold at most twice the
// area's points, and a band may stay over the limits (one that many edges
// cross from bottom to top) or whole contours. `band` receives each
// band's contours, bottom up; a band may be culled apart from the next,
// never inside.
void print_contours(const std::vector<GridRing>& rings, const BandLimits& limits,
                    const std::function<void(const std::vector<GridRing>&)>& band);

}  // namespace vardek

#endif  // VARDEK_GEOMETRY_POLYGON_FILL_H_
