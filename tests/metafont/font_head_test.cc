// The head of a font: the design size within what a font may have, and the
// parameters TeX reads, worked out from the character's height and depth.

#include "metafont/font_head.h"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

TEST(FontHead, TheDesignSizeIsTheHeightWithinAFontsLimits) {
  // A design size lies from 1 pt (0.35 mm) up to below 2048 pt (719.8 mm).
  const struct {
    float height;
    std::int32_t size;
  } cases[] = {
      {25, 25}, {1, 1}, {719, 719}, {720, 719}, {32767, 719}, {0, 1}, {-10, 10}, {-32768, 719},
  };
  for (const auto& c : cases) EXPECT_EQ(design_size_mm(c.height), c.size) << c.height;
}

TEST(FontHead, ParametersAreSharesOfTheQuad) {
  // Space, stretch, shrink and extra space a third, a sixth, a ninth and a
  // ninth of the quad, to the nearest thousandth; the x-height the part of
  // the character above the baseline, scaled as the design size is.
  const struct {
    float height;
    std::int32_t depth;
    std::string size, space, stretch, shrink, x_height;
  } cases[] = {
      {25, 0, "25.000", "8.333", "4.167", "2.778", "25.000"},
      {10, 2500, "10.000", "3.333", "1.667", "1.111", "7.500"},
      {3, 1000, "3.000", "1.000", "0.500", "0.333", "2.000"},
      {10, 10000, "10.000", "3.333", "1.667", "1.111", "0.000"},
      {719, 0, "719.000", "239.667", "119.833", "79.889", "719.000"},
      // Beyond the design size's limits the shares follow the design size.
      {1000, 250000, "719.000", "239.667", "119.833", "79.889", "539.250"},
      {0, 0, "1.000", "0.333", "0.167", "0.111", "1.000"},
      {-10, 0, "10.000", "3.333", "1.667", "1.111", "10.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(font_parameters(c.height, c.depth),
              "font_size " + c.size + "mm#;\nfont_slant 0;\nfont_normal_space " + c.space +
                  "mm#;\nfont_normal_stretch " + c.stretch + "mm#;\nfont_normal_shrink " + c.shrink +
                  "mm#;\nfont_x_height " + c.x_height + "mm#;\nfont_quad " + c.size + "mm#;\nfont_extra_space " +
                  c.shrink + "mm#;\nfont_coding_scheme \"FONTSPECIFIC\";\nfont_identifier \"VARDEK\";\n")
        << c.height << " mm, " << c.depth << " below";
  }
}

}  // namespace
}  // namespace vardek
