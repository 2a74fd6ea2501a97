// The TFM file written as METAFONT writes it, checked here on small fonts
// worked out by hand from mf.web's rules (the file's layout, the check sum,
// the merging of heights, the limits); tests/program/tfm_test.cc compares
// it byte for byte with METAFONT's own.

#include "tex/tfm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vardek {
namespace {

constexpr Scaled kPoint = kUnity;

// The TFM file's words.
struct Tfm {
  std::string bytes;
  std::uint32_t word(std::size_t k) const {
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < 4; ++i) w = w << 8 | static_cast<unsigned char>(bytes.at(4 * k + i));
    return w;
  }
  std::uint32_t half(std::size_t k) const {
    return static_cast<unsigned char>(bytes.at(2 * k)) << 8 | static_cast<unsigned char>(bytes.at(2 * k + 1));
  }
};

TEST(Tfm, AFontOfOneCharacter) {
  FontMetrics m;
  m.design_size = 10 * kPoint;
  m.parameters = {kPoint / 4, 5 * kPoint};  // slant 0.25, space 5 pt
  m.characters.push_back({65, 5 * kPoint, 10 * kPoint, 0, 0});
  const Tfm t{tfm_bytes(m)};
  // 6 words of sizes, 2 of header, 1 character, widths 0 and 0.5,
  // heights 0 and 1, depths 0, italic corrections 0, 2 parameters.
  const std::vector<std::uint32_t> expected = {
      // lf, lh, bc, ec, nw, nh, nd, ni, nl, nk, ne, np (two bytes each)
      17 << 16 | 2, 65 << 16 | 65, 2 << 16 | 2, 1 << 16 | 1, 0, 2,
      // The check sum: b1 = b3 = bc, b2 = b4 = ec, then with
      // x = 0.5 * 2^20 + (65 + 4) * 2^22: b1 = (2 b1 + x) mod 255 = 219,
      // b2 = (2 b2 + x) mod 253 = 225, b3 mod 251 = 39, b4 mod 247 = 77.
      0xDBE1274D,
      10u << 20,   // the design size, 10 pt
      0x01100000,  // width 1, height 1, depth 0, italic 0
      0, 0x00080000, 0, 0x00100000, 0, 0,
      0x00040000,  // the slant as it is
      0x00080000,  // space, in design sizes
  };
  ASSERT_EQ(t.bytes.size(), 4 * expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(t.word(k), expected[k]) << "word " << k;
  EXPECT_EQ(tfm_check_sum(m), 0xDBE1274Du);
}

TEST(Tfm, SeventeenHeightsAreMergedIntoFifteen) {
  // Heights of 1 to 17 pt: METAFONT's threshold is 1 pt, and skimp merges
  // the first two pairs (1 and 2 pt into 1.5, 3 and 4 pt into 3.5) before
  // the excess is used up.
  FontMetrics m;
  m.design_size = 20 * kPoint;
  for (int k = 1; k <= 17; ++k) m.characters.push_back({k, kPoint, k * kPoint, 0, 0});
  const Tfm t{tfm_bytes(m)};
  EXPECT_EQ(t.half(5), 16u);  // nh
  const std::size_t char_info = 6 + 2;
  const std::vector<int> index = {1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int k = 1; k <= 17; ++k) {
    EXPECT_EQ(t.word(char_info + static_cast<std::size_t>(k - 1)) >> 16 & 0xFF,
              static_cast<unsigned>(index[k - 1] * 16))
        << k;
  }
  // The heights in design sizes, 2^20 to 1: 1.5/20, 3.5/20, 5/20, ... 17/20.
  const std::size_t heights = char_info + 17 + 2;  // behind the two widths
  EXPECT_EQ(t.word(heights), 0u);
  EXPECT_EQ(t.word(heights + 1), 78643u);
  EXPECT_EQ(t.word(heights + 2), 183501u);
  EXPECT_EQ(t.word(heights + 3), 262144u);
  EXPECT_EQ(t.word(heights + 15), 891290u);
}

TEST(Tfm, MetricsOutOfRangeAreCutAsMetafontCutsThem) {
  FontMetrics m;
  m.design_size = 0;                                    // none set: 128 pt
  m.characters.push_back({0, 3000 * kPoint, 0, 0, 0});  // 2048 pt or more: just below
  Tfm t{tfm_bytes(m)};
  EXPECT_EQ(t.word(7), 128u << 20);
  // Cut to 2048 pt - 2^-16 first, then to the most a dimension may be,
  // 16 * 128 pt - 5 * 2^-16: 16777215.375 as a fix_word.
  EXPECT_EQ(t.word(2 + 6 + 1 + 1), 0x00FFFFFFu);

  m.design_size = 100 * kPoint;
  t.bytes = tfm_bytes(m);
  EXPECT_EQ(t.word(7), 100u << 20);
  // At most 16 * 100 pt - 2^-16 - (100 pt div 2^21) scaled, which is
  // 16777215.36 as a fix_word.
  EXPECT_EQ(t.word(2 + 6 + 1 + 1), 16777215u);

  // A character code beyond 255 counts modulo 256; no characters at all
  // leave bc = 1 and ec = 0.
  FontMetrics none;
  none.design_size = 10 * kPoint;
  t.bytes = tfm_bytes(none);
  EXPECT_EQ(t.half(2), 1u);
  EXPECT_EQ(t.half(3), 0u);
  EXPECT_EQ(t.half(0), 6u + 2 + 0 + 1 + 1 + 1 + 1);
}

TEST(Tfm, ALaterCharacterOfACodeReplacesTheEarlier) {
  FontMetrics once, twice;
  once.design_size = twice.design_size = 10 * kPoint;
  once.characters.push_back({66, 2 * kPoint, kPoint, 0, 0});
  twice.characters.push_back({66, 7 * kPoint, 3 * kPoint, kPoint, 0});
  twice.characters.push_back({66, 2 * kPoint, kPoint, 0, 0});
  EXPECT_EQ(tfm_bytes(twice), tfm_bytes(once));
}

}  // namespace
}  // namespace vardek
