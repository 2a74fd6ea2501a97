// A seeded, realistic HPGL drawing for benchmarks: polylines of a random
// walk, one statement a line, the way CAD and plotting programs write them:
//
//   PU x,y;
//   PD;
//   PA x,y,x,y,...;
//
// with 5 to 60 points a polyline, x in 0..16000 and y in 0..11000. The
// same seed gives the same drawing on every platform.

#ifndef VARDEK_BENCH_DRAWING_GENERATOR_H_
#define VARDEK_BENCH_DRAWING_GENERATOR_H_

#include <cstdint>
#include <functional>
#include <string>

namespace vardek::bench {

// Produces a drawing of exactly `segments` pen-down segments, handing it
// out in pieces of about 1 MiB.
void generate_drawing(std::uint64_t segments, std::uint64_t seed,
                      const std::function<void(const std::string&)>& emit);

// The whole drawing as one string.
std::string drawing_text(std::uint64_t segments, std::uint64_t seed);

}  // namespace vardek::bench

#endif  // VARDEK_BENCH_DRAWING_GENERATOR_H_
