// What METAFONT can take, at 600 dpi (mode ljfour) with TeX Live's default
// main memory: no point may lie 4096 pixels or more from the origin, and
// the fills need about kWordsPerEdgeRow words for every pixel row each of
// their edges crosses (at most one for each pixel across the character in
// a row) and kWordsPerFillPoint for every point of the band being filled.

#ifndef VARDEK_METAFONT_METAFONT_LIMITS_H_
#define VARDEK_METAFONT_METAFONT_LIMITS_H_

#include <cstdint>

namespace vardek {

inline constexpr double kPixelsPerMm = 600 / 25.4;
inline constexpr double kMaxMetafontMm = 4095 / kPixelsPerMm;
inline constexpr std::uint64_t kMetafontMainMemory = 5000000;
inline constexpr double kWordsPerEdgeRow = 1.02;
inline constexpr double kWordsPerFillPoint = 7;

}  // namespace vardek

#endif  // VARDEK_METAFONT_METAFONT_LIMITS_H_
