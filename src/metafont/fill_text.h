// The filled areas of the compact output (compact_layout.h): an area cut
// into bands, and the text of its bands, a group of fill statements (of
// unfill statements, when it erases) with a cull between bands.

#ifndef VARDEK_METAFONT_FILL_TEXT_H_
#define VARDEK_METAFONT_FILL_TEXT_H_

#include "geometry/polygon_fill.h"
#include "metafont/compact_chunk.h"
#include "metafont/cull_policy.h"
#include "metafont/metafont_work.h"
#include "platform/output_file.h"

namespace vardek {

// The longest text of a point on the grid: "(x,y)", two numbers of at most
// 19 digits, a sign, a point and "mm" each.
inline constexpr std::size_t kMaxGridPointChars = 64;

// Writes a point of the grid as "(x,y)", the numbers in millimetres with
// three decimals, at `out` (room for kMaxGridPointChars); returns the end.
char* append_grid_point(char* out, GridPoint p);

// Cuts the area's contours into bands as print_contours does, works out
// each band's ink as `sampler` samples it, and lets the contours go (on a
// helper thread).
void cut_fill(FillJob& job, const BandLimits& limits, const InkSampler& sampler);

// Writes the fill statements of an area, band by band (the cull before it
// is the caller's): the group's beginning, a cull between bands from
// `culls`, each contour a "fill (x,y)--...--cycle;" ("unfill" when the
// area erases) on lines of at most kMaxLineChars characters, the group's
// end. An area without bands writes nothing. Returns whether it wrote
// anything. `cost` learns of each band's ink and statement.
bool write_fill(OutputFile& out, const FillJob& job, CullWriter& culls, MetafontWork& cost);

// Writes a filled or shaded area: the cull before it (job.cull) when it
// writes anything, else the fold it calls for is carried on (CullWriter),
// then its fill statements (write_fill) or its shade (write_shade).
void write_area(OutputFile& out, const FillJob& job, CullWriter& culls, MetafontWork& cost);

}  // namespace vardek

#endif  // VARDEK_METAFONT_FILL_TEXT_H_
