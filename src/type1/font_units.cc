// The units of a Type 1 font; tested in tests/type1/type1_font_test.cc.

#include "type1/font_units.h"

#include <cstdio>

namespace vardek {

std::int32_t units_per_design_size(double reach_mm, double design_mm) {
  static constexpr std::int32_t kRound[] = {10000, 8000, 5000, 4000, 2500, 2000, 1250, 1000, 800,
                                            500,   400,  250,  200,  125,  100,  80,   50,   40,
                                            25,    20,   10,   8,    5,    4,    2,    1};
  static_assert(kRound[0] == kMaxUnits);
  for (const std::int32_t units : kRound) {
    // Half a unit for the rounding, and another for the arithmetic.
    if (reach_mm / design_mm * units + 1 <= kMaxCoordinate) return units;
  }
  return 0;
}

std::string unit_fraction(std::int32_t units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10f", 1.0 / units);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace vardek
