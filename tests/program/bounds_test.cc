// Drawings of a few kilobytes made to make a run explode in time, memory
// or output, and characters METAFONT will not compile: each run ends with a
// sound file or a clear message, and the console says what METAFONT will
// make of the file. A run that explodes fails here by its address-space
// limit ("Nicht genug Arbeitsspeicher") or the test's time-out.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/program_test.h"
#include "support/test_support.h"

namespace vardek::test {
namespace {

// 1 GiB of address space: far more than any of these runs needs (the
// sanitizers reserve terabytes of it, so under them there is no limit).
#ifdef VARDEK_SANITIZED
constexpr long kAddressSpaceKib = -1;
#else
constexpr long kAddressSpaceKib = 1024 * 1024;
#endif

RunResult standard(const ScratchDir& dir, const std::string& hpgl, const std::vector<std::string>& extra = {},
                   const std::string& height = "10") {
  write_file(dir / "in.plt", hpgl);
  std::vector<std::string> args = {"--standard"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {"in.plt", "out.mf", height});
  return vardek(args, {.cwd = dir.path(), .address_space_kib = kAddressSpaceKib});
}

// A polygon from (0, 0) through `count` points, then FP.
template <typename Point>
std::string filled(int count, Point point) {
  return "IN;SP1;PA0,0;" + polygon(count, point) + "FP;";
}

// A comb: `teeth` upright teeth on a bar, every one crossing every row.
std::string comb(int teeth) {
  return filled(3 * teeth + 2, [teeth](int i) {
    if (i == 3 * teeth) return std::pair{8 * teeth, 10};
    if (i == 3 * teeth + 1) return std::pair{8 * teeth, 0};
    const int x = i / 3 * 8;
    return i % 3 == 0 ? std::pair{x, 1000} : i % 3 == 1 ? std::pair{x + 4, 1000} : std::pair{x + 4, 10};
  });
}

// `count` lines between points of a square of 10000 units that a fixed
// generator picks, then `turns` short lines, every other one in the white
// pen: the ink turns from black to white and back before each.
std::string lines_and_turns(int count, int turns) {
  std::uint32_t state = 1;
  auto next = [&state](int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state & 0x7fffffffu) >> 8) % n;
  };
  std::string t = "IN;SP1;";
  for (int i = 0; i < count; ++i) {
    const int x0 = next(10000), y0 = next(10000), x1 = next(10000), y1 = next(10000);
    t += "PU" + std::to_string(x0) + "," + std::to_string(y0) + ";PD" + std::to_string(x1) + "," +
         std::to_string(y1) + ";";
  }
  for (int i = 0; i < turns; ++i) {
    const int x = next(9950), y = next(9950);
    t += (i % 2 == 0 ? "SP0;PU" : "SP1;PU") + std::to_string(x) + "," + std::to_string(y) + ";PD" +
         std::to_string(x + 50) + "," + std::to_string(y + 50) + ";";
  }
  return t;
}

// `count` rectangles of 9500 units, each a little off the one before, in
// the fill type `fill(i)` gives the i-th (nothing: the one before's).
std::string rectangles(int count, std::string (*fill)(int)) {
  std::string t = "IN;SP1;";
  for (int i = 0; i < count; ++i) {
    const int x = i * 37 % 500, y = i * 53 % 500;
    t += fill(i) + "PA" + std::to_string(x) + "," + std::to_string(y) + ";RA" + std::to_string(x + 9500) + "," +
         std::to_string(y + 9500) + ";";
  }
  return t;
}

// Filled areas whose arithmetic once ran away: each run ends with a file
// of bounded size.
TEST(Bounds, FillsThatExplodedEndWithABoundedFile) {
  const struct {
    const char* name;
    std::string hpgl;
    long long max_bytes;
  } cases[] = {
      // The hatch loop once counted beyond 2^53, where adding 1 changes
      // nothing.
      {"hatching far out with a tiny spacing",
       "IN;SP1;FT3,0.00000001;PA0,1000000000;PM0;PD10,1000000000,10,1000000000.00005,0,1000000000.00005;PM2;FP;",
       10000},
      // Bands were once halved down to a thousandth of a millimetre,
      // each repeating every tooth.
      {"a comb of 1,260 teeth", comb(1260), 200000},
      {"a filled sine of 1,300 periods", filled(1300 * 8 + 3,
                                                [](int i) {
                                                  if (i == 1300 * 8 + 1) return std::pair{1300 * 40, 0};
                                                  if (i == 1300 * 8 + 2) return std::pair{0, 0};
                                                  const double t = i / 8.0;
                                                  return std::pair{static_cast<int>(t * 40),
                                                                   static_cast<int>(1000 + 900 * std::sin(6.283185307 * t))};
                                                }),
       600000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const RunResult r = standard(dir, c.hpgl);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_LT(file_size(dir / "out.mf"), c.max_bytes);
    EXPECT_NE(read_file(dir / "out.mf").find("fill "), std::string::npos) << "the area is filled";
  }
}

// The METAFONT files (behind the comment line, which names the drawing)
// of two drawings read the standard way, both of which must convert.
std::pair<std::string, std::string> both_ways(const std::string& a, const std::string& b) {
  ScratchDir first, second;
  EXPECT_EQ(standard(first, a).status, 0);
  EXPECT_EQ(standard(second, b).status, 0);
  auto body = [](const std::string& file) { return file.substr(std::min(file.size(), file.find('\n'))); };
  return {body(read_file(first / "out.mf")), body(read_file(second / "out.mf"))};
}

// A fill or an outline drawn again as it was adds nothing: the file is
// the one of a single statement, whatever the repetition.
TEST(Bounds, RepeatedFillsAndOutlinesCostNothingTwice) {
  std::string rings = "IN;SP1;";
  for (int i = 0; i < 143; ++i) {
    // Long thin bars through the centre at many angles: their union has
    // many points.
    const double a = 3.14159265 * i / 143;
    const double c = std::cos(a), s = std::sin(a);
    auto p = [&](double u, double v) {
      return std::to_string(std::lround(5000 + u * c - v * s)) + "," + std::to_string(std::lround(5000 + u * s + v * c));
    };
    rings += (i == 0 ? "PU" + p(-4000, -20) + ";PM0;" : "PU" + p(-4000, -20) + ";") + "PD" + p(4000, -20) + "," +
             p(4000, 20) + "," + p(-4000, 20) + "," + p(-4000, -20) + ";PM1;";
  }
  rings += "PM2;";
  auto repeat = [](const std::string& s, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += s;
    return t;
  };
  const struct {
    const char* name;
    std::string once;
    std::string repeated;
  } cases[] = {
      {"FP", rings + "FP;", rings + repeat("FP;", 100)},
      {"FP hatched and cross-hatched", rings + "FT3,20;FP;FT4,30,45;FP;",
       rings + "FT3,20;" + repeat("FP;", 100) + "FT4,30,45;" + repeat("FP;", 100)},
      {"EP", rings + "EP;", rings + repeat("EP;", 100)},
      {"FP and EP in turn", rings + "FP;EP;", rings + repeat("FP;EP;", 100)},
      {"dashed hatching in the same pattern", rings + "FT3,20;LT2,5;FP;", rings + "FT3,20;LT2,5;" + repeat("FP;", 100)},
      {"dashes after solid lines", rings + "FT3,20;FP;", rings + "FT3,20;FP;LT2,5;FP;LT;FP;"},
      {"another pen of the same width and colour", rings + "FP;EP;", rings + "PC2,0,0,0;SP2;FP;EP;SP1;FP;EP;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [file, again] = both_ways(c.once, c.repeated);
    EXPECT_GT(file.size(), 1000u);
    EXPECT_EQ(again, file);
  }
}

// Drawn again where it adds ink, a fill or an outline is drawn: solid
// lines after dashes, another pattern, another window.
TEST(Bounds, RepeatedStatementsThatAddInkAreDrawn) {
  const std::string square = "IN;SP1;PA0,0;PM0;PD5000,0,5000,5000,0,5000;PM2;";
  const struct {
    const char* name;
    std::string once;
    std::string more;  // once, and the statement again with something changed
  } cases[] = {
      {"solid hatching after dashed", square + "FT3,100;LT2,5;FP;", square + "FT3,100;LT2,5;FP;LT;FP;"},
      {"hatching in another pattern", square + "FT3,100;LT2,5;FP;", square + "FT3,100;LT2,5;FP;LT3,5;FP;"},
      {"a solid outline after a dashed one", square + "LT2,5;EP;", square + "LT2,5;EP;LT;EP;"},
      {"an outline in another window", square + "IW0,0,2000,2000;EP;", square + "IW0,0,2000,2000;EP;IW;EP;"},
      {"a fill in another window", square + "IW0,0,2000,2000;FP;", square + "IW0,0,2000,2000;FP;IW;FP;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [a, b] = both_ways(c.once, c.more);
    EXPECT_GT(b.size(), a.size() + 100) << "the statement again was not drawn";
  }
}

// Ink beyond what METAFONT can take stops the run before the METAFONT file
// is touched: dashes on long lines, hatching repeated in a line type,
// many small labels.
TEST(Bounds, InkBeyondTheBudgetStopsTheRunAndKeepsTheOldFile) {
  std::string long_lines = "IN;SP1;LT2,0.01;PA0,0;PD";
  for (int i = 0; i < 600; ++i) long_lines += i + 1 < 600 ? "10000,10000,0,0," : "10000,10000,0,0;";
  std::string hatched = "IN;SP1;LT2,0.01;FT3,1;PA0,0;PM0;PD9000,0,9000,9000,0,9000;PM2;";
  for (int i = 0; i < 60; ++i) hatched += "FP;";
  const std::string cases[] = {long_lines, hatched};
  for (const std::string& hpgl : cases) {
    SCOPED_TRACE(hpgl.substr(0, 60));
    ScratchDir dir;
    write_file(dir / "out.mf", "the glyph before\n");
    const RunResult r = standard(dir, hpgl);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("\n- Zeichnung zu umfangreich: mehr als 10000000 Punkte, METAFONT-Datei bleibt "
                            "unveraendert\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Schreibe"), std::string::npos);
    EXPECT_EQ(read_file(dir / "out.mf"), "the glyph before\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "out.mf"}));
  }
}

// The console warns, with options, when METAFONT will not compile the
// character at 600 dpi as it stands, when it will take long over it, and
// when the drawing left no ink; the file is written and the status is 0.
// Whether METAFONT really fails is proven in the METAFONT tests, and how
// long it takes in bench/mf-cost.sh (the times are in bench/RESULTS.md).
TEST(Bounds, WarningsSayWhatMetafontWillMakeOfTheFile) {
  const std::string too_big = "- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi nicht: ";
  const std::string no_memory = "- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi wohl nicht: ";
  const std::string slow = "- Warnung: METAFONT braucht fuer das Zeichen bei 600 dpi wohl etwa ";
  const std::string shaded = "IN;SP1;FT10,50;PA0,0;RA1000,1000;";
  const std::string no_ink = "- Warnung: Die Zeichnung hinterlaesst keine Tinte (leere Datei, kein HPGL, "
                             "Stift nur oben oder SP0)\n";
  const std::string square = "IN;SP1;PA0,0;PD1000,0,1000,1000,0,1000,0,0;";
  const std::string zigzag = filled(2490, [](int i) { return std::pair{i * 10, i % 2 * 25000}; });
  const struct {
    const char* name;
    std::string hpgl;
    std::vector<std::string> options;
    std::string height;
    std::string warning;  // empty: none
  } cases[] = {
      {"a square at 173 mm", square, {}, "173", ""},
      {"a square at 174 mm",
       square,
       {},
       "174",
       too_big + "mit dem Stift reicht es 174.150 mm weit, hoechstens 173.355 mm gehen (kleinere Zeichnungshoehe "
                 "oder niedrigere Aufloesung)\n"},
      {"a pen of 10 mm at 168 mm", square, {"-p", "10"}, "168", ""},
      {"a pen of 10 mm at 169 mm", square, {"-p", "10"}, "169", too_big},
      {"a negative height", square, {}, "-174", too_big},
      {"a label slanted far", "IN;SP1;SL32767;LBHello\x03", {}, "10", too_big},
      {"a zigzag fill at 60 mm", zigzag, {}, "60", ""},
      {"a zigzag fill at 150 mm", zigzag, {}, "150", no_memory},
      // A shade's lines stay in METAFONT's picture, two edges in each row
      // for each line: with a thin pen they are many.
      {"a rectangle shaded 50 % with a thin pen at 100 mm", shaded, {"-p", "0.05"}, "100", ""},
      {"a rectangle shaded 50 % with a thin pen at 130 mm", shaded, {"-p", "0.05"}, "130", no_memory},
      {"shaded 30 % at 150 mm", "IN;SP1;FT10,30;PA0,0;RA1000,1000;", {"-p", "0.05"}, "150", ""},
      {"shaded 30 % at 160 mm", "IN;SP1;FT10,30;PA0,0;RA1000,1000;", {"-p", "0.05"}, "160", no_memory},
      {"PCL pattern 6 at 170 mm", "IN;SP1;FT21,6;PA0,0;RA1000,1000;", {"-p", "0.05"}, "170", no_memory},
      {"a pen of 0.05 mm given by PW",
       "IN;SP1;PW0.05;FT10,50;PA0,0;RA6000,6000;",
       {"-p", "0.05"},
       "150",
       no_memory},
      {"420 shaded rectangles on top of each other",
       rectangles(420, [](int i) { return std::string(i == 0 ? "FT10,50;" : ""); }),
       {"-p", "0.05"},
       "170",
       no_memory},
      // Each cull walks METAFONT's whole picture: many culls over a big
      // picture take minutes.
      {"3000 rectangles in PCL patterns",
       rectangles(3000, [](int i) { return "FT21," + std::to_string(i % 6 + 1) + ";"; }),
       {},
       "170",
       slow},
      {"3000 lines", lines_and_turns(3000, 0), {}, "170", ""},
      {"3000 lines, then 1000 turns between white and black ink", lines_and_turns(3000, 1000), {}, "170", slow},
      {"the same at 100 mm, whose picture fits the cache", lines_and_turns(3000, 1000), {}, "100", ""},
      {"an empty file", "", {}, "10", no_ink},
      {"a PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20), {}, "10", no_ink},
      {"every pen up", "IN;SP1;PU100,100,200,200;", {}, "10", no_ink},
      {"pen 0", "IN;SP0;PD100,100;CI50;", {}, "10", no_ink},
      {"the classic reading, compact", "PU0,0;PU100,100;", {"--compact"}, "10", no_ink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::vector<std::string> args = c.options;
    if (std::string(c.name).find("classic") == std::string::npos) args.insert(args.begin(), "--standard");
    write_file(dir / "in.plt", c.hpgl);
    args.insert(args.end(), {"in.plt", "out.mf", c.height});
    const RunResult r = vardek(args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(file_exists(dir / "out.mf"));
    const std::string end = writing("out.mf");
    ASSERT_NE(r.output.find(end), std::string::npos) << r.output;
    const std::string after = r.output.substr(r.output.find(end) + end.size());
    if (c.warning.empty()) {
      EXPECT_EQ(after.find("Warnung"), std::string::npos) << after;
    } else {
      EXPECT_NE(after.find("\n" + c.warning), std::string::npos) << after;
    }
    // A character METAFONT will not compile takes no time worth a word.
    if (c.warning != slow) {
      EXPECT_EQ(after.find(slow), std::string::npos) << after;
    }
  }
}

// The classic call's console says nothing new, whatever its drawing.
TEST(Bounds, TheClassicCallWarnsOfNothing) {
  for (const std::string& hpgl : {std::string(""), std::string("PU0,0;PD1000,1000;")}) {
    ScratchDir dir;
    write_file(dir / "in.plt", hpgl);
    const RunResult r = vardek({"in.plt", "out.mf", "500"}, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("Warnung"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace vardek::test
