// METAFONT's scaled arithmetic, with values worked out from mf.web's
// definitions: a numeric token rounded to the nearest 2^-16 (round_decimals,
// a half rounded up), products and quotients rounded to the nearest (a half
// away from zero), and the limits where METAFONT complains.

#include "metafont/scaled.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace vardek {
namespace {

TEST(Scaled, NumericTokensAreRoundedAsMetafontRoundsThem) {
  const struct {
    std::string_view whole, fraction;
    Scaled value;
    bool accepted;
  } cases[] = {
      {"2", "84528", 186468, true},  // plain METAFONT's mm#: 0.84528 * 65536 = 55396.26
      {"25", "000", 25 * kUnity, true},
      {"0", "1", 6554, true},                // 6553.6
      {"", "5", kUnity / 2, true},           // ".5"
      {"0", "00001", 1, true},               // 0.655
      {"0", "0000076", 0, true},             // 0.498
      {"0", "0000077", 1, true},             // 0.505
      {"0", "00000762939453125", 1, true},   // exactly a half: up
      {"0", "000000000000000009", 0, true},  // an 18th digit does not count
      {"1", "23456789", 80909, true},        // 80908.9
      {"4095", "99999", (4096 << 16) - 1, true},
      {"0", "9999999", kUnity, true},          // rounds up to a whole number
      {"4095", "9999999", 4096 << 16, false},  // ... and then too large
      {"4096", "", 4096 << 16, false},
      {"32768", "", kElGordo, false},  // "Enormous number has been reduced"
      {"99999999999", "5", kElGordo, false},
  };
  for (const auto& c : cases) {
    Scaled value = -1;
    EXPECT_EQ(numeric_token(c.whole, c.fraction, value), c.accepted) << c.whole << "." << c.fraction;
    EXPECT_EQ(value, c.value) << c.whole << "." << c.fraction;
  }
}

TEST(Scaled, ProductsAreRoundedToTheNearest) {
  const struct {
    Scaled q, f, product;
    bool overflow;
  } cases[] = {
      {25 * kUnity, 186468, 4661700, false},  // 25mm#: exact
      {186468, 25 * kUnity, 4661700, false},
      {6554, 186468, 18648, false},  // 0.1mm#: 18648.47
      {1, kUnity / 2, 1, false},     // a half: up
      {-1, kUnity / 2, -1, false},   // ... away from zero
      {1, -kUnity / 2, -1, false},
      {1, kUnity / 2 - 1, 0, false},
      {3, 10923, 1, false},  // 0.50002
      {-7, -3 * kUnity, 21, false},
      {0, kElGordo, 0, false},
      {1 << 30, 1 << 18, kElGordo, true},  // 2^32 overflows
      {-(1 << 30), 1 << 18, -kElGordo, true},
  };
  for (const auto& c : cases) {
    bool overflow = false;
    EXPECT_EQ(take_scaled(c.q, c.f, &overflow), c.product) << c.q << " * " << c.f;
    EXPECT_EQ(overflow, c.overflow) << c.q << " * " << c.f;
  }
}

TEST(Scaled, QuotientsAreRoundedToTheNearest) {
  const struct {
    std::int64_t p, q;
    Scaled quotient;
    bool overflow;
  } cases[] = {
      {1, 3, 21845, false},    // 21845.33
      {2, 3, 43691, false},    // 43690.67
      {1, 1 << 17, 1, false},  // a half: up
      {-1, 1 << 17, -1, false},
      {1, -(1 << 17), -1, false},
      {-2, -3, 43691, false},
      {16 * 4661700, 4661700, 16 * kUnity, false},
      {(1 << 15) - 1, 1, ((1 << 15) - 1) * kUnity, false},
      {1 << 15, 1, kElGordo, true},
      {-(1 << 15), 1, -kElGordo, true},
  };
  for (const auto& c : cases) {
    bool overflow = false;
    EXPECT_EQ(make_scaled(c.p, c.q, &overflow), c.quotient) << c.p << " / " << c.q;
    EXPECT_EQ(overflow, c.overflow) << c.p << " / " << c.q;
  }
}

}  // namespace
}  // namespace vardek
