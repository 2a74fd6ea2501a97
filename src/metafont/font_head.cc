// The design size and parameters of a font's head; tested in tests/metafont/font_head_test.cc.

#include "metafont/font_head.h"

#include <algorithm>
#include <cmath>

#include "metafont/numbers.h"

namespace vardek {

namespace {

// The largest design size in whole millimetres below 2048 pt.
constexpr std::int32_t kMaxDesignSizeMm = 719;

// A length of `thousandths` of a millimetre in sharp units, as the
// parameters are given.
std::string sharp(std::int64_t thousandths) { return thousandths_text(thousandths) + "mm#"; }

// `quad` thousandths divided by `parts`, to the nearest thousandth.
std::int64_t share(std::int64_t quad, std::int64_t parts) { return (quad + parts / 2) / parts; }

}  // namespace

std::int32_t design_size_mm(float height_mm) {
  const double size = std::fabs(static_cast<double>(height_mm));
  return static_cast<std::int32_t>(std::clamp(size, 1.0, static_cast<double>(kMaxDesignSizeMm)));
}

std::string font_parameters(float height_mm, std::int32_t depth_thousandths) {
  const std::int64_t quad = std::int64_t{design_size_mm(height_mm)} * 1000;
  // The share of the character above the baseline; all of it where no
  // depth can be (a height of 0 or less).
  const auto height = static_cast<std::int64_t>(std::llround(static_cast<double>(height_mm) * 1000));
  const std::int64_t x_height = height > 0 ? (quad * (height - depth_thousandths) + height / 2) / height : quad;
  return "font_size " + sharp(quad) + ";\nfont_slant 0;\nfont_normal_space " + sharp(share(quad, 3)) +
         ";\nfont_normal_stretch " + sharp(share(quad, 6)) + ";\nfont_normal_shrink " + sharp(share(quad, 9)) +
         ";\nfont_x_height " + sharp(x_height) + ";\nfont_quad " + sharp(quad) + ";\nfont_extra_space " +
         sharp(share(quad, 9)) + ";\nfont_coding_scheme \"FONTSPECIFIC\";\nfont_identifier \"VARDEK\";\n";
}

}  // namespace vardek
