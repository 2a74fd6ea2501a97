// Proves the output with the tools users have: every fixture converts byte
// for byte to its expected METAFONT file (the classic ones by the classic
// call, all of them by --standard), METAFONT compiles it without an error
// into a character 90 whose TFM width and height are the millimetres of the
// beginchar line. (The proof command's tests are in proof_test.cc.)
//
// Without METAFONT these tests are skipped; when CI is set they fail
// instead, so a CI run can never pass without having run them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/metafont_pixels.h"
#include "support/program_test.h"
#include "support/test_support.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

namespace fs = std::filesystem;

struct Fixture {
  std::string name;       // base name
  std::string input;      // path of the drawing
  std::string extension;  // of the drawing
};

// Every drawing, and of them those with a golden classic output.
std::vector<Fixture> fixtures() {
  std::vector<Fixture> out = {{"house", std::string(VARDEK_SOURCE_DIR) + "/examples/house.plt", ".plt"}};
  for (const auto& entry : fs::directory_iterator(std::string(VARDEK_SOURCE_DIR) + "/tests/data/fixtures")) {
    out.push_back({entry.path().stem(), entry.path(), entry.path().extension()});
  }
  std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
  return out;
}

std::string expected_path(const std::string& name, bool standard = false) {
  return std::string(VARDEK_SOURCE_DIR) + (standard ? "/tests/data/expected-standard/" : "/tests/data/expected/") +
         name + ".mf";
}

std::vector<Fixture> classic_fixtures() {
  std::vector<Fixture> out;
  for (const Fixture& f : fixtures()) {
    if (fs::exists(expected_path(f.name))) out.push_back(f);
  }
  return out;
}

// Converts a fixture in a scratch directory and checks the result against
// its golden file and against METAFONT.
void convert_and_prove(const Fixture& f, bool standard) {
  SCOPED_TRACE(f.name + (standard ? " (standard)" : " (classic)"));
  ScratchDir dir;
  const std::string hpgl = f.name + f.extension;
  fs::copy_file(f.input, dir / hpgl);
  std::vector<std::string> args = {hpgl, f.name + ".mf", "25"};
  if (standard) args.insert(args.begin(), "--standard");
  RunResult r = vardek(args, {.cwd = dir.path()});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string source = read_file(dir / (f.name + ".mf"));
  ASSERT_TRUE(fs::exists(expected_path(f.name, standard))) << "no golden file";
  EXPECT_TRUE(source == read_file(expected_path(f.name, standard))) << "differs from its golden file";

  RunResult mf = run_mf(dir.path(), f.name);
  const std::string log = read_file(dir / (f.name + ".log"));
  EXPECT_EQ(log.find("\n!"), std::string::npos) << log;
  EXPECT_EQ(mf.status, 0) << log;

  RunResult gf = run_program("/usr/bin/env", {"env", "gftype", f.name + ".600gf"}, {.cwd = dir.path()});
  EXPECT_NE(gf.output.find("beginning of char 90\n"), std::string::npos) << gf.output;
  EXPECT_NE(gf.output.find("The file had 1 character altogether."), std::string::npos) << gf.output;

  RunResult pl = run_program("/usr/bin/env", {"env", "tftopl", f.name + ".tfm"}, {.cwd = dir.path()});
  ASSERT_NE(pl.output.find("(CHARACTER C Z"), std::string::npos) << pl.output;
  const double design = number_after(pl.output, "(DESIGNSIZE R ");
  // Every output but the classic call's is a font whose design size is
  // the character's height, 25 mm; the classic output has METAFONT's 128 pt.
  EXPECT_NEAR(design, standard ? 25 * kPointsPerMm : 128, 1e-3);
  const double width_pt = number_after(pl.output, "(CHARWD R ") * design;
  const double height_pt = number_after(pl.output, "(CHARHT R ") * design;
  const double width_mm = number_after(source, "beginchar(\"Z\",");
  const double height_mm = number_after(source, "mm#,");
  // A TFM stores sizes in units of 2^-20 design sizes; plain METAFONT's
  // mm# is 2.84528pt, a few millionths more than 72.27/25.4.
  const double tolerance = design / (1 << 20) + 1e-5 * std::max(width_pt, height_pt) + 1e-4;
  EXPECT_NEAR(width_pt, width_mm * kPointsPerMm, tolerance);
  EXPECT_NEAR(height_pt, height_mm * kPointsPerMm, tolerance);
}

TEST(Metafont, EveryFixtureConvertsExactlyAndCompiles) {
  REQUIRE_TOOLS("mf", "tftopl", "gftype");
  for (const Fixture& f : classic_fixtures()) convert_and_prove(f, false);
}

TEST(Metafont, EveryFixtureReadTheStandardWayConvertsExactlyAndCompiles) {
  REQUIRE_TOOLS("mf", "tftopl", "gftype");
  for (const Fixture& f : fixtures()) convert_and_prove(f, true);
}

// The black pixels of a drawing read the standard way at `height` mm and
// compiled by METAFONT; the conversion must succeed and METAFONT must not
// complain.
std::set<std::pair<int, int>> standard_pixels(const std::string& hpgl, const char* height) {
  ScratchDir dir;
  write_file(dir / "in.plt", hpgl);
  RunResult r = vardek({"-s", "in.plt", "out.mf", height}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.output;
  if (r.status != 0) return {};
  compile(dir.path(), "out");
  return gf_pixels(dir.path(), "out.600gf");
}

// How the compact output's picture differs from the classic one's: the
// pixels black in one and not the other, and how many of those lie more
// than one pixel from the other picture's ink.
struct PictureDifference {
  std::size_t black = 0;
  std::size_t differing = 0;
  std::size_t far = 0;
};

PictureDifference compare(const std::set<std::pair<int, int>>& a, const std::set<std::pair<int, int>>& b) {
  auto near = [](const std::pair<int, int>& p, const std::set<std::pair<int, int>>& ink) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (ink.count({p.first + dx, p.second + dy}) != 0) return true;
      }
    }
    return false;
  };
  PictureDifference d;
  d.black = a.size();
  for (const auto& [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    for (const auto& p : *one) {
      if (other->count(p) != 0) continue;
      ++d.differing;
      if (!near(p, *other)) ++d.far;
    }
  }
  return d;
}

TEST(Metafont, CompactOutputCompilesToTheClassicPicture) {
  REQUIRE_TOOLS("mf", "gftype");
  std::vector<Fixture> drawings = classic_fixtures();
  ScratchDir random;
  write_file(random / "random.plt", polylines(3000, 11));
  drawings.push_back({"random", random / "random.plt", ".plt"});
  for (const Fixture& f : drawings) {
    SCOPED_TRACE(f.name);
    ScratchDir dir;
    fs::copy_file(f.input, dir / "in.plt");
    ASSERT_EQ(vardek({"in.plt", "classic.mf", "25"}, {.cwd = dir.path()}).status, 0);
    ASSERT_EQ(vardek({"-k", "in.plt", "compact.mf", "25"}, {.cwd = dir.path()}).status, 0);
    compile(dir.path(), "classic");
    compile(dir.path(), "compact");
    const PictureDifference d = compare(gf_pixels(dir.path(), "classic.600gf"), gf_pixels(dir.path(), "compact.600gf"));
    ASSERT_GT(d.black, 0u);
    // Culling changes no pixel; where segments join into one path,
    // METAFONT rounds the outline a little differently, by one pixel at
    // most. Drawings of long strokes move a few pixels in ten thousand;
    // drawings of tiny strokes (text drawn with the pen, flattened curves)
    // have a joint every pixel or two and move up to 1.5 % of them.
    EXPECT_EQ(d.far, 0u) << d.differing << " differ";
    EXPECT_LE(d.differing * 1000, d.black * (f.name == "random" ? 5 : 20)) << d.differing << " of " << d.black;
  }
}

// Fills as METAFONT draws them: pixels at chosen points of each drawing,
// inside a frame (0, 0)-(1000, 1000) drawn with the pen, 20 mm high, so
// that a plotter unit is 0.02 mm.
TEST(Metafont, FillsComeOutAsThePlotterFillsThem) {
  REQUIRE_TOOLS("mf", "gftype");
  struct Check {
    double x, y;  // plotter units
    bool black;
  };
  const std::string outer = "PU100,100;PM0;PD900,100,900,900,100,900;PM1;";
  const std::string star = "PU500,900;PM0;PD265,176,880,624,120,624,735,176;PM2;";
  const struct {
    const char* name;
    std::string hpgl;
    std::vector<Check> checks;
  } cases[] = {
      {"a square", "PU100,100;PM0;PD900,100,900,900,100,900;PM2;FP;", {{500, 500, true}, {120, 120, true}, {880, 880, true}}},
      {"a hole of the same turn: even-odd leaves it open", outer + "PU300,300;PD700,300,700,700,300,700;PM2;FP;",
       {{500, 500, false}, {200, 200, true}, {800, 500, true}}},
      {"a hole of the same turn: non-zero fills it", outer + "PU300,300;PD700,300,700,700,300,700;PM2;FP1;",
       {{500, 500, true}, {200, 200, true}}},
      {"a hole of the other turn: open under both rules", outer + "PU300,300;PD300,700,700,700,700,300;PM2;FP1;",
       {{500, 500, false}, {200, 200, true}}},
      {"a star, even-odd: the centre open", star + "FP;", {{500, 500, false}, {500, 850, true}, {200, 600, true}}},
      {"a star, non-zero: the centre filled", star + "FP1;", {{500, 500, true}, {500, 850, true}, {500, 200, false}}},
      {"a rectangle", "PU200,300;RA800,700;", {{500, 500, true}, {220, 320, true}, {500, 250, false}, {500, 750, false}}},
      {"a wedge: a quarter of a disc", "PU500,500;WG400,0,90;",
       {{650, 650, true}, {520, 800, true}, {350, 650, false}, {650, 350, false}, {850, 850, false}}},
      {"a polygon of arcs and a circle: a ring", "PU500,100;PM0;PD;AA500,500,360;PM1;PU500,500;CI200;PM2;FP;",
       {{500, 500, false}, {500, 200, true}, {500, 800, true}, {200, 500, true}}},
      {"degenerate polygons fill nothing", "PU100,100;PM0;PD500,500,900,900;PM2;FP;PU200,800;PM0;PD200,800;PM2;FP;",
       {{500, 500, false}, {300, 700, false}}},
      {"hatching 100 units apart", "FT3,100,0;PU150,130;RA850,870;",
       {{500, 200, true}, {500, 800, true}, {500, 250, false}, {500, 750, false}}},
      {"cross-hatching", "FT4,100,0;PU150,130;RA850,870;",
       {{200, 250, true}, {500, 500, true}, {250, 250, false}, {650, 750, false}}},
      {"full shading fills it", "FT10,100;PU200,200;RA800,800;", {{500, 500, true}}},
      {"no shading leaves it empty", "FT10,0;PU200,200;RA800,800;", {{500, 500, false}}},
  };
  const double px_per_unit = 0.02 * 600 / 25.4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pixels = standard_pixels("IN;SP1;PU0,0;EA1000,1000;" + c.hpgl, "20");
    ASSERT_FALSE(pixels.empty());
    for (const Check& k : c.checks) {
      const std::pair<int, int> p{static_cast<int>(std::floor(k.x * px_per_unit)),
                                  static_cast<int>(std::floor(k.y * px_per_unit))};
      EXPECT_EQ(pixels.count(p) != 0, k.black) << "at (" << k.x << ", " << k.y << ")";
    }
  }
}

// Pens, shades and the white pen as METAFONT draws them from a drawing:
// 800 units square written 20 mm high, so that a unit is 0.025 mm, as on
// the plotter's paper.
constexpr double kPixelsPerUnit = 0.025 * kPixelsPerMm;
std::pair<int, int> pixel_at(double x, double y) {
  return {static_cast<int>(std::floor(x * kPixelsPerUnit)), static_cast<int>(std::floor(y * kPixelsPerUnit))};
}
const std::string kCorners = "IN;PW0;PU0,0;PD0,0;PU800,800;PD800,800;";

TEST(Metafont, LinesAreAsWideAsTheirPen) {
  REQUIRE_TOOLS("mf", "gftype");
  const struct {
    const char* name;
    std::string pen;
    double mm;
  } cases[] = {
      {"PW in mm", "PW1;", 1},
      {"PW for the pen SP picks", "PW2,2;SP2;", 2},
      {"WU1: 1 % of the P1-P2 diagonal of 12,500 units", "WU1;PW1;", 3.125},
      {"never thinner than --pen", "PW0.1;", 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pixels = standard_pixels(kCorners + c.pen + "PU400,100;PD400,700;", "20");
    // The run of black pixels across the line, halfway up.
    const auto [x0, y] = pixel_at(400, 400);
    int left = x0, right = x0;
    while (pixels.count({left - 1, y}) != 0) --left;
    while (pixels.count({right + 1, y}) != 0) ++right;
    EXPECT_NEAR(right - left + 1, c.mm * kPixelsPerMm, 2);
  }
}

TEST(Metafont, ShadesCoverTheirShareOfTheArea) {
  REQUIRE_TOOLS("mf", "gftype");
  const struct {
    const char* name;
    std::string fill;
    double share;
  } cases[] = {
      {"FT10 at 20 %", "FT10,20;", 0.2},
      {"FT10 at 50 %", "FT10,50;", 0.5},
      {"FT10 at 80 %", "FT10,80;", 0.8},
      {"a mid grey pen: 1 less its luminance", "PC1,128,128,128;", 0.784},
      {"PCL pattern 3: one set of lines four pens apart", "FT21,3;", 0.25},
      {"PCL pattern 5: two crossing sets", "FT21,5;", 1 - 0.75 * 0.75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pixels = standard_pixels("IN;" + c.fill + "PU0,0;RR800,800;", "20");
    // Away from the edges, where the pen's round ends reach beyond the area.
    const auto [low, low_y] = pixel_at(80, 80);
    const auto [high, high_y] = pixel_at(720, 720);
    std::size_t black = 0, all = 0;
    for (int x = low; x < high; ++x) {
      for (int y = low; y < high; ++y) {
        black += pixels.count({x, y});
        ++all;
      }
    }
    EXPECT_NEAR(static_cast<double>(black) / static_cast<double>(all), c.share, 0.03);
  }
}

TEST(Metafont, TheWhitePenErasesAndLaterInkShows) {
  REQUIRE_TOOLS("mf", "gftype");
  struct Check {
    double x, y;  // units
    bool black;
  };
  const struct {
    const char* name;
    std::string hpgl;
    std::vector<Check> checks;
  } cases[] = {
      {"a white box over a line, a line over the box",
       "PW1;PU0,400;PD800,400;PU0,420;PD800,420;SP0;PU200,200;RR400,400;SP1;PU400,0;PD400,800;",
       {{300, 400, false}, {300, 420, false}, {400, 300, true}, {100, 400, true}, {700, 420, true}}},
      {"a white line across a black area", "PU0,0;RR800,800;SP0;PW1;PU0,400;PD800,400;",
       {{400, 400, false}, {100, 400, false}, {400, 200, true}, {400, 600, true}}},
      {"TR0: a shade covers what lies under it", "PW1;PU0,400;PD800,400;TR0;FT10,1;PU200,200;RR400,400;",
       {{300, 400, false}, {100, 400, true}}},
      {"TR1: a shade lets it show", "PW1;PU0,400;PD800,400;FT10,1;PU200,200;RR400,400;", {{300, 400, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pixels = standard_pixels(kCorners + c.hpgl, "20");
    ASSERT_FALSE(pixels.empty());
    for (const Check& k : c.checks) {
      EXPECT_EQ(pixels.count(pixel_at(k.x, k.y)) != 0, k.black) << "at (" << k.x << ", " << k.y << ")";
    }
  }
}

// TR as HP describes it, for each kind of fill in black and in a colour: a
// black line 1 mm wide runs across a square filled over it; along the
// line's middle inside the square, it shows wherever the fill lets it
// (nearly all of it), or only where the fill puts its own ink (well under
// half: yellow's share is 7 %, a shade at 10 % or a pattern of lines
// about a quarter).
TEST(Metafont, TransparencyLetsInkShowThroughTheWhiteOfShadesAndPatterns) {
  REQUIRE_TOOLS("mf", "gftype");
  const std::string yellow = "PC2,255,255,0;SP2;";
  const struct {
    const char* name;
    std::string fill;
    bool shows;
  } cases[] = {
      {"TR1: a black shade", "FT10,10;", true},
      {"TR0: a black shade covers", "TR0;FT10,10;", false},
      {"TR1: a shade in a colour", yellow + "FT10,50;", true},
      {"TR0: a shade in a colour covers", "TR0;" + yellow + "FT10,50;", false},
      {"TR1: a solid fill in a colour covers", yellow, false},
      {"TR0: ... as it does under TR0", "TR0;" + yellow, false},
      {"TR1: a pattern", "FT21,2;", true},
      {"TR0: a pattern covers", "TR0;FT21,2;", false},
      {"TR1: a pattern in a colour", yellow + "FT21,2;", true},
      {"TR0: a pattern in a colour covers", "TR0;" + yellow + "FT21,2;", false},
      {"TR1: hatching in a colour", yellow + "FT3,100,90;", true},
      {"TR0: hatching in a colour covers", "TR0;" + yellow + "FT3,100,90;", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pixels =
        standard_pixels(kCorners + "PW1;PU0,400;PD800,400;" + c.fill + "PU200,200;RR400,400;", "20");
    ASSERT_FALSE(pixels.empty());
    const auto [low, y] = pixel_at(250, 400);
    const auto [high, high_y] = pixel_at(550, 400);
    std::size_t black = 0;
    for (int x = low; x < high; ++x) black += pixels.count({x, y});
    const double share = static_cast<double>(black) / (high - low);
    if (c.shows) {
      EXPECT_GT(share, 0.97);
    } else {
      EXPECT_LT(share, 0.5);
    }
  }
}

// A fill too big for one statement comes out in bands: a disc of 20,000
// points has no gap between its bands.
TEST(Metafont, BigFillsAreCutIntoBandsWithoutGaps) {
  REQUIRE_TOOLS("mf", "gftype");
  const int points = 20000;
  const std::string hpgl = "IN;SP1;PU10000,5000;" + polygon(points - 1, [](int i) {
                             const double a = 2 * 3.141592653589793 * (i + 1) / points;
                             return std::pair{static_cast<int>(std::lround(5000 + 5000 * std::cos(a))),
                                              static_cast<int>(std::lround(5000 + 5000 * std::sin(a)))};
                           }) + "FP;";
  ScratchDir dir;
  write_file(dir / "in.plt", hpgl);
  ASSERT_EQ(vardek({"-s", "in.plt", "out.mf", "50"}, {.cwd = dir.path()}).status, 0);
  const std::string source = read_file(dir / "out.mf");
  EXPECT_GT(occurrences(source, "\nfill "), 1u) << "no bands";
  compile(dir.path(), "out");
  const auto pixels = gf_pixels(dir.path(), "out.600gf");
  // Every pixel of the vertical and the horizontal diameter, but those
  // within two pixels of the rim, is black.
  const int size = static_cast<int>(50.0 * 600 / 25.4);
  std::size_t missing = 0;
  for (int i = 2; i < size - 2; ++i) {
    missing += pixels.count({size / 2, i}) == 0;
    missing += pixels.count({i, size / 2}) == 0;
  }
  EXPECT_EQ(missing, 0u);
}

// METAFONT sorts each pixel row's new edges by insertion, so a fill whose
// rows many edges cross from right to left (the upper edge of a comb, as a
// counterclockwise outline walks it) is written in pieces, left to right.
// METAFONT makes of them exactly the pixels of the comb filled as one
// plain path.
TEST(Metafont, CrowdedFillsAreWrittenInPiecesOfTheSamePixels) {
  REQUIRE_TOOLS("mf", "gftype");
  // At 25 mm for 10,000 units, a unit is 0.0025 mm: multiples of 4 units
  // are whole hundredths of a millimetre.
  const int teeth = 100, pitch = 48, base = 2000, top = 10000;
  std::vector<std::pair<int, int>> outline = {{0, 0}, {teeth * pitch, 0}, {teeth * pitch, base}};
  for (int i = teeth - 1; i >= 0; --i) {
    for (const auto& [dx, y] : {std::pair{36, base}, {36, top}, {12, top}, {12, base}}) {
      outline.push_back({i * pitch + dx, y});
    }
  }
  outline.push_back({0, base});
  std::string hpgl = "IN;SP1;PU0,0;PM0;PD";
  std::string plain = "fill ";
  for (std::size_t i = 1; i <= outline.size(); ++i) {
    const auto& [x, y] = outline[i % outline.size()];
    if (i < outline.size())
      hpgl += std::to_string(x) + "," + std::to_string(y) + (i + 1 < outline.size() ? "," : ";");
    char point[64];
    std::snprintf(point, sizeof point, "(%.3fmm,%.3fmm)--%s", x * 0.0025, y * 0.0025, i % 4 == 0 ? "\n  " : "");
    plain += point;
  }
  hpgl += "PM2;FP;";
  plain += "cycle;\n";
  ScratchDir dir;
  write_file(dir / "in.plt", hpgl);
  ASSERT_EQ(vardek({"-s", "in.plt", "out.mf", "25"}, {.cwd = dir.path()}).status, 0);
  const std::string source = read_file(dir / "out.mf");
  const std::string begin = "begingroup interim autorounding:=0; interim turningcheck:=0;\n";
  const std::size_t from = source.find(begin);
  ASSERT_NE(from, std::string::npos) << source;
  const std::size_t to = source.find("endgroup;\n", from);
  ASSERT_NE(to, std::string::npos) << source;
  const std::string group = source.substr(from + begin.size(), to - from - begin.size());
  // 403 edges, in pieces of at most 16.
  EXPECT_GE(occurrences(group, "fill "), 26u) << "in pieces";
  EXPECT_EQ(occurrences(group, "cull"), 0u) << "no cull between the pieces";
  write_file(dir / "plain.mf", source.substr(0, from + begin.size()) + plain + source.substr(to));
  compile(dir.path(), "out");
  compile(dir.path(), "plain");
  const auto pieces = gf_pixels(dir.path(), "out.600gf");
  const auto whole = gf_pixels(dir.path(), "plain.600gf");
  EXPECT_GT(whole.size(), 100000u) << "the comb's teeth, about 590 rows of 100 teeth 1.4 pixels wide";
  EXPECT_TRUE(pieces == whole) << pieces.size() << " pixels, " << whole.size() << " of the plain path";
}

// Polygons made to hurt: 200,000 collinear points, no area at all, a star
// whose edges cross 250,000 times (drawn as its outline), a square at the
// edge of the coordinate range, a fill repeated 10,000 times. Each run
// ends, and METAFONT compiles the result without a complaint.
TEST(Metafont, HostilePolygonsEndAndCompile) {
  REQUIRE_TOOLS("mf", "gftype");
  const struct {
    const char* name;
    std::string hpgl;
  } cases[] = {
      {"collinear", "PU0,0;" + polygon(200000, [](int i) { return std::pair{i % 5000, 2 * (i % 5000)}; }) + "FP;FP1;"},
      {"no area", "PU0,0;" + polygon(1000, [](int i) { return std::pair{i % 2 * 100, 0}; }) + "FP;PU0,0;PD0,100;"},
      {"a star of many crossings",
       "PU1000000,0;" + polygon(1001,
                                [](int i) {
                                  const double a = 2 * 3.141592653589793 * (i * 500 % 1001) / 1001;
                                  return std::pair{static_cast<int>(std::lround(1e6 * std::cos(a))),
                                                   static_cast<int>(std::lround(1e6 * std::sin(a)))};
                                }) +
           "FP;FT3;FP;"},
      {"at the edge of the range", "SC0,0.00001,0,0.00001;PU-2,-2;PM0;PD2,-2,2,2,-2,2;PM2;FP;FT4,0.0000001;FP;"},
      // (METAFONT sorts the edges of a row one by one: a comb of 1,260
      // teeth, which vardek's bounds test takes, costs it half a minute.)
      {"a comb of 400 teeth, each crossing every row", [] {
         std::string t = "PU0,0;PM0;PD";
         for (int i = 0; i < 400; ++i) {
           const int x = i * 8;
           t += std::to_string(x) + ",3000," + std::to_string(x + 4) + ",3000," + std::to_string(x + 4) + ",10,";
         }
         return t + "3200,10,3200,0;PM2;FP;";
       }()},
      {"hatching far out with a tiny spacing",
       "FT3,0.00000001;PA0,1000000000;PM0;PD10,1000000000,10,1000000000.00005,0,1000000000.00005;PM2;FP;"
       "PU0,0;PD0,1;"},
      {"filled again and again", [] {
         std::string t = "PU0,0;PM0;PD5000,0,5000,5000;PM1;PU1000,1000;PD4000,1000,4000,3000;PM2;";
         for (int i = 0; i < 10000; ++i) t += i % 2 == 0 ? "FP;" : "FP1;";
         return t;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(standard_pixels("IN;SP1;" + c.hpgl, "25").empty());
  }
}

// The console's warnings come exactly when METAFONT fails: a character
// too big with its pen, fills beyond METAFONT's main memory, and a shade
// whose lines METAFONT's picture cannot hold.
TEST(Metafont, WarningsComeWhenMetafontFails) {
  REQUIRE_TOOLS("mf");
  const std::string square = "IN;SP1;PA0,0;PD1000,0,1000,1000,0,1000,0,0;";
  // A zigzag of 2,490 spikes in ten fills side by side: METAFONT keeps
  // every fill's edges in its picture.
  std::string zigzags = "IN;SP1;";
  for (int k = 0; k < 10; ++k) {
    const int x0 = k * 2490;
    zigzags += "PA" + std::to_string(x0) + ",-100;PM0;PD";
    for (int i = 0; i < 249; ++i) zigzags += std::to_string(x0 + i * 10) + "," + std::to_string(i % 2 * 25000) + ",";
    zigzags += std::to_string(x0 + 2480) + ",-100;PM2;FP;";
  }
  const struct {
    const char* name;
    std::string hpgl;
    std::vector<std::string> options;
    const char* height;
    bool fails;
  } cases[] = {
      {"173 mm", square, {}, "173", false},
      {"174 mm", square, {}, "174", true},
      {"a pen of 10 mm at 168 mm", square, {"-p", "10"}, "168", false},
      {"a pen of 10 mm at 169 mm", square, {"-p", "10"}, "169", true},
      {"zigzag fills at 100 mm", zigzags, {}, "100", false},
      {"zigzag fills at 150 mm", zigzags, {}, "150", true},
      // 1415 lines 0.1 mm apart: every row of METAFONT's picture keeps two
      // edges for each line that crosses it, 3.36 million words at 100 mm.
      {"a shade with a thin pen at 100 mm", "IN;SP1;FT10,50;PA0,0;RA1000,1000;", {"-p", "0.05"}, "100", false},
      {"a shade with a thin pen at 130 mm", "IN;SP1;FT10,50;PA0,0;RA1000,1000;", {"-p", "0.05"}, "130", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    write_file(dir / "in.plt", c.hpgl);
    std::vector<std::string> args = {"--standard"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"in.plt", "out.mf", c.height});
    const RunResult r = vardek(args, {.cwd = dir.path()});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("- Warnung: METAFONT") != std::string::npos, c.fails) << r.output;
    run_mf(dir.path(), "out");
    ASSERT_TRUE(file_exists(dir / "out.log"));
    const std::string log = read_file(dir / "out.log");
    EXPECT_EQ(log.find("\n!") != std::string::npos, c.fails) << log.substr(0, 2000);
  }
}

}  // namespace
}  // namespace vardek::test
