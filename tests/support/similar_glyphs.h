// A check for the tests that set two METAFONT files of one character side
// by side: METAFONT (mode ljfour, 600 dpi times `mag`) compiles both, and
// the second picture may differ from the first in at most a share of its
// black pixels, none of them farther from the other picture's ink than a
// distance in pixels (gf_compare.h). Tests that use it need mf
// (REQUIRE_TOOLS, tools.h).

#ifndef VARDEK_TESTS_SIMILAR_GLYPHS_H_
#define VARDEK_TESTS_SIMILAR_GLYPHS_H_

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "support/gf_compare.h"
#include "support/test_support.h"

namespace vardek::test {

// Compares METAFONT's pictures of `mf_a` (the reference) and `mf_b`: the
// first must have ink, and the changed pixels (black in one and not the
// other) may be at most `max_changed_share` of its black pixels and lie at
// most `max_distance_px` from the other picture's ink. Gives the figures
// for further checks; a METAFONT error is a failure.
inline GlyphComparison expect_similar_glyphs(const std::string& mf_a, const std::string& mf_b,
                                             double max_changed_share, double max_distance_px, int mag = 1) {
  ScratchDir work_a, work_b;
  GlyphComparison c;
  try {
    c = compare_glyphs(metafont_glyph(mf_a, mag, work_a.path()), metafont_glyph(mf_b, mag, work_b.path()));
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return c;
  }
  const std::string figures = " (" + std::to_string(c.only_a) + " pixels only in " + mf_a + ", " +
                              std::to_string(c.only_b) + " only in " + mf_b + ", of " + std::to_string(c.black_a) +
                              " black, at " + std::to_string(600 * mag) + " dpi)";
  EXPECT_GT(c.black_a, 0) << mf_a << " has no ink" << figures;
  EXPECT_LE(c.changed_share(), max_changed_share) << "too many pixels changed" << figures;
  EXPECT_LE(c.farthest(), max_distance_px) << "a changed pixel lies too far from the other ink" << figures;
  return c;
}

}  // namespace vardek::test

#endif  // VARDEK_TESTS_SIMILAR_GLYPHS_H_
