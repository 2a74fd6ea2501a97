// Writes a seeded benchmark drawing of N segments to standard output.
//
// usage: make_drawing SEGMENTS [SEED] > drawing.plt

#include <cstdio>
#include <cstdlib>

#include "drawing_generator.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_drawing SEGMENTS [SEED]\n");
    return 2;
  }
  const auto segments = std::strtoull(argv[1], nullptr, 10);
  const auto seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
  vardek::bench::generate_drawing(segments, seed, [](const std::string& piece) {
    std::fwrite(piece.data(), 1, piece.size(), stdout);
  });
  return std::fflush(stdout) == 0 ? 0 : 1;
}
