// The shades of the compact output (compact_layout.h): a filled area in a
// tone between 0 and 1 drawn as a one-pen plotter shades it, with parallel
// lines of the pen whose ink covers that share of the area, or in the lines
// of a PCL pattern, and the text of those lines, a group of draw
// statements with culls between them.

#ifndef VARDEK_METAFONT_SHADE_TEXT_H_
#define VARDEK_METAFONT_SHADE_TEXT_H_

#include "metafont/compact_chunk.h"
#include "metafont/cull_policy.h"
#include "metafont/metafont_work.h"
#include "platform/output_file.h"

namespace vardek {

// The group a shade's lines are written in.
inline constexpr std::string_view kShadeBegin = "begingroup % shade\n";
inline constexpr std::string_view kShadeEnd = "endgroup;\n";

// Cuts a shaded area (job.shade.spacing > 0) into the lines of its shade
// (on a helper thread), keeping the contours, should the writer yet fill
// it solid (compact_layout.h): the lines at the shade's angles (45
// degrees, or a PCL pattern's) through the character's origin,
// job.shade.spacing apart, the parts inside the area (geometry's
// hatch_area), each running to the area's edge. The pen's round ends reach
// at most half its width beyond, which the next area erasing itself takes
// back: shaded areas side by side (a grey map) meet without a white seam,
// which ends pulled in would leave. A cull comes before each line the cull
// policy calls for. False, leaving the job as it was, when the area is not
// shaded, or when hatch_area finds the lines too dense or the area too
// complex: it is filled solid.
bool cut_shade(FillJob& job);

// Writes the lines of a shade (the cull before it is the caller's): the
// pickup of its pen, the group's beginning, each line a
// "draw (x,y)--(x,y);" after the cull due before it (from `culls`), the
// group's end. A shade without lines writes only its pickup. Returns
// whether it wrote lines. `cost` learns of each line.
bool write_shade(OutputFile& out, const FillJob& job, CullWriter& culls, MetafontWork& cost);

}  // namespace vardek

#endif  // VARDEK_METAFONT_SHADE_TEXT_H_
