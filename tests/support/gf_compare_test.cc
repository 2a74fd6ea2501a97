// Tests of the GF comparison (tests/support/gf_compare.*) and of the check
// built on it (similar_glyphs.h): GF bytes assembled by hand, pictures drawn
// by hand with their differences worked out, and real METAFONT against
// gftype.

#include "support/gf_compare.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/metafont_pixels.h"
#include "support/similar_glyphs.h"
#include "support/test_support.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels black_pixels(const Bitmap& bitmap) {
  Pixels pixels;
  for (int y = bitmap.min_y(); y < bitmap.min_y() + bitmap.height(); ++y) {
    for (int x = bitmap.min_x(); x < bitmap.min_x() + bitmap.width(); ++x) {
      if (bitmap.black(x, y)) pixels.emplace(x, y);
    }
  }
  return pixels;
}

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

TEST(Bitmap, FromRowsPutsTheLastRowAtTheBottom) {
  const Bitmap b = Bitmap::from_rows({"*..", ".#."}, 5, -2);
  EXPECT_EQ(b.min_x(), 5);
  EXPECT_EQ(b.min_y(), -2);
  EXPECT_EQ(b.width(), 3);
  EXPECT_EQ(b.height(), 2);
  EXPECT_EQ(black_pixels(b), (Pixels{{5, -1}, {6, -2}}));
  EXPECT_EQ(b.black_count(), 2);
  EXPECT_FALSE(b.black(4, -1));  // outside the frame
}

// GF commands (gftype's numbers): pre 247, boc 67, boc1 68, eoc 69,
// paint_d d (0-63), paint1 64, skip0 70, skip1 71, new_row_k 74 + k,
// xxx1 239, no_op 244, post 248.
TEST(DecodeGf, ReadsACharacterInABoc1Frame) {
  // Three columns, two rows:  *.*   (row 1)
  //                           .**   (row 0)
  const std::string gf = bytes({247, 131, 0,                   // preamble, no comment
                                239, 3,   'a', 'b', 'c', 244,  // a special and a no_op
                                68,  'Z', 2,   2,   1,   1,    // boc1: m 0..2, n 0..1
                                0,   1,   1,   1,              // white 0, black 1, white 1, black 1
                                75,  2,                        // new row at m 1: black 2
                                69,  248});
  const Bitmap b = decode_gf(gf);
  EXPECT_EQ(b.min_x(), 0);
  EXPECT_EQ(b.min_y(), 0);
  EXPECT_EQ(b.width(), 3);
  EXPECT_EQ(b.height(), 2);
  EXPECT_EQ(black_pixels(b), (Pixels{{0, 1}, {2, 1}, {1, 0}, {2, 0}}));
}

TEST(DecodeGf, ReadsABocFrameLeftOfAndBelowTheOriginAndSkipsRows) {
  // m -2..0, n -4..0: row 0 black at -2; row -1 skipped; row -2 white at
  // -2, black at -1 and 0; row -3 black from -2 to 0, painted with paint1;
  // row -4 started at -1 (new_row_1), black there and at 0.
  const std::string gf = bytes({247, 131, 0,                                  // preamble
                                67,  0,   0,   0,   'Z', 255, 255, 255, 255,  // boc: code, pointer
                                255, 255, 255, 254, 0,   0,   0,   0,         // m -2..0
                                255, 255, 255, 252, 0,   0,   0,   0,         // n -4..0
                                0,   1,                                       // white 0, black 1
                                71,  1,   1,   2,                             // skip1 one row; white 1, black 2
                                70,  64,  0,   64,  3,                        // skip0; white 0, black 3
                                75,  2,                                       // new_row_1; black 2
                                69,  248});
  const Bitmap b = decode_gf(gf);
  EXPECT_EQ(b.min_x(), -2);
  EXPECT_EQ(b.min_y(), -4);
  EXPECT_EQ(b.width(), 3);
  EXPECT_EQ(b.height(), 5);
  EXPECT_EQ(black_pixels(b), (Pixels{{-2, 0}, {-1, -2}, {0, -2}, {-2, -3}, {-1, -3}, {0, -3}, {-1, -4}, {0, -4}}));
}

TEST(DecodeGf, RefusesWhatIsNotACharacter) {
  const std::string pre = bytes({247, 131, 0});
  for (const std::string& gf : {std::string("hello"), std::string(), pre, pre + bytes({248}),
                                pre + bytes({68, 'Z', 0, 0, 0}),           // ends in boc1
                                pre + bytes({68, 'Z', 0, 0, 0, 0, 0, 2}),  // paints two in a one-pixel frame
                                pre + bytes({68, 'Z', 0, 0, 0, 0, 0, 71, 0, 0, 1}),  // paints below the frame
                                pre + bytes({68, 'Z', 0, 0, 0, 0, 0, 250})}) {       // no such command
    EXPECT_THROW(decode_gf(gf), std::runtime_error) << gf.size() << " bytes";
  }
}

TEST(CompareGlyphs, IdenticalPicturesDifferInNothing) {
  const Bitmap a = Bitmap::from_rows({"**.", ".**", "..*"});
  const GlyphComparison c = compare_glyphs(a, a);
  EXPECT_EQ(c.black_a, 5);
  EXPECT_EQ(c.black_b, 5);
  EXPECT_EQ(c.changed(), 0);
  EXPECT_EQ(c.changed_share(), 0);
  EXPECT_EQ(c.farthest(), 0);
}

TEST(CompareGlyphs, TheSamePixelsInOtherFramesAreTheSamePicture) {
  const Bitmap a = Bitmap::from_rows({"*.", "**"}, 10, 20);
  const Bitmap b = Bitmap::from_rows({"....", ".*..", ".**.", "...."}, 9, 19);
  const GlyphComparison c = compare_glyphs(a, b);
  EXPECT_EQ(c.changed(), 0);
  EXPECT_EQ(c.farthest(), 0);
}

// Differences worked out by hand: the share is the changed pixels over the
// reference's black ones, the distance between pixel centres.
TEST(CompareGlyphs, CountsChangedPixelsAndMeasuresTheFarthest) {
  const struct {
    const char* name;
    Bitmap a, b;
    std::int64_t only_a, only_b;
    double share, farthest;
  } cases[] = {
      {"the middle of a 3 by 3 block taken out", Bitmap::from_rows({"***", "***", "***"}),
       Bitmap::from_rows({"***", "*.*", "***"}), 1, 0, 1.0 / 9, 1},
      {"a pixel added beside a block", Bitmap::from_rows({"**.", "**."}), Bitmap::from_rows({"**.", "***"}), 0, 1,
       1.0 / 4, 1},
      {"a pixel added at a block's corner", Bitmap::from_rows({"...", "**.", "**."}),
       Bitmap::from_rows({"..*", "**.", "**."}), 0, 1, 1.0 / 4, std::sqrt(2.0)},
      {"a pixel moved 3 to the right", Bitmap::from_rows({"*..."}), Bitmap::from_rows({"...*"}), 1, 1, 2, 3},
      {"a pixel moved by (3, 4)", Bitmap::from_rows({"*"}, 0, 0), Bitmap::from_rows({"*"}, 3, 4), 1, 1, 2, 5},
      // The pixel at (0, 0) is gone; of the ink left, the nearest is the
      // pixel at (3, 3) (sqrt 18), not the one in the same row (5) nor the
      // one in the same column (6), which distances along the axes would
      // pick.
      {"the nearest ink lies on a diagonal",
       Bitmap::from_rows({"*.....", "......", "......", "...*..", "......", "......", "*....*"}),
       Bitmap::from_rows({"*.....", "......", "......", "...*..", "......", "......", ".....*"}), 1, 0, 1.0 / 4,
       std::sqrt(18.0)},
      {"a stroke one pixel thicker", Bitmap::from_rows({"........", "********", "........"}),
       Bitmap::from_rows({"........", "********", "********"}), 0, 8, 1, 1},
      {"a stroke moved two rows down and cut short at both ends", Bitmap::from_rows({"*****", ".....", "....."}),
       Bitmap::from_rows({".....", ".....", ".***."}), 5, 3, 8.0 / 5, std::sqrt(5.0)},
      {"a hole filled", Bitmap::from_rows({"*****", "*...*", "*...*", "*...*", "*****"}),
       Bitmap::from_rows({"*****", "*****", "*****", "*****", "*****"}), 0, 9, 9.0 / 16, 2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const GlyphComparison c = compare_glyphs(k.a, k.b);
    EXPECT_EQ(c.only_a, k.only_a);
    EXPECT_EQ(c.only_b, k.only_b);
    EXPECT_DOUBLE_EQ(c.changed_share(), k.share);
    EXPECT_DOUBLE_EQ(c.farthest(), k.farthest);
  }
}

TEST(CompareGlyphs, APictureWithoutInkIsInfinitelyFar) {
  const Bitmap ink = Bitmap::from_rows({".*."});
  const Bitmap blank = Bitmap::from_rows({"..."});
  const GlyphComparison lost = compare_glyphs(ink, blank);
  EXPECT_EQ(lost.only_a, 1);
  EXPECT_DOUBLE_EQ(lost.changed_share(), 1);
  EXPECT_EQ(lost.farthest(), std::numeric_limits<double>::infinity());
  const GlyphComparison found = compare_glyphs(Bitmap(), ink);
  EXPECT_EQ(found.only_b, 1);
  EXPECT_EQ(found.changed_share(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(found.farthest(), std::numeric_limits<double>::infinity());
  const GlyphComparison none = compare_glyphs(Bitmap(), blank);
  EXPECT_EQ(none.changed(), 0);
  EXPECT_EQ(none.farthest(), 0);
}

// The transform against the plain search of every pair, on scattered ink
// in frames that overlap in part.
TEST(CompareGlyphs, FarthestIsTheExactDistanceOfEveryPair) {
  std::uint32_t state = 12345;
  auto next = [&state](std::uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Bitmap a(0, 0, 37, 23), b(static_cast<int>(next(9)) - 4, static_cast<int>(next(9)) - 4, 31, 29);
    const std::uint32_t density = 2 + next(30);  // one pixel in `density` black
    for (Bitmap* bitmap : {&a, &b}) {
      for (int y = bitmap->min_y(); y < bitmap->min_y() + bitmap->height(); ++y) {
        for (int x = bitmap->min_x(); x < bitmap->min_x() + bitmap->width(); ++x) {
          if (next(density) == 0) bitmap->set(x, y);
        }
      }
    }
    const Pixels pa = black_pixels(a), pb = black_pixels(b);
    ASSERT_FALSE(pa.empty());
    ASSERT_FALSE(pb.empty());
    std::int64_t farthest = 0, changed = 0;
    for (const auto& [one, other] : {std::pair{&pa, &pb}, std::pair{&pb, &pa}}) {
      for (const auto& [x, y] : *one) {
        if (other->count({x, y}) != 0) continue;
        ++changed;
        std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
        for (const auto& [ox, oy] : *other) {
          nearest =
              std::min<std::int64_t>(nearest, std::int64_t{x - ox} * (x - ox) + std::int64_t{y - oy} * (y - oy));
        }
        farthest = std::max(farthest, nearest);
      }
    }
    const GlyphComparison c = compare_glyphs(a, b);
    EXPECT_EQ(c.changed(), changed);
    EXPECT_DOUBLE_EQ(c.farthest(), std::sqrt(static_cast<double>(farthest)));
  }
}

// A character of two filled squares with corners on whole pixels (at
// 600 dpi times `mag`, `s` is mag): METAFONT blackens exactly the pixels
// inside, 10s by 10s of them from (2s, 3s), and s by s from (20s, 3s).
const char* const kSquares =
    "mode_setup; s := round(hppp * 72.27 / 600);\n"
    "beginchar(\"Z\", 1pt#, 1pt#, 0);\n"
    "fill (2s,3s)--(12s,3s)--(12s,13s)--(2s,13s)--cycle;\n"
    "fill (20s,3s)--(21s,3s)--(21s,4s)--(20s,4s)--cycle;\n"
    "endchar; end\n";

TEST(MetafontGlyph, IsWhatGftypeShowsAtBothResolutions) {
  REQUIRE_TOOLS("mf", "gftype");
  ScratchDir dir;
  write_file(dir / "squares.mf", kSquares);
  for (int mag : {1, 2}) {
    SCOPED_TRACE(mag);
    ScratchDir work;
    const Bitmap b = metafont_glyph(dir / "squares.mf", mag, work.path());
    Pixels expected;
    for (int y = 3 * mag; y < 13 * mag; ++y) {
      for (int x = 2 * mag; x < 12 * mag; ++x) expected.emplace(x, y);
    }
    for (int y = 3 * mag; y < 4 * mag; ++y) {
      for (int x = 20 * mag; x < 21 * mag; ++x) expected.emplace(x, y);
    }
    EXPECT_EQ(black_pixels(b), expected);
    // gf_pixels names each pixel one row up: by the corner gftype marks
    // above the picture's top row.
    Pixels shown;
    for (const auto& [x, y] : gf_pixels(work.path(), "squares." + std::to_string(600 * mag) + "gf")) {
      shown.emplace(x, y - 1);
    }
    EXPECT_EQ(black_pixels(b), shown);
  }
}

TEST(MetafontGlyph, ReportsMetafontsError) {
  REQUIRE_TOOLS("mf");
  ScratchDir dir;
  write_file(dir / "broken.mf", "mode_setup; beginchar(\"Z\", 1pt#, 1pt#, 0); x := 1/0; endchar; end\n");
  try {
    metafont_glyph(dir / "broken.mf", 1, dir.path());
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("METAFONT fails on"), std::string::npos) << e.what();
  }
}

// A fixture against itself, and against a copy whose pen is 0.02 mm (half
// a pixel) wider: its edges move by a quarter of a pixel, so that the
// pixels that change lie next to the other ink (a diagonal step at most).
TEST(ExpectSimilarGlyphs, FindsAFixtureLikeItselfAndSeesAWiderPen) {
  REQUIRE_TOOLS("mf");
  const std::string house = std::string(VARDEK_SOURCE_DIR) + "/tests/data/expected-standard/house.mf";
  const GlyphComparison same = expect_similar_glyphs(house, house, 0, 0);
  EXPECT_GT(same.black_a, 0);
  EXPECT_EQ(same.changed(), 0);

  ScratchDir dir;
  std::string text = read_file(house);
  const std::string pen = "pencircle scaled 0.3mm";
  ASSERT_NE(text.find(pen), std::string::npos);
  text.replace(text.find(pen), pen.size(), "pencircle scaled 0.32mm");
  const std::string wider = dir / "wider.mf";
  write_file(wider, text);
  const GlyphComparison c = expect_similar_glyphs(house, wider, 0.5, std::sqrt(2.0));
  // METAFONT's polygon of the wider pen does not hold the narrower one
  // everywhere: some pixels go, more come.
  EXPECT_GT(c.only_b, c.only_a);

  // The same pair against bounds it exceeds fails the check, once each.
  for (const auto& [share, distance, complaint] :
       {std::tuple{0.0, 100.0, "too many pixels changed"}, std::tuple{1.0, 0.5, "too far"}}) {
    testing::TestPartResultArray failures;
    {
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      expect_similar_glyphs(house, wider, share, distance);
    }
    ASSERT_EQ(failures.size(), 1) << complaint;
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(complaint), std::string::npos)
        << failures.GetTestPartResult(0).message();
  }
}

}  // namespace
}  // namespace vardek::test
