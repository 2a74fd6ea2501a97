// The bands and fill (or unfill) statements of filled areas; tested in tests/metafont/fill_text_test.cc.

#include "metafont/fill_text.h"

#include <cstdint>
#include <string_view>

#include "metafont/compact_layout.h"
#include "metafont/cull_policy.h"
#include "metafont/numbers.h"
#include "metafont/shade_text.h"

namespace vardek {

namespace {

// The group a fill's contours are written in: exact pixels, and clockwise
// contours subtract.
constexpr std::string_view kFillBegin = "begingroup interim autorounding:=0; interim turningcheck:=0;\n";
constexpr std::string_view kFillEnd = "endgroup;\n";

// Writes one contour as a fill statement, or as an unfill statement.
void write_contour(OutputFile& out, const GridRing& ring, bool erase) {
  const std::string_view word = erase ? "unfill " : "fill ";
  out.write(word);
  std::size_t column = word.size();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    char text[kMaxGridPointChars];
    const auto size = static_cast<std::size_t>(append_grid_point(text, ring[i]) - text);
    if (i > 0) {
      // "--" ends the line when the point (with its "--" or the closing
      // "--cycle;") would not fit on it.
      const std::size_t after = i + 1 < ring.size() ? 2 : 8;
      if (column + 2 + size + after > kMaxLineChars) {
        out.write("--\n  ");
        column = 2;
      } else {
        out.write("--");
        column += 2;
      }
    }
    out.write(text, size);
    column += size;
  }
  if (column + 8 > kMaxLineChars) out.write("\n  ");
  out.write("--cycle;\n");
}

}  // namespace

char* append_grid_point(char* out, GridPoint p) {
  *out++ = '(';
  out = append_text(format_signed_thousandths(out, p.x), "mm,");
  out = append_text(format_signed_thousandths(out, p.y), "mm)");
  return out;
}

void cut_fill(FillJob& job, const BandLimits& limits, const InkSampler& sampler) {
  job.bands.clear();
  job.band_ink.clear();
  print_contours(job.rings, limits, [&](const std::vector<GridRing>& band) {
    job.bands.push_back(band);
    sampler.fill(band, job.band_ink.emplace_back());
  });
  job.rings = std::vector<GridRing>();
}

bool write_fill(OutputFile& out, const FillJob& job, CullWriter& culls, MetafontWork& cost) {
  bool first_band = true;
  for (std::size_t i = 0; i < job.bands.size(); ++i) {
    const std::vector<GridRing>& band = job.bands[i];
    if (first_band) {
      out.write(kFillBegin);
    } else {
      culls.between();
    }
    first_band = false;
    for (const GridRing& ring : band) {
      write_contour(out, ring, job.erase);
      cost.statements(1);
    }
    cost.ink(job.band_ink[i], job.erase);
  }
  if (!first_band) out.write(kFillEnd);
  return !first_band;
}

void write_area(OutputFile& out, const FillJob& job, CullWriter& culls, MetafontWork& cost) {
  if (job.bands.empty() && job.lines.empty()) {
    culls.skip(job.cull);
  } else {
    culls.before(job.cull);
  }
  write_fill(out, job, culls, cost);
  write_shade(out, job, culls, cost);
}

}  // namespace vardek
