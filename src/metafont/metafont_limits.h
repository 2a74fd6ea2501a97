// What METAFONT can take, at 600 dpi (mode ljfour) with TeX Live's default
// main memory, and what its work costs (metafont_cost.h): no point may lie
// 4096 pixels or more from the origin; the picture takes a word for each
// edge in a pixel row and two for each row, the path being filled seven
// for each point, and what METAFONT itself holds about kBaseWords; the
// time is the sum of the work of each kind, weighed with the seconds it
// took on the machine of bench/RESULTS.md.

#ifndef VARDEK_METAFONT_METAFONT_LIMITS_H_
#define VARDEK_METAFONT_METAFONT_LIMITS_H_

#include <cstdint>

namespace vardek {

inline constexpr double kPixelsPerMm = 600 / 25.4;
inline constexpr double kMaxMetafontMm = 4095 / kPixelsPerMm;
inline constexpr std::uint64_t kMetafontMainMemory = 5000000;

// Memory, in words.
inline constexpr double kBaseWords = 13000;
inline constexpr double kWordsPerRow = 2;
inline constexpr double kWordsPerPathPoint = 7;

// Time, in seconds for each unit of work: a statement (read, its path
// made); an edge added to a row (the stroke or fill worked out); an edge
// of the picture walked by a cull or the shipout, and beyond that one in a
// row whose words lie out of order in memory once METAFONT has used more
// than kCachedWords (the processor waits for memory); a step of a row's
// insertion sort; a row passed on the way from one statement to the next.
inline constexpr double kMetafontSecondsPerStatement = 1e-6;
inline constexpr double kMetafontSecondsPerEdgeAdded = 160e-9;
inline constexpr double kMetafontSecondsPerEdgeCulled = 20e-9;
inline constexpr double kMetafontSecondsPerUncachedEdge = 70e-9;
inline constexpr double kMetafontSecondsPerSortStep = 2e-9;
inline constexpr double kMetafontSecondsPerRowTravelled = 11e-9;
inline constexpr double kCachedWords = 600000;

// A character METAFONT takes longer over than this is warned of; beyond
// ten times as long the estimate no longer works the picture out.
inline constexpr double kSlowMetafontSeconds = 30;
inline constexpr double kSettledMetafontSeconds = 10 * kSlowMetafontSeconds;

// The estimate samples at most this many pixel rows, and no more than one
// in this many.
inline constexpr std::int64_t kSampledRows = 64;
inline constexpr std::int64_t kMinSampleStride = 40;

}  // namespace vardek

#endif  // VARDEK_METAFONT_METAFONT_LIMITS_H_
