// The TFM file vardek works out from its own METAFONT text, set against
// METAFONT's: fonts the program writes (one character of a fixture, the
// classic call's output, three drawings by --append with depths, a font of
// more heights and depths than a TFM holds, a character wider than 16 design
// sizes) are compiled by METAFONT in mode ljfour, and the bytes of its TFM,
// tftopl's account of it and the check sum in its GF file must be those of
// tfm_bytes of what the reader read.

#include "tex/tfm.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "metafont/font_reader.h"
#include "platform/byte_source.h"
#include "support/program_test.h"
#include "support/test_support.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

void convert(const ScratchDir& dir, const std::vector<std::string>& args) {
  const RunResult r = vardek(args, {.cwd = dir.path()});
  ASSERT_EQ(r.status, 0) << r.output;
}

// What the reader makes of a METAFONT file: its metrics, and how many
// strokes and areas (erasing ones too) its characters have.
struct Read {
  FontReadResult result;
  FontMetrics metrics;
  std::size_t strokes = 0, areas = 0, erasing = 0;
};

Read read_back(const std::string& path) {
  Read r;
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0) << path;
  if (fd < 0) return r;
  FileSource source(fd);
  r.result = read_font(source, r.metrics, [&](int, GlyphInk& ink) {
    for (const GlyphInk::Item& item : ink.items) {
      (item.area ? r.areas : r.strokes) += 1;
      r.erasing += item.erases ? 1 : 0;
    }
    return true;
  });
  ::close(fd);
  return r;
}

// The check sum gftype shows for a GF file, as an unsigned number.
std::uint32_t gf_check_sum(const ScratchDir& dir, const std::string& gf) {
  const RunResult r = run_program("/usr/bin/env", {"env", "gftype", gf}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.output;
  const double sum = number_after(r.output, "check sum = ");
  EXPECT_FALSE(std::isnan(sum)) << r.output;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(sum));
}

// Compiles `name`.mf with METAFONT and checks our TFM against its TFM,
// tftopl's listing and its GF file's check sum. Returns what was read.
Read compare_with_metafont(const ScratchDir& dir, const std::string& name) {
  const RunResult mf = run_program(
      "/usr/bin/env", {"env", "mf", "\\mode=ljfour; mag=1; nonstopmode; input " + name}, {.cwd = dir.path()});
  EXPECT_EQ(mf.status, 0) << read_file(dir / (name + ".log"));
  Read r = read_back(dir / (name + ".mf"));
  EXPECT_EQ(r.result.status, FontReading::kRead) << name << " line " << r.result.line;
  const std::string theirs = read_file(dir / (name + ".tfm"));
  const std::string ours = tfm_bytes(r.metrics);
  EXPECT_EQ(ours.size(), theirs.size()) << name;
  for (std::size_t k = 0; k < std::min(ours.size(), theirs.size()); ++k) {
    if (ours[k] != theirs[k]) {
      ADD_FAILURE() << name << ": the TFM files differ first at byte " << k;
      break;
    }
  }
  write_file(dir / "ours.tfm", ours);
  const RunResult their_list = run_program("/usr/bin/env", {"env", "tftopl", name + ".tfm"}, {.cwd = dir.path()});
  const RunResult our_list = run_program("/usr/bin/env", {"env", "tftopl", "ours.tfm"}, {.cwd = dir.path()});
  EXPECT_EQ(our_list.status, 0) << our_list.errors;
  EXPECT_EQ(our_list.errors, "");
  EXPECT_EQ(our_list.output, their_list.output) << name;
  EXPECT_EQ(tfm_check_sum(r.metrics), gf_check_sum(dir, name + ".600gf")) << name;
  return r;
}

// Counts the statements of a kind at the start of a line.
std::size_t statements(const std::string& text, const std::string& word) {
  return occurrences(text, "\n" + word + " ");
}

TEST(Tfm, OneCharacterOfEachFixtureAsMetafontHasIt) {
  REQUIRE_TOOLS("mf", "tftopl", "gftype");
  // Shades, unfills, undraws, fills with holes, pens of several widths.
  for (const std::string name :
       {"gnuplot_shading", "gnuplot_keybox", "pstoedit_chess_plot", "pstoedit_holes_fill", "fig2dev_widths"}) {
    ScratchDir dir;
    convert(dir,
            {"-s", std::string(VARDEK_SOURCE_DIR) + "/tests/data/fixtures/" + name + ".hpgl", name + ".mf", "25"});
    const Read r = compare_with_metafont(dir, name);
    // Every draw and undraw a stroke, every group of fills an area or more.
    const std::string text = read_file(dir / (name + ".mf"));
    EXPECT_EQ(r.strokes, statements(text, "draw") + statements(text, "undraw")) << name;
    EXPECT_GE(r.areas, occurrences(text, "interim turningcheck:=0;")) << name;
    EXPECT_LE(r.areas, statements(text, "fill") + statements(text, "unfill")) << name;
  }
}

TEST(Tfm, TheClassicOutputsDesignSizeIsMetafontsDefault) {
  REQUIRE_TOOLS("mf", "tftopl", "gftype");
  ScratchDir dir;
  convert(dir, {std::string(VARDEK_SOURCE_DIR) + "/examples/house.plt", "house.mf", "25"});
  const Read r = compare_with_metafont(dir, "house");
  EXPECT_EQ(r.metrics.design_size, 0);  // METAFONT makes it 128 pt
  convert(dir, {"-k", std::string(VARDEK_SOURCE_DIR) + "/examples/house.plt", "compact.mf", "25"});
  compare_with_metafont(dir, "compact");
}

TEST(Tfm, AFontOfThreeDrawingsWithDepths) {
  REQUIRE_TOOLS("mf", "tftopl", "gftype");
  ScratchDir dir;
  write_file(dir / "square.plt", "IN;SP1;PU0,0;PD100,0,100,100,0,100,0,0;PU;");
  write_file(dir / "wide.plt", "IN;SP1;PU0,0;PD200,0;PA200,100,0,100,0,0;PU;");
  write_file(dir / "triangle.plt", "IN;SP1;PU0,0;PD100,0;PA50,100,0,0;PU;");
  convert(dir, {"-s", "-c", "A", "square.plt", "three.mf", "10"});
  convert(dir, {"-s", "-a", "-c", "B", "-d", "2.5", "wide.plt", "three.mf", "20"});
  convert(dir, {"-a", "-c", "67", "-p", "0.45", "-d", "1", "triangle.plt", "three.mf", "5"});
  const Read r = compare_with_metafont(dir, "three");
  ASSERT_EQ(r.metrics.characters.size(), 3u);
  EXPECT_EQ(r.metrics.characters[2].code, 67);
}

TEST(Tfm, MoreHeightsAndDepthsThanATfmHoldsAreMergedAsMetafontMergesThem) {
  REQUIRE_TOOLS("mf", "tftopl", "gftype");
  ScratchDir dir;
  write_file(dir / "square.plt", "IN;SP1;PU0,0;PD400,0,400,300,0,300,0,0;");
  write_file(dir / "wide.plt", "IN;SP1;PU0,0;PD8000,0,8000,100;");
  // 22 heights and 21 depths; the first character's 3 mm is the design
  // size, and the last character is 80 times as wide as it is high (53
  // design sizes: cut to below 16).
  convert(dir, {"-s", "-c", "33", "square.plt", "many.mf", "3"});
  for (int k = 1; k <= 21; ++k) {
    const std::string depth = std::to_string(k * 37 % 100 / 100.0).substr(0, 4);
    convert(dir, {"-s", "-a", "-c", std::to_string(33 + k), "-d", depth, "square.plt", "many.mf",
                  std::to_string(3 + k)});
  }
  convert(dir, {"-s", "-a", "-c", "100", "wide.plt", "many.mf", "2"});
  const Read r = compare_with_metafont(dir, "many");
  // More than 15 of each, so that both lists were merged (METAFONT warns
  // of the heights only: it keeps quiet below 1/16 pt).
  std::set<Scaled> heights, depths;
  for (const FontMetrics::Char& c : r.metrics.characters) {
    heights.insert(c.height);
    depths.insert(c.depth);
  }
  EXPECT_GT(heights.size(), 16u);
  EXPECT_GT(depths.size(), 16u);  // 0 among them
  const std::string log = read_file(dir / "many.log");
  EXPECT_NE(log.find("(some charht values had to be adjusted"), std::string::npos) << log;
  EXPECT_NE(log.find("(a font metric dimension had to be decreased)"), std::string::npos) << log;
}

}  // namespace
}  // namespace vardek::test
