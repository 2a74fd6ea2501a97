// A character's outline: the ground its ink covers (glyph_ink.h) as
// contours of whole font units, for a Type 1 font.
//
// Strokes become the outline of their round pen, with round ends and
// joins, grown by kStrokeGrowMm all round so that strokes that only touch
// (hatching whose lines lie a pen's width apart) overlap instead of
// leaving a hairline between them; the arcs are polygons whose corners lie
// at most arc_tolerance_mm() off the circle. Then the items are added and
// taken away in their order. The work is cut into tiles, each taking the
// items that reach into it in order, a batch at a time, so that an area
// that erases is cut out of the little ink near it only, and tiles are
// shared out among helper threads; the tiles are joined at the end.
// Clipper (Debian's libpolyclipping) does the polygon arithmetic, on a
// grid of kSubunits to the font unit, and the joined outline is rounded to
// whole units.
//
// The contours do not cross: outer ones run counterclockwise (y upward),
// holes clockwise, as a Type 1 font wants them.

#ifndef VARDEK_OUTLINE_OUTLINE_H_
#define VARDEK_OUTLINE_OUTLINE_H_

#include <cstdint>
#include <vector>

#include "outline/glyph_ink.h"

namespace vardek {

inline constexpr double kStrokeGrowMm = 0.0005;
inline constexpr int kSubunits = 16;

// How finely a pen's circle is drawn. Fine: its polygon's edges lie at
// most 1/50 of the radius inside the circle, but from 0.5 to 5
// micrometres. Coarse: at most kCoarseArcMm, a quarter of a pixel at 600
// dpi (METAFONT's own pens there are coarser still), for a glyph that
// would otherwise have more points than a font's reader takes. Either way
// at least half a font unit (finer corners would only be rounded away)
// and at most a quarter of the radius.
enum class Arcs { kFine, kCoarse };
inline constexpr double kCoarseArcMm = 0.010;
double arc_tolerance_mm(double radius_mm, Arcs arcs = Arcs::kFine);

// A point of an outline, in whole font units.
struct UnitPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};
using Contour = std::vector<UnitPoint>;

struct Outline {
  std::vector<Contour> contours;
  std::uint64_t points() const;
};

// The outline of `ink` at `units_per_mm` font units to the millimetre,
// worked out with up to `helpers` helper threads, its pens' circles drawn
// as `arcs` says. Every coordinate of the ink times `units_per_mm` must lie
// within +-2^26. The same ink gives the same contours, point for point,
// however many helpers there are.
Outline outline_glyph(const GlyphInk& ink, double units_per_mm, unsigned helpers, Arcs arcs = Arcs::kFine);

}  // namespace vardek

#endif  // VARDEK_OUTLINE_OUTLINE_H_
