// The lines of shaded areas and their draw statements; tested in tests/metafont/shade_text_test.cc.

#include "metafont/shade_text.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "geometry/polygon_fill.h"
#include "metafont/compact_layout.h"
#include "metafont/cull_policy.h"
#include "metafont/fill_text.h"

namespace vardek {

namespace {

Point millimetres(GridPoint p) { return {static_cast<double>(p.x) / 1000, static_cast<double>(p.y) / 1000}; }

}  // namespace

bool cut_shade(FillJob& job) {
  const ShadeStyle& shade = job.shade;
  if (!(shade.spacing > 0)) return false;
  std::vector<Ring> rings;
  rings.reserve(job.rings.size());
  for (const GridRing& ring : job.rings) {
    Ring& r = rings.emplace_back();
    r.reserve(ring.size());
    for (const GridPoint& p : ring) r.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  }
  // The contours' winding numbers are 0 or 1: either rule does.
  std::vector<Point> ends;
  for (int k = 0; k < (shade.crossed ? 2 : 1); ++k) {
    if (hatch_area(rings, FillRule::kNonZero, nullptr, shade.spacing, shade.angles[k], ends) != Hatching::kDrawn) {
      return false;
    }
  }
  CullPolicy culls = shade.culls;
  job.lines.clear();
  job.line_culls.clear();
  for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
    const GridPoint ga{std::llround(ends[i].x), std::llround(ends[i].y)};
    const GridPoint gb{std::llround(ends[i + 1].x), std::llround(ends[i + 1].y)};
    if (ga == gb) continue;
    if (!job.lines.empty() && culls.take_due()) job.line_culls.push_back(job.lines.size() / 2);
    culls.add_line(static_cast<double>(std::llabs(gb.y - ga.y)) / 1000);
    job.lines.push_back(ga);
    job.lines.push_back(gb);
  }
  return true;
}

bool write_shade(OutputFile& out, const FillJob& job, CullWriter& culls, MetafontWork& cost) {
  char pickup[kMaxPickupChars];
  out.write(pickup, static_cast<std::size_t>(append_pickup(pickup, job.pickup_mm) - pickup));
  if (job.lines.empty()) return false;
  out.write(kShadeBegin);
  std::size_t next_cull = 0;
  for (std::size_t k = 0; k * 2 + 1 < job.lines.size(); ++k) {
    if (next_cull < job.line_culls.size() && job.line_culls[next_cull] == k) {
      culls.between();
      ++next_cull;
    }
    char text[2 * kMaxGridPointChars + 16];
    char* end = append_text(text, "draw ");
    end = append_grid_point(end, job.lines[2 * k]);
    const std::size_t first = static_cast<std::size_t>(end - text);
    char second[kMaxGridPointChars];
    const auto second_size = static_cast<std::size_t>(append_grid_point(second, job.lines[2 * k + 1]) - second);
    // The line breaks after "--" when the whole would be too long.
    end = append_text(end, first + 2 + second_size + 1 > kMaxLineChars ? "--\n  " : "--");
    end = append_text(end, std::string_view(second, second_size));
    end = append_text(end, ";\n");
    out.write(text, static_cast<std::size_t>(end - text));
    cost.line(millimetres(job.lines[2 * k]), millimetres(job.lines[2 * k + 1]), job.shade.pen / 1000, false);
    cost.statements(1);
  }
  out.write(kShadeEnd);
  return true;
}

}  // namespace vardek
