// Compares METAFONT's pictures of one character, given as two METAFONT
// files (compiled here, mode ljfour at 600 dpi times MAG) or two GF files,
// and prints the figures of tests/support/gf_compare.h, a line each; the
// comparison is tested in tests/support/gf_compare_test.cc.
//
// usage: gf_compare REFERENCE OTHER [--mag N]
//
// Each file ending in ".mf" is compiled in a scratch directory; anything
// else is read as a GF file (then --mag only labels the resolution).
// Exit status 0 when the figures were printed, 2 on a wrong call, 1 when a
// file could not be compiled or read.

#include "support/gf_compare.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using vardek::test::Bitmap;

Bitmap picture(const std::string& file, int mag, const vardek::test::ScratchDir& work) {
  const bool source = file.size() > 3 && file.compare(file.size() - 3, 3, ".mf") == 0;
  return source ? vardek::test::metafont_glyph(file, mag, work.path()) : vardek::test::read_gf(file);
}

int usage() {
  std::fprintf(stderr, "usage: gf_compare REFERENCE OTHER [--mag N]  (METAFONT files *.mf or GF files)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int mag = 1;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mag" || arg.starts_with("--mag=")) {
      const std::string value = arg == "--mag" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(6);
      char* end = nullptr;
      const long number = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || number < 1 || number > 6) return usage();
      mag = static_cast<int>(number);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return usage();
  try {
    const vardek::test::ScratchDir work_a, work_b;
    const Bitmap a = picture(files[0], mag, work_a), b = picture(files[1], mag, work_b);
    const vardek::test::GlyphComparison c = vardek::test::compare_glyphs(a, b);
    std::printf("dpi %d\n", 600 * mag);
    std::printf("black_reference %lld\n", static_cast<long long>(c.black_a));
    std::printf("black_other %lld\n", static_cast<long long>(c.black_b));
    std::printf("only_reference %lld\n", static_cast<long long>(c.only_a));
    std::printf("only_other %lld\n", static_cast<long long>(c.only_b));
    std::printf("changed_percent %.4f\n", 100 * c.changed_share());
    std::printf("farthest_px %.3f\n", c.farthest());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gf_compare: %s\n", e.what());
    return 1;
  }
  return 0;
}
