// Micro-benchmarks of the two hot paths: the statement reader with the
// interpreter over a drawing in memory (alone, and with three helper
// threads), and the number formatting.

#include <benchmark/benchmark.h>

#include <charconv>
#include <vector>

#include "drawing_generator.h"
#include "classic/interpreter.h"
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

}  // namespace

BENCHMARK_MAIN();
