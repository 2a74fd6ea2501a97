// Micro-benchmarks of the hot paths: the statement reader with the
// interpreter over a drawing in memory (alone, and with three helper
// threads), the number formatting, and the check of a font that --append
// reads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing_generator.h"
#include "classic/interpreter.h"
#include "metafont/font_file.h"
#include "metafont/numbers.h"
#include "platform/byte_source.h"

namespace {

using namespace vardek;

struct CountingSink : SegmentSink {
  std::uint64_t segments = 0;
  std::int64_t checksum = 0;
  void store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) override {
    ++segments;
    checksum += x1 + y1 + x2 + y2;
  }
};

void BM_ReadStatements(benchmark::State& state) {
  const std::string drawing = bench::drawing_text(200000, 1);
  for (auto _ : state) {
    CountingSink sink;
    HpglInterpreter interpreter(sink, static_cast<unsigned>(state.range(0)));
    MemorySource source(drawing);
    interpreter.read_statements(source);
    benchmark::DoNotOptimize(sink.checksum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * drawing.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 200000));
}
BENCHMARK(BM_ReadStatements)->ArgName("helpers")->Arg(0)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Millimetre values as a 25 mm drawing of 16000 units gives them.
std::vector<float> sample_values() {
  std::vector<float> values;
  const float scale = static_cast<float>(25.0 / 11000);
  for (int offset = 0; offset <= 16000; ++offset) values.push_back(scale_coordinate(offset, scale));
  return values;
}

void BM_FormatMillimetres(benchmark::State& state) {
  const std::vector<float> values = sample_values();
  char buffer[kMaxMillimetresChars];
  for (auto _ : state) {
    for (float v : values) benchmark::DoNotOptimize(format_millimetres(buffer, v));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FormatMillimetres);

void BM_FormatWithLibrary(benchmark::State& state) {
  const std::vector<float> values = sample_values();
  char buffer[kMaxMillimetresChars];
  for (auto _ : state) {
    for (float v : values) {
      benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v),
                                             std::chars_format::fixed, 3));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FormatWithLibrary);

// A font of 64 MB for --append to read: the head of one of the fonts the
// tests expect from --standard, then the characters of all of them (lines,
// fills, shades, pens, erasing ink) over and over.
std::string big_font() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(VARDEK_SOURCE_DIR "/tests/data/expected-standard"))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string head, characters;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string font = text.str();
    const std::size_t begin = font.find("beginchar("), end = font.rfind("end;\n");
    if (head.empty()) head = font.substr(0, begin);
    characters += font.substr(begin, end - begin);
  }
  std::string font = head;
  while (font.size() < (std::size_t{64} << 20)) font += characters;
  return font + "end;\n";
}

void BM_ScanFont(benchmark::State& state) {
  const std::string font = big_font();
  for (auto _ : state) {
    MemorySource source(font);
    FontLayout layout;
    if (scan_font(source, 'A', layout) != FontCheck::kFont) state.SkipWithError("not a font");
    benchmark::DoNotOptimize(layout.tail);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * font.size()));
}
BENCHMARK(BM_ScanFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
