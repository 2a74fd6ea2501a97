/*
 * Builds an HPGL drawing from random-walk polylines. Each polyline is a pen-up move followed by a
 * single PA statement of up to 60 points. The text is buffered and passed to emit in pieces,
 * always ending with one final call. drawing_text joins those pieces into one string.
 */
#include "drawing_generator.h"

#include <charconv>

namespace vardek::bench {

namespace {

// splitmix64: the same sequence on every platform and library.
struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int between(int lo, int hi) {
    // The range includes both ends: between(5, 60) takes next() modulo 56, giving 5 to 60.
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
};

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

void generate_drawing(std::uint64_t segments, std::uint64_t seed,
                      const std::function<void(const std::string&)>& emit) {
  Random rng{seed};
  std::string out;
  out.reserve(1 << 20);
  auto number = [&](int v) {
    char buf[16];
    // Sixteen bytes hold any int; the longest is 11 characters.
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  out += "IN;SP1;\n";
  while (segments > 0) {
    auto points = static_cast<std::uint64_t>(rng.between(5, 60));
    // The last polyline is shortened so the point counts sum to segments; zero segments emits only
    // the head and tail.
    if (points > segments) points = segments;
    segments -= points;
    int x = rng.between(0, 16000);
    int y = rng.between(0, 11000);
    out += "PU";
    number(x);
    out += ',';
    number(y);
    out += ";\nPD;\nPA";
    for (std::uint64_t i = 0; i < points; ++i) {
      x = clamp(x + rng.between(-150, 150), 0, 16000);
      y = clamp(y + rng.between(-150, 150), 0, 11000);
      if (i > 0) out += ',';
      number(x);
      out += ',';
      number(y);
    }
    out += ";\n";
    // 60 points of at most 12 characters each stay well under 4096 bytes, so the reserved MiB is
    // never outgrown.
    if (out.size() > (1 << 20) - 4096) {
      emit(out);
      out.clear();
    }
  }
  out += "PU;SP0;\n";
  emit(out);
}

std::string drawing_text(std::uint64_t segments, std::uint64_t seed) {
  std::string all;
  generate_drawing(segments, seed, [&](const std::string& piece) { all += piece; });
  return all;
}

}  // namespace vardek::bench
