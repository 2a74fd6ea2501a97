// Writes a seeded, realistic HPGL drawing of N segments to standard output:
// polylines of a random walk, one statement a line, the way CAD and
// plotting programs write them:
//
//   PU x,y;
//   PD;
//   PA x,y,x,y,...;
//
// with 5 to 60 points a polyline, x in 0..16000 and y in 0..11000.
//
// usage: make_drawing SEGMENTS [SEED] > drawing.plt

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
  int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
};

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_drawing SEGMENTS [SEED]\n");
    return 2;
  }
  long long segments = std::strtoll(argv[1], nullptr, 10);
  Random rng{argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1};
  std::string out;
  out.reserve(1 << 20);
  auto number = [&](int v) {
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  auto flush = [&] {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  };
  out += "IN;SP1;\n";
  int x = rng.between(0, 16000), y = rng.between(0, 11000);
  while (segments > 0) {
    int points = rng.between(5, 60);
    if (points > segments) points = static_cast<int>(segments);
    segments -= points;
    x = rng.between(0, 16000);
    y = rng.between(0, 11000);
    out += "PU";
    number(x);
    out += ',';
    number(y);
    out += ";\nPD;\nPA";
    for (int i = 0; i < points; ++i) {
      x = clamp(x + rng.between(-150, 150), 0, 16000);
      y = clamp(y + rng.between(-150, 150), 0, 11000);
      if (i > 0) out += ',';
      number(x);
      out += ',';
      number(y);
    }
    out += ";\n";
    if (out.size() > (1 << 20) - 4096) flush();
  }
  out += "PU;SP0;\n";
  flush();
  return std::fflush(stdout) == 0 ? 0 : 1;
}
