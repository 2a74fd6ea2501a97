// How many font units a Type 1 font of vardek's divides its design size
// into. Type 1 interpreters hold numbers in 16.16 fixed point, so every
// coordinate of every character (its outline, its side bearing and width)
// must stay within +-kMaxCoordinate units. The more units, the closer the
// outline's whole units come to the ink: at most kMaxUnits to the design
// size, fewer for a drawing many times wider than high. The number is a
// round one (1, 1.25, 2, 2.5, 4, 5 or 8 times a power of ten), so that
// the FontMatrix's 1/units is written exactly.

#ifndef VARDEK_TYPE1_FONT_UNITS_H_
#define VARDEK_TYPE1_FONT_UNITS_H_

#include <cstdint>
#include <string>

namespace vardek {

inline constexpr std::int32_t kMaxCoordinate = 32000;
inline constexpr std::int32_t kMaxUnits = 10000;

// The most units to a design size of `design_mm` that keep a coordinate of
// up to `reach_mm` from the origin, rounded to a whole unit, within
// kMaxCoordinate; 0 when not even one unit does.
std::int32_t units_per_design_size(double reach_mm, double design_mm);

// 1 / `units` in decimals, as the FontMatrix takes it ("0.0001").
std::string unit_fraction(std::int32_t units);

}  // namespace vardek

#endif  // VARDEK_TYPE1_FONT_UNITS_H_
