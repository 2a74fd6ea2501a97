// The compact output: the statements written keep METAFONT's limits
// (points per path, characters per line) and the cull rhythm, and draw the
// ink the store says (pens, erasing, shades). Its store is tested in
// tests/store/path_store_test.cc; METAFONT's pictures of the ink in
// tests/program/ink_test.cc.

#include "metafont/compact_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "metafont/classic_writer.h"
#include "store/path_store.h"
#include "support/store_fixture.h"
#include "support/test_support.h"

namespace vardek {
namespace {

// The numbers of the form -?D+.DDD in a METAFONT text, in order.
std::vector<std::string> millimetre_numbers(const std::string& text) {
  std::vector<std::string> out;
  auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (std::size_t at = 0; at < text.size();) {
    if (!digit(at) || (at > 0 && (digit(at - 1) || text[at - 1] == '.'))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (digit(end)) ++end;
    if (end < text.size() && text[end] == '.' && digit(end + 1) && digit(end + 2) && digit(end + 3) &&
        !digit(end + 4)) {
      const std::size_t begin = at > 0 && text[at - 1] == '-' ? at - 1 : at;
      out.push_back(text.substr(begin, end + 4 - begin));
      at = end + 4;
    } else {
      at = end;
    }
  }
  return out;
}

struct PathFixture : test::PathStoreFixture {
  using PathStoreFixture::PathStoreFixture;
  Character settings;
  CompactResult write(float height, unsigned helpers) {
    EXPECT_TRUE(paths.flush());
    settings = {.drawing_name = "in.plt", .metafont_name = dir / "out.mf", .height_mm = height, .pen = {}};
    CompactWriter writer(settings, paths, helpers);
    return writer.write(FileIdentity{});
  }
  bool written(float height, unsigned helpers) { return write(height, helpers).outcome == WriteOutcome::kWritten; }
  // The statements between the head and endchar.
  std::string body() {
    const std::string text = test::read_file(settings.metafont_name);
    const std::size_t start = text.find("pickup");
    return text.substr(text.find('\n', start) + 1);
  }
};

TEST(WriteCompact, JoinsPathsIntoDrawStatements) {
  PathFixture f(PathUnits::kPlotterUnits);
  SegmentPaths joined(f.paths);
  // The worked example's square as one path, and a separate stroke.
  const Segment square[] = {{100, 100, 200, 100}, {200, 100, 200, 200}, {200, 200, 100, 200}, {100, 200, 100, 100}};
  joined.store_segments(square, 4);
  joined.store_segment(150, 150, 150, 160);
  ASSERT_TRUE(f.written(10, 0));
  EXPECT_EQ(test::read_file(f.settings.metafont_name),
            "% METAFONT-Quelltext " + f.settings.metafont_name +
                ", erzeugt aus in.plt\n"
                "mode_setup;\n"
                "beginchar(\"Z\",10.000mm#,10.000mm#,0);\n"
                "pickup pencircle scaled 0.3mm;\n"
                "draw (0.000mm,0.000mm)--(10.000mm,0.000mm)--(10.000mm,10.000mm)--\n"
                "  (0.000mm,10.000mm)--(0.000mm,0.000mm);\n"
                "draw (5.000mm,5.000mm)--(5.000mm,6.000mm);\n"
                "endchar;\n"
                "end;\n");
}

TEST(WriteCompact, ClassicNumbersAreTheClassicOutputsNumbers) {
  // Awkward spans, so that the single-precision arithmetic shows.
  const std::vector<Segment> segments = {{0, 0, 159, 80}, {159, 80, 3, 7}, {1, 2, 11, 79}};
  test::StoreFixture classic_store;
  for (const Segment& s : segments) classic_store.store.store_segment(s.x1, s.y1, s.x2, s.y2);
  ASSERT_TRUE(classic_store.store.flush());
  Character classic_settings{.drawing_name = "in.plt", .metafont_name = classic_store.dir / "c.mf", .height_mm = 1, .pen = {}};
  ClassicWriter classic_writer(classic_settings, classic_store.store, 0);
  ASSERT_EQ(classic_writer.write(FileIdentity{}), WriteOutcome::kWritten);
  const std::string classic = test::read_file(classic_settings.metafont_name);
  const std::vector<std::string> classic_numbers = millimetre_numbers(classic);

  PathFixture f(PathUnits::kPlotterUnits);
  SegmentPaths joined(f.paths);
  for (const Segment& s : segments) joined.store_segment(s.x1, s.y1, s.x2, s.y2);
  ASSERT_TRUE(f.written(1, 0));
  const std::string compact = test::read_file(f.settings.metafont_name);
  const std::vector<std::string> compact_numbers = millimetre_numbers(compact);
  // beginchar's width and height, then the joined points: the classic
  // draws repeat the point where the first two segments meet.
  ASSERT_EQ(classic_numbers.size(), 2u + 3 * 4);
  std::vector<std::string> expected(classic_numbers.begin(), classic_numbers.begin() + 2 + 4);
  expected.insert(expected.end(), classic_numbers.begin() + 2 + 6, classic_numbers.end());
  EXPECT_EQ(compact_numbers, expected);
  EXPECT_NE(compact.find("beginchar(\"Z\",1.987mm#,1.000mm#,0);"), std::string::npos) << compact;
}

// A parsed statement of the compact output.
struct Parsed {
  bool cull_before = false;
  std::vector<std::pair<double, double>> points;
};

std::vector<Parsed> parse_body(const std::string& body) {
  std::vector<Parsed> out;
  bool cull = false;
  std::size_t at = 0;
  const std::string cull_line = "cull currentpicture keeping (1,infinity);\n";
  while (at < body.size() && body.compare(at, 8, "endchar;") != 0) {
    if (body.compare(at, cull_line.size(), cull_line) == 0) {
      EXPECT_FALSE(cull) << "two culls in a row";
      cull = true;
      at += cull_line.size();
      continue;
    }
    EXPECT_EQ(body.compare(at, 5, "draw "), 0) << body.substr(at, 40);
    const std::size_t end = body.find(";\n", at);
    if (end == std::string::npos) break;
    Parsed p;
    p.cull_before = cull;
    cull = false;
    const std::vector<std::string> numbers = millimetre_numbers(body.substr(at + 5, end - at - 5));
    EXPECT_EQ(numbers.size() % 2, 0u);
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
      p.points.emplace_back(std::stod(numbers[i]), std::stod(numbers[i + 1]));
    }
    out.push_back(p);
    at = end + 2;
  }
  return out;
}

TEST(WriteCompact, KeepsMetafontsLimitsAndTheCullRhythmWithAnyNumberOfHelpers) {
  // Paths of 1 to 349 lines, 20,000 lines in all, in whole millimetres: in
  // one drawing the lines run all over (the vertical extent calls for the
  // culls), in the other along the bottom (the number of lines does).
  for (const bool flat : {false, true}) {
    std::vector<std::vector<std::pair<double, double>>> paths;
    std::uint32_t state = 99;
    auto next = [&](int bound) {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(bound));
    };
    for (int lines = 0; lines < 20000;) {
      std::vector<std::pair<double, double>> path = {{next(200), flat ? 0 : next(100)}};
      const int n = 1 + next(349);
      for (int i = 0; i < n; ++i) path.emplace_back(next(200), flat ? 0 : next(100));
      // Every path ends at the top corner, so that the drawing is 100 high;
      // no path starts where another ends.
      path.back() = {200, 100};
      path.front() = path.size() > 2 ? std::pair<double, double>{0, 0} : path.front();
      lines += n;
      paths.push_back(path);
    }
    std::string first_text;
    for (unsigned helpers : {0u, 1u, 3u}) {
      SCOPED_TRACE(std::string(flat ? "flat" : "all over") + ", " + std::to_string(helpers) + " helpers");
      PathFixture f;
      for (const auto& path : paths) {
        f.paths.move_to(path[0].first, path[0].second);
        for (std::size_t i = 1; i < path.size(); ++i) f.paths.line_to(path[i].first, path[i].second);
      }
      ASSERT_TRUE(f.written(100, helpers));
      // (The comment line names the scratch directory.)
      const std::string whole = test::read_file(f.settings.metafont_name);
      const std::string text = whole.substr(whole.find('\n'));
      if (helpers == 0) first_text = text;
      EXPECT_TRUE(text == first_text) << "the file differs from the one written without helpers";
      std::size_t line_start = 0;
      for (std::size_t nl; (nl = text.find('\n', line_start)) != std::string::npos; line_start = nl + 1) {
        ASSERT_LE(nl - line_start, kMaxLineChars) << text.substr(line_start, nl - line_start);
      }
      // The statements give back the paths, at most 100 points each, a long
      // path going on from its last point. A cull comes at the first
      // statement after 1,000 lines, or after lines spanning 20 times the
      // height (2,000 mm; each line its height plus the 0.3 mm pen).
      const std::vector<Parsed> statements = parse_body(f.body());
      std::vector<std::vector<std::pair<double, double>>> rebuilt;
      std::uint64_t lines = 0;
      double drawn = 0;
      std::size_t culls = 0;
      std::size_t previous_points = 0;
      for (const Parsed& s : statements) {
        ASSERT_GE(s.points.size(), 2u);
        ASSERT_LE(s.points.size(), kMaxPathPoints);
        const bool due = lines >= kCullSegments || drawn >= 2000;
        EXPECT_EQ(s.cull_before, due) << "after " << lines << " lines, " << drawn << " mm";
        if (s.cull_before) {
          lines = 0;
          drawn = 0;
          ++culls;
        }
        for (std::size_t k = 1; k < s.points.size(); ++k) {
          ++lines;
          drawn += std::fabs(s.points[k].second - s.points[k - 1].second) + 0.3;
        }
        // A full statement whose path goes on: the next starts from its
        // last point.
        const bool goes_on = previous_points == kMaxPathPoints && rebuilt.back().back() == s.points.front();
        previous_points = s.points.size();
        if (goes_on) {
          rebuilt.back().insert(rebuilt.back().end(), s.points.begin() + 1, s.points.end());
        } else {
          rebuilt.push_back(s.points);
        }
      }
      EXPECT_GE(culls, flat ? 19u : 100u) << "the vertical extent, not the count, calls for most culls";
      ASSERT_EQ(rebuilt.size(), paths.size());
      for (std::size_t i = 0; i < paths.size(); ++i) {
        ASSERT_EQ(rebuilt[i].size(), paths[i].size()) << "path " << i;
        for (std::size_t k = 0; k < paths[i].size(); ++k) {
          // 100 mm over 100 units: a unit is a millimetre.
          ASSERT_EQ(rebuilt[i][k], paths[i][k]) << "path " << i << " point " << k;
        }
      }
    }
  }
}

TEST(WriteCompact, PathsThatFillWholeChunks) {
  // 8,192 and 16,384 records: the last statement ends with a chunk, and
  // statements run across chunks.
  for (int lines : {8191, 16383}) {
    PathFixture f;
    f.paths.move_to(0, 0);
    for (int i = 1; i <= lines; ++i) f.paths.line_to(i % 2 == 0 ? 0 : 100, i % 3 == 0 ? 100 : 0);
    ASSERT_TRUE(f.written(100, 0));
    const std::vector<Parsed> statements = parse_body(f.body());
    ASSERT_EQ(statements.size(), static_cast<std::size_t>((lines + kMaxPathPoints - 2) / (kMaxPathPoints - 1)));
    int i = 0;
    for (const Parsed& s : statements) {
      ASSERT_LE(s.points.size(), kMaxPathPoints);
      for (std::size_t k = 0; k < s.points.size(); ++k) {
        const int n = i + static_cast<int>(k);
        const std::pair<double, double> expected = n == 0 ? std::pair{0.0, 0.0}
                                                           : std::pair{n % 2 == 0 ? 0.0 : 100.0, n % 3 == 0 ? 100.0 : 0.0};
        ASSERT_EQ(s.points[k], expected) << "point " << n;
      }
      i += static_cast<int>(s.points.size()) - 1;
    }
    EXPECT_EQ(i, lines);
    EXPECT_TRUE(f.body().ends_with(");\nendchar;\nend;\n"));
  }
}

TEST(WriteCompact, EmptyDrawingsAndDrawingsWithoutHeight) {
  {
    PathFixture f;
    ASSERT_TRUE(f.written(25, 0));
    EXPECT_EQ(f.body(), "endchar;\nend;\n");
    EXPECT_NE(test::read_file(f.settings.metafont_name).find("beginchar(\"Z\",25.000mm#,25.000mm#,0);"),
              std::string::npos);
  }
  {
    PathFixture f;
    f.paths.move_to(0, 5);
    f.paths.line_to(100, 5);
    ASSERT_TRUE(f.paths.flush());
    f.settings = {.drawing_name = "in.plt", .metafont_name = f.dir / "out.mf", .height_mm = 25, .pen = {}};
    CompactWriter writer(f.settings, f.paths, 0);
    EXPECT_TRUE(writer.lacks_height());
    EXPECT_EQ(writer.write(FileIdentity{}).outcome, WriteOutcome::kNoHeight);
    EXPECT_FALSE(test::file_exists(f.dir / "out.mf"));
  }
}

TEST(WriteCompact, PreciseNumbersKeepWhatFloatsWouldLose) {
  // Far from the origin and in fractions of a unit: 16-bit or float
  // coordinates would lose the differences.
  PathFixture f;
  f.paths.move_to(1e8, 1e8);
  f.paths.line_to(1e8 + 0.25, 1e8 + 1);
  f.paths.line_to(1e8 + 0.5, 1e8);
  ASSERT_TRUE(f.written(100, 0));
  EXPECT_EQ(f.body(), "draw (0.000mm,0.000mm)--(25.000mm,100.000mm)--(50.000mm,0.000mm);\nendchar;\nend;\n");
  EXPECT_NE(test::read_file(f.settings.metafont_name).find("beginchar(\"Z\",50.000mm#,100.000mm#,0);"),
            std::string::npos);
}

// Stores a filled area: contours of (x, y) pairs.
void store_fill(PathStore& store, const std::vector<std::vector<std::pair<double, double>>>& contours) {
  PathKind kind = PathKind::kFill;
  for (const auto& ring : contours) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      store.fill_point(i == 0 ? kind : PathKind::kEdge, ring[i].first, ring[i].second);
    }
    kind = PathKind::kContour;
  }
}

// A depth moves every point down, in both kinds of numbers, fills too; the
// box keeps its width and whole height, and the character reaches from
// the origin up to its height above the baseline.
TEST(WriteCompact, ADepthMovesTheCharacterDown) {
  for (PathUnits units : {PathUnits::kPlotterUnits, PathUnits::kExact}) {
    SCOPED_TRACE(units == PathUnits::kExact ? "precise numbers" : "classic numbers");
    PathFixture f(units);
    f.paths.move_to(0, 0);
    f.paths.line_to(10, 0);
    f.paths.line_to(10, 40);
    if (units == PathUnits::kExact) store_fill(f.paths, {{{0, 0}, {10, 0}, {10, 40}}});
    ASSERT_TRUE(f.paths.flush());
    f.settings = {.drawing_name = "in.plt", .metafont_name = f.dir / "out.mf", .height_mm = 10, .pen = {},
                  .font = true, .depth_thousandths = 2250};
    CompactWriter writer(f.settings, f.paths, 0);
    const CompactResult result = writer.write(FileIdentity{});
    ASSERT_EQ(result.outcome, WriteOutcome::kWritten);
    EXPECT_NEAR(result.reach_mm, 7.75 + 0.15, 1e-9);
    const std::string text = test::read_file(f.settings.metafont_name);
    EXPECT_NE(text.find("beginchar(\"Z\",2.500mm#,7.750mm#,2.250mm#);"), std::string::npos) << text;
    const std::string body = f.body();
    EXPECT_TRUE(body.starts_with("draw (0.000mm,-2.250mm)--(2.500mm,-2.250mm)--(2.500mm,7.750mm);\n")) << body;
    if (units == PathUnits::kExact) {
      const std::size_t fill = body.find("fill ");
      ASSERT_NE(fill, std::string::npos) << body;
      const std::vector<std::string> numbers = millimetre_numbers(body.substr(fill, body.find(';', fill) - fill));
      ASSERT_EQ(numbers.size(), 6u) << body;
      for (std::size_t i = 1; i < numbers.size(); i += 2) {
        EXPECT_TRUE(numbers[i] == "-2.250" || numbers[i] == "7.750") << numbers[i];
      }
    }
  }
}

TEST(WriteCompact, WritesFillsInPlaceAsGroupsOfContours) {
  PathFixture f;
  f.paths.move_to(0, 0);
  f.paths.line_to(10, 0);
  store_fill(f.paths, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {2, 8}, {8, 8}, {8, 2}}});
  f.paths.line_to(5, 5);  // after a fill, a line starts a new path where the last one ended
  f.paths.move_to(0, 10);
  f.paths.line_to(10, 10);
  ASSERT_TRUE(f.written(10, 0));
  const std::string body = f.body();
  const std::string begin = "begingroup interim autorounding:=0; interim turningcheck:=0;\n";
  const std::size_t group = body.find(begin);
  ASSERT_NE(group, std::string::npos) << body;
  EXPECT_EQ(body.substr(0, group), "draw (0.000mm,0.000mm)--(10.000mm,0.000mm);\n");
  const std::size_t end = body.find("endgroup;\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(body.substr(end),
            "endgroup;\ndraw (10.000mm,0.000mm)--(5.000mm,5.000mm);\n"
            "draw (0.000mm,10.000mm)--(10.000mm,10.000mm);\nendchar;\nend;\n");
  // The two contours, each as a cycle: the square counterclockwise, the
  // hole clockwise, from wherever they start.
  const std::string fills = body.substr(group + begin.size(), end - group - begin.size());
  std::vector<std::vector<std::pair<double, double>>> contours;
  std::size_t at = 0;
  for (std::size_t semi; (semi = fills.find(";\n", at)) != std::string::npos; at = semi + 2) {
    const std::string statement = fills.substr(at, semi - at);
    ASSERT_EQ(statement.compare(0, 5, "fill "), 0) << statement;
    ASSERT_TRUE(statement.ends_with("--cycle")) << statement;
    const std::vector<std::string> numbers = millimetre_numbers(statement);
    contours.emplace_back();
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
      contours.back().emplace_back(std::stod(numbers[i]), std::stod(numbers[i + 1]));
    }
  }
  ASSERT_EQ(contours.size(), 2u);
  auto turn = [](const std::vector<std::pair<double, double>>& ring) {
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const auto& a = ring[i];
      const auto& b = ring[(i + 1) % ring.size()];
      sum += a.first * b.second - b.first * a.second;
    }
    return sum / 2;
  };
  EXPECT_EQ(turn(contours[0]) + turn(contours[1]), 100 - 36);
  EXPECT_EQ(contours[0].size() + contours[1].size(), 8u);
}

TEST(WriteCompact, FillsKeepTheirPlaceAcrossChunksWithAnyNumberOfHelpers) {
  // Short lines, and every 2,000 lines a fill: a triangle, or a disc of
  // 3,000 points that runs across the ends of chunks. Culls come only
  // between statements and groups.
  std::string first_text;
  for (unsigned helpers : {0u, 3u}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    PathFixture f;
    std::vector<char> expected;  // 'd' a draw statement, 'f' a fill group
    for (int i = 0; i < 30000; ++i) {
      if (i % 2000 == 1999) {
        if (i % 4000 == 3999) {
          std::vector<std::pair<double, double>> disc;
          for (int k = 0; k < 3000; ++k) {
            const double a = 2 * 3.141592653589793 * k / 3000;
            disc.emplace_back(50 + 40 * std::cos(a), 50 + 40 * std::sin(a));
          }
          store_fill(f.paths, {disc});
        } else {
          store_fill(f.paths, {{{10, 10}, {90, 10}, {50, 90}}});
        }
        expected.push_back('f');
      }
      f.paths.move_to(i % 100, 0);
      f.paths.line_to(i % 100, 100);
      expected.push_back('d');
    }
    ASSERT_TRUE(f.written(100, helpers));
    const std::string whole = test::read_file(f.settings.metafont_name);
    const std::string text = whole.substr(whole.find('\n'));
    if (helpers == 0) first_text = text;
    EXPECT_TRUE(text == first_text) << "the file differs from the one written without helpers";
    std::vector<char> seen;
    bool in_group = false;
    std::size_t start = 0;
    const std::string body = f.body();
    for (std::size_t nl; (nl = body.find('\n', start)) != std::string::npos; start = nl + 1) {
      const std::string line = body.substr(start, nl - start);
      ASSERT_LE(line.size(), kMaxLineChars);
      if (line.starts_with("draw ")) {
        EXPECT_FALSE(in_group);
        seen.push_back('d');
      } else if (line.starts_with("begingroup ")) {
        in_group = true;
        seen.push_back('f');
      } else if (line == "endgroup;") {
        in_group = false;
      } else if (line.starts_with("cull ")) {
        EXPECT_FALSE(in_group) << "a cull inside a fill of one band";
      }
    }
    EXPECT_TRUE(seen == expected);
  }
}

TEST(WriteCompact, GivesTheFiguresOfWhatMetafontWillMake) {
  // How far the character reaches with its pen, the fills' memory and
  // whether any ink was left, once the file is written.
  const struct {
    const char* name;
    float height;
    Pen pen;
    bool ink;
    bool fill;
    double reach_mm;
    bool beyond_reach;
    bool beyond_memory;
  } cases[] = {
      {"no ink: a square box", 25, {}, false, false, 25.15, false, false},
      {"a square", 25, {}, true, false, 25.15, false, false},
      {"a thick pen", 25, {"2", 2}, true, false, 26, false, false},
      {"taller than METAFONT reaches", 173, {"1", 1}, true, false, 173.5, true, false},
      {"a negative height", -180, {}, true, false, 180.15, true, false},
      {"a filled square", 100, {}, true, true, 100.15, false, false},
      {"a comb of 800 teeth", 170, {}, true, true, 170.15, false, true},
  };
  for (const auto& c : cases) {
    PathFixture f;
    if (c.ink) {
      f.paths.move_to(0, 0);
      f.paths.line_to(10, 10);
    }
    if (c.fill && c.beyond_memory) {
      // Teeth 1 wide, 2 apart, 1800 high on a base 200 high: 1600 edges
      // that cross nine tenths of the rows.
      std::vector<std::pair<double, double>> comb = {{0, 0}, {1600, 0}};
      for (int i = 800; i > 0; --i) {
        comb.insert(comb.end(), {{2.0 * i, 2000}, {2.0 * i - 1, 2000}, {2.0 * i - 1, 200}, {2.0 * i - 2, 200}});
      }
      comb.back().second = 2000;
      store_fill(f.paths, {comb});
    } else if (c.fill) {
      store_fill(f.paths, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    }
    ASSERT_TRUE(f.paths.flush());
    f.settings = {.drawing_name = "in.plt", .metafont_name = f.dir / "out.mf", .height_mm = c.height, .pen = c.pen};
    CompactWriter writer(f.settings, f.paths, 0);
    const CompactResult result = writer.write(FileIdentity{});
    ASSERT_EQ(result.outcome, WriteOutcome::kWritten) << c.name;
    EXPECT_NEAR(result.reach_mm, c.reach_mm, 1e-9) << c.name;
    EXPECT_EQ(result.beyond_reach(), c.beyond_reach) << c.name;
    EXPECT_EQ(result.beyond_memory(), c.beyond_memory) << c.name << ": " << result.metafont_words << " words";
    // The ink crosses every row METAFONT takes of the character: two edges
    // a row for the line, one for each side of the fill.
    if (c.ink) {
      EXPECT_GT(result.metafont_words, kBaseWords + 2 * std::min(std::fabs(c.height), 173.0f) * 0.95 * kPixelsPerMm)
          << c.name;
    } else {
      EXPECT_EQ(result.metafont_words, kBaseWords) << c.name;
    }
    EXPECT_EQ(result.no_ink, !c.ink) << c.name;
    EXPECT_NE(test::read_file(f.settings.metafont_name).find("pickup pencircle scaled " + c.pen.text + "mm;"),
              std::string::npos)
        << c.name;
  }
}

// The body of a compact output line by line, each line cut to what it
// is: "cull", "pickup <width>", the first word of a statement ("draw",
// "undraw", "fill", "unfill"), "shade" and "end" for a shade's group,
// "group" and "end" for a fill's; lines that go on a statement are left
// out. No two culls come in a row.
std::vector<std::string> skeleton(const std::string& body) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = body.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string line = body.substr(start, nl - start);
    std::string word = line.substr(0, line.find(' '));
    if (line.starts_with("  ") || line == "endchar;" || line == "end;") continue;
    if (line == "cull currentpicture keeping (1,infinity);") {
      EXPECT_TRUE(out.empty() || out.back() != "cull") << "two culls in a row:\n" << body;
      word = "cull";
    } else if (line.starts_with("pickup pencircle scaled ")) {
      word = "pickup " + line.substr(24, line.size() - 24 - 3);
    } else if (line == "begingroup % shade") {
      word = "shade";
    } else if (line.starts_with("begingroup interim autorounding:=0;")) {
      word = "group";
    } else if (line == "endgroup;") {
      word = "end";
    }
    out.push_back(word);
  }
  return out;
}

// A drawing 100 units high, 10 mm high on paper (a unit is 0.1 mm), in a
// box drawn first.
struct InkFixture : PathFixture {
  InkFixture() {
    paths.move_to(0, 0);
    paths.line_to(100, 0);
    paths.line_to(100, 100);
  }
  void line(double x0, double y0, double x1, double y1) {
    paths.move_to(x0, y0);
    paths.line_to(x1, y1);
  }
  void square(double x0, double y0, double side) {
    store_fill(paths, {{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}});
  }
  CompactResult write(Pen pen = {}, float height = 10, unsigned helpers = 0,
                      std::uint64_t max_shade_lines = kMaxShadeLines) {
    EXPECT_TRUE(paths.flush());
    settings = {.drawing_name = "in.plt", .metafont_name = dir / "out.mf", .height_mm = height, .pen = pen};
    CompactWriter writer(settings, paths, helpers, max_shade_lines);
    return writer.write(FileIdentity{});
  }
};

TEST(WriteCompactInk, PicksUpAPenWhereItsWidthChangesAsPrinted) {
  InkFixture f;
  f.paths.set_ink(5, InkTone::draw());  // 0.5 mm
  f.line(0, 10, 50, 10);
  f.paths.line_to(50, 20);    // a path goes on with the same ink
  f.paths.set_ink(5, InkTone::shade(0.5));  // the tone alone
  f.paths.line_to(60, 20);    // a change of ink ends the path under way
  f.paths.set_ink(5.004, InkTone::draw());  // 0.5004 mm: printed as 0.500
  f.line(0, 30, 50, 30);
  f.paths.set_ink(20, InkTone::draw());
  f.square(10, 40, 10);  // a solid fill draws with no pen: the pickup waits
  f.line(0, 50, 50, 50);
  f.paths.set_ink(2, InkTone::draw());  // 0.2 mm: the character's pen of 0.3 mm
  f.line(0, 60, 50, 60);
  f.paths.set_ink(0, InkTone::draw());  // the thinnest line: the character's pen
  f.line(0, 70, 50, 70);
  ASSERT_EQ(f.write().outcome, WriteOutcome::kWritten);
  const std::string body = f.body();
  EXPECT_EQ(skeleton(body),
            (std::vector<std::string>{"draw", "pickup 0.500", "draw", "draw", "draw", "group", "fill", "end",
                                      "pickup 2.000", "draw", "pickup 0.300", "draw", "draw"}))
      << body;
  EXPECT_NE(
      body.find("pickup pencircle scaled 0.500mm;\ndraw (0.000mm,1.000mm)--(5.000mm,1.000mm)--(5.000mm,2.000mm);\n"
                "draw (5.000mm,2.000mm)--(6.000mm,2.000mm);\n"),
      std::string::npos)
      << body;
}

TEST(WriteCompactInk, NoLineIsThinnerThanTheCharactersPenAndTheReachTakesTheWidest) {
  const struct {
    const char* name;
    Pen pen;
    std::vector<double> widths;  // of the lines, in units of 0.1 mm
    std::vector<std::string> pickups;
    double reach_mm;  // the box is 10 mm square
  } cases[] = {
      {"thin widths keep the pen", {}, {0, 1, 2.9}, {}, 10.15},
      {"a wide pen keeps thinner widths out", {"1", 1}, {5, 9.99}, {}, 10.5},
      {"wider than the pen", {"1", 1}, {15, 5, 40}, {"1.500", "1.000", "4.000"}, 12},
      {"the pen widest used: a width that is never drawn does not count", {}, {8, 0}, {"0.800", "0.300"}, 10.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InkFixture f;
    for (std::size_t i = 0; i < c.widths.size(); ++i) {
      f.paths.set_ink(c.widths[i], InkTone::draw());
      f.line(0, 10.0 * static_cast<double>(i), 50, 10.0 * static_cast<double>(i));
    }
    f.paths.set_ink(100, InkTone::draw());
    f.square(60, 60, 10);
    const CompactResult result = f.write(c.pen);
    ASSERT_EQ(result.outcome, WriteOutcome::kWritten);
    std::vector<std::string> pickups;
    for (const std::string& line : skeleton(f.body())) {
      if (line.starts_with("pickup ")) pickups.push_back(line.substr(7));
    }
    EXPECT_EQ(pickups, c.pickups);
    EXPECT_NEAR(result.reach_mm, c.reach_mm, 1e-9);
  }
}

TEST(WriteCompactInk, TheCullPolicyCountsEachLineWithItsPen) {
  // 1 mm high: a budget of 20 mm, a unit 0.01 mm. The box's lines count
  // 1.6 mm; level lines count only their pen: 2 mm each, a cull after ten
  // of them; then two more and 0.3 mm each, after 54.
  InkFixture f;
  f.paths.set_ink(200, InkTone::draw());
  for (int i = 0; i < 12; ++i) f.line(0, i, 50, i);
  f.paths.set_ink(0, InkTone::draw());
  for (int i = 0; i < 70; ++i) f.line(0, i, 50, i);
  ASSERT_EQ(f.write({}, 1).outcome, WriteOutcome::kWritten);
  std::vector<std::size_t> culls;  // statements before each cull
  std::size_t statements = 0;
  for (const std::string& line : skeleton(f.body())) {
    if (line == "cull") culls.push_back(statements);
    statements += line == "draw";
  }
  EXPECT_EQ(culls, (std::vector<std::size_t>{1 + 10, 1 + 10 + 2 + 54})) << f.body();
}

TEST(WriteCompactInk, ErasingUndrawsAndUnfillsWithCullsWhereTheInkTurns) {
  InkFixture f;
  f.paths.set_ink(0, InkTone::erase());  // erasing blank paper: nothing to fold yet
  f.line(0, 10, 50, 10);
  f.paths.set_ink(0, InkTone::draw());
  f.line(0, 20, 50, 20);
  f.square(10, 30, 10);
  f.paths.set_ink(0, InkTone::erase());
  f.square(15, 35, 10);
  f.line(0, 40, 50, 40);
  f.paths.set_ink(10, InkTone::erase());  // a wider eraser
  f.line(0, 45, 50, 45);
  f.paths.set_ink(0, InkTone::shade(0.5));
  f.line(0, 50, 50, 50);  // lines are black whatever the tone
  f.paths.set_ink(0, InkTone::erase());
  f.square(50, 50, 10);
  f.paths.set_ink(0, InkTone::draw());
  f.square(60, 60, 10);
  ASSERT_EQ(f.write().outcome, WriteOutcome::kWritten);
  const std::string body = f.body();
  EXPECT_EQ(skeleton(body),
            (std::vector<std::string>{"draw",   "cull", "undraw",       "cull",   "draw", "group",  "fill",
                                      "end",    "cull", "group",        "unfill", "end",  "undraw", "pickup 1.000",
                                      "undraw", "cull", "pickup 0.300", "draw",   "cull", "group",  "unfill",
                                      "end",    "cull", "group",        "fill",   "end"}))
      << body;
}

TEST(WriteCompactInk, AFoldAndACullThatFallsDueAreOneCull) {
  // 1 mm high: a budget of 20 mm. The box's lines count 1.6 mm, and
  // fifteen more rising 1 mm with the pen of 0.3 mm make 21.1 mm: a cull
  // is due at the undraw that follows. After the fold back to drawing,
  // sixteen lines make 20.8 mm: one is due at the unfill.
  InkFixture f;
  for (int i = 0; i < 15; ++i) f.line(i, 0, i, 100);
  f.paths.set_ink(0, InkTone::erase());
  f.line(0, 50, 50, 50);
  f.paths.set_ink(0, InkTone::draw());
  for (int i = 0; i < 16; ++i) f.line(i, 0, i, 100);
  f.paths.set_ink(0, InkTone::erase());
  f.square(10, 10, 10);
  ASSERT_EQ(f.write({}, 1).outcome, WriteOutcome::kWritten);
  std::vector<std::string> expected(16, "draw");
  expected.insert(expected.end(), {"cull", "undraw", "cull"});
  expected.insert(expected.end(), 16, "draw");
  expected.insert(expected.end(), {"cull", "group", "unfill", "end"});
  EXPECT_EQ(skeleton(f.body()), expected) << f.body();
}

TEST(WriteCompactInk, AFoldGoesOnPastAFillThatLeavesNothing) {
  // A square of 0.0001 mm leaves nothing on the grid of thousandths; the
  // cull that comes with it, as the ink turns to erasing, comes before
  // whatever follows instead, and only once.
  const struct {
    const char* name;
    std::function<void(InkFixture&)> after;  // the erasing nothing
    std::vector<std::string> lines;
  } cases[] = {
      {"an undraw", [](InkFixture& f) { f.line(0, 50, 50, 50); }, {"draw", "cull", "undraw"}},
      {"an undraw with a new pen",
       [](InkFixture& f) {
         f.paths.set_ink(10, InkTone::erase());
         f.line(0, 50, 50, 50);
       },
       {"draw", "cull", "pickup 1.000", "undraw"}},
      {"an unfill", [](InkFixture& f) { f.square(10, 10, 10); }, {"draw", "cull", "group", "unfill", "end"}},
      {"a draw",
       [](InkFixture& f) {
         f.paths.set_ink(0, InkTone::draw());
         f.line(0, 50, 50, 50);
       },
       {"draw", "cull", "draw"}},
      {"a shade",
       [](InkFixture& f) {
         f.paths.set_ink(5, InkTone::shade(0.5));
         f.square(10, 10, 50);
       },
       {"draw", "cull", "pickup 0.500", "shade"}},
      {"nothing", [](InkFixture&) {}, {"draw"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InkFixture f;
    f.paths.set_ink(0, InkTone::erase());
    f.square(10, 10, 0.001);
    c.after(f);
    ASSERT_EQ(f.write().outcome, WriteOutcome::kWritten);
    std::vector<std::string> lines = skeleton(f.body());
    const auto shade = std::find(lines.begin(), lines.end(), "shade");
    if (shade != lines.end()) lines.erase(shade + 1, lines.end());
    EXPECT_EQ(lines, c.lines) << f.body();
  }
}

// The lines of the shades in a body: each a pair of points in mm.
std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> shade_lines(const std::string& body) {
  std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> out;
  for (std::size_t at = body.find("begingroup % shade\n"); at != std::string::npos;
       at = body.find("begingroup % shade\n", at + 1)) {
    const std::size_t end = body.find("endgroup;\n", at);
    const std::string group = body.substr(at, end - at);
    std::size_t start = 0;
    for (std::size_t nl; (nl = group.find('\n', start)) != std::string::npos; start = nl + 1) {
      const std::string line = group.substr(start, nl - start);
      if (!line.starts_with("draw ")) continue;
      const std::vector<std::string> n = millimetre_numbers(line);
      EXPECT_EQ(n.size(), 4u) << line;
      if (n.size() != 4) continue;
      out.push_back({{std::stod(n[0]), std::stod(n[1])}, {std::stod(n[2]), std::stod(n[3])}});
    }
  }
  return out;
}

TEST(WriteCompactInk, FillsInATonePickTheirWay) {
  // A square of 5 mm at (1 mm, 1 mm); pen 0.5 mm.
  const struct {
    const char* name;
    InkTone tone;
    std::vector<std::string> lines;
  } cases[] = {
      {"no ink: nothing at all", InkTone::shade(0), {"draw"}},
      {"full tone: solid", InkTone::draw(), {"draw", "group", "fill", "end"}},
      {"erasing: unfill", InkTone::erase(), {"draw", "cull", "group", "unfill", "end"}},
      {"lines less than a pixel apart at 600 dpi: solid", InkTone::shade(0.95), {"draw", "group", "fill", "end"}},
      {"lines a pixel apart: a shade", InkTone::shade(0.9), {"draw", "pickup 0.500", "shade"}},
      {"a light shade", InkTone::shade(0.05), {"draw", "pickup 0.500", "shade"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InkFixture f;
    f.paths.set_ink(5, c.tone);
    f.square(10, 10, 50);
    ASSERT_EQ(f.write().outcome, WriteOutcome::kWritten);
    std::vector<std::string> lines = skeleton(f.body());
    // What a shade's group holds is looked at below.
    const auto shade = std::find(lines.begin(), lines.end(), "shade");
    if (shade != lines.end()) {
      EXPECT_EQ(lines.back(), "end");
      EXPECT_TRUE(std::all_of(shade + 1, lines.end() - 1, [](const std::string& l) { return l == "draw"; }));
      EXPECT_GT(lines.end() - shade, 2);
      lines.erase(shade + 1, lines.end());
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(WriteCompactInk, AShadesLinesRunAt45DegreesThroughTheOriginPenOverToneApart) {
  // A square of 8 mm at (1 mm, 1 mm); pen 0.4 mm, tone 0.2: 2 mm apart.
  InkFixture f;
  f.paths.set_ink(4, InkTone::shade(0.2));
  f.square(10, 10, 80);
  ASSERT_EQ(f.write().outcome, WriteOutcome::kWritten);
  const auto lines = shade_lines(f.body());
  const double spacing = 2 * std::sqrt(2.0);  // measured along y
  std::vector<long> numbers;
  for (const auto& [a, b] : lines) {
    EXPECT_NEAR(b.first - a.first, b.second - a.second, 0.002) << "at 45 degrees";
    EXPECT_GT(b.first, a.first);
    // Through the origin: y - x is a whole number of spacings.
    const double k = (a.second - a.first) / spacing;
    EXPECT_NEAR(k, std::round(k), 0.002 / spacing);
    numbers.push_back(std::lround(k));
    // From edge to edge of the square.
    for (const auto& p : {a, b}) {
      EXPECT_GE(std::min(p.first, p.second), 1 - 0.001);
      EXPECT_LE(std::max(p.first, p.second), 9 + 0.001);
    }
  }
  // Every line that crosses the square, in order: y - x from -8 to 8 mm
  // (the corners' lines are too short to draw).
  EXPECT_EQ(numbers, (std::vector<long>{-2, -1, 0, 1, 2}));
  const auto diagonal = std::find(numbers.begin(), numbers.end(), 0) - numbers.begin();
  EXPECT_EQ(lines[static_cast<std::size_t>(diagonal)],
            (std::pair<std::pair<double, double>, std::pair<double, double>>{{1, 1}, {9, 9}}));
}

TEST(WriteCompactInk, ShadesTooDenseForHatchingFillSolid) {
  // 3 m high: a shade with a pen of 0.33 mm, 0.39 mm apart across 4.2 m,
  // takes over 10,000 lines. The pen is picked up all the same, for the
  // line that follows (after a cull: the policy counted the shade's lines
  // at most, before they were found too dense).
  InkFixture f;
  f.paths.set_ink(0.011, InkTone::shade(0.85));
  f.square(0, 0, 100);
  f.line(0, 50, 50, 50);
  ASSERT_EQ(f.write({}, 3000).outcome, WriteOutcome::kWritten);
  EXPECT_EQ(skeleton(f.body()),
            (std::vector<std::string>{"draw", "group", "fill", "end", "pickup 0.330", "cull", "draw"}));
}

TEST(WriteCompactInk, ShadesBeyondTheLinesLeftFillSolid) {
  // Squares of 8 mm shaded with five lines each (as above), each counted
  // as the six that can cross its box; ten lines in all: the first is
  // shaded, the second filled solid; then, a small square's shade of
  // three lines (counted four) still fits.
  for (unsigned helpers : {0u, 2u}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    InkFixture f;
    f.paths.set_ink(4, InkTone::shade(0.2));
    f.square(10, 10, 80);
    f.square(10, 10, 80);
    f.paths.set_ink(4, InkTone::shade(0.5));
    f.square(10, 10, 20);
    ASSERT_EQ(f.write({}, 10, helpers, 10).outcome, WriteOutcome::kWritten);
    EXPECT_EQ(skeleton(f.body()),
              (std::vector<std::string>{"draw", "pickup 0.400", "shade", "draw", "draw", "draw", "draw", "draw",
                                        "end", "group", "fill", "end", "shade", "draw", "draw", "draw", "end"}))
        << f.body();
  }
}

TEST(WriteCompactInk, ShadesAreCulledAsThePolicySaysAndTheFileIsTheSameWithAnyNumberOfHelpers) {
  // 100 shaded squares of 50 mm, 20,000 records of lines between them, the
  // ink changing all the time: chunks end anywhere.
  std::string first_text;
  for (unsigned helpers : {0u, 3u}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    InkFixture f;
    for (int i = 0; i < 100; ++i) {
      f.paths.set_ink(i % 7, i % 3 == 0 ? InkTone::erase() : InkTone::shade(0.1 * (i % 10)));
      f.square(i % 5, i % 5, 95);
      for (int k = 0; k < 100; ++k) {
        if (k % 30 == 0) f.paths.set_ink(k % 4, InkTone::draw());
        f.line(k, 0, 100 - k, 100);
      }
    }
    ASSERT_EQ(f.write({}, 50, helpers).outcome, WriteOutcome::kWritten);
    const std::string whole = test::read_file(f.settings.metafont_name);
    const std::string text = whole.substr(whole.find('\n'));
    if (helpers == 0) first_text = text;
    EXPECT_TRUE(text == first_text) << "the file differs from the one written without helpers";
    // Between culls, the lines drawn (each with its pen) stay within the
    // budget (1,000 mm at 50 mm high) and the count, but for the last
    // statement.
    const std::string body = f.body();
    std::size_t lines_since = 0;
    double drawn_since = 0, pen = 0.3;
    std::size_t shades = 0;
    std::size_t start = 0;
    for (std::size_t nl; (nl = body.find('\n', start)) != std::string::npos; start = nl + 1) {
      const std::string line = body.substr(start, nl - start);
      if (line.starts_with("cull ")) {
        lines_since = 0;
        drawn_since = 0;
      } else if (line.starts_with("pickup ")) {
        pen = std::stod(line.substr(24));
      } else if (line == "begingroup % shade") {
        ++shades;
      } else if (line.starts_with("draw ") || line.starts_with("undraw ")) {
        ASSERT_LT(lines_since, kCullSegments) << line;
        ASSERT_LT(drawn_since, 1000) << line;
        const std::vector<std::string> n = millimetre_numbers(line);
        ASSERT_GE(n.size(), 4u) << line;
        for (std::size_t i = 3; i < n.size(); i += 2) {
          ++lines_since;
          drawn_since += std::fabs(std::stod(n[i]) - std::stod(n[i - 2])) + pen;
        }
      }
    }
    EXPECT_GT(shades, 50u);
  }
}

// The estimate of METAFONT's work takes each statement, its ink and each
// cull in the order they are written, whoever worked the ink out: the
// figures are the same with any number of helpers, also when the estimate
// settles half way and stops working the picture out.
TEST(WriteCompactInk, TheEstimateIsTheSameWithAnyNumberOfHelpers) {
  for (const float height : {50.0f, 170.0f}) {
    SCOPED_TRACE(height);
    CompactResult first;
    for (unsigned helpers : {0u, 1u, 3u}) {
      SCOPED_TRACE(std::to_string(helpers) + " helpers");
      InkFixture f;
      // Lines across the whole height, in places that move about, with
      // filled, shaded and erased squares and erased lines among them.
      for (int i = 0; i < 100000; ++i) {
        const double x = (i * 37) % 100;
        f.line(x, 0, (x * 7 + 13) - std::floor((x * 7 + 13) / 100) * 100, 100);
        if (i % 997 == 0) f.square(x / 2, x / 3, 20);
        if (i % 1499 == 0) {
          f.paths.set_ink(2, InkTone::shade(0.5));
          f.square(x / 3, x / 2, 30);
          f.paths.set_ink(0, InkTone::draw());
        }
        if (i % 1999 == 0) {
          f.paths.set_ink(0, InkTone::erase());
          f.line(0, x, 100, x);
          f.square(x / 2, x / 2, 5);
          f.paths.set_ink(0, InkTone::draw());
        }
      }
      const CompactResult result = f.write({"0.05", 0.05}, height, helpers);
      ASSERT_EQ(result.outcome, WriteOutcome::kWritten);
      if (helpers == 0) first = result;
      EXPECT_EQ(result.metafont_words, first.metafont_words);
      EXPECT_EQ(result.metafont_seconds, first.metafont_seconds);
      EXPECT_EQ(result.metafont_counts.culls, first.metafont_counts.culls);
      EXPECT_EQ(result.metafont_counts.edges_culled, first.metafont_counts.edges_culled);
      EXPECT_EQ(result.metafont_counts.edges_uncached, first.metafont_counts.edges_uncached);
      EXPECT_EQ(result.metafont_counts.sort_steps, first.metafont_counts.sort_steps);
      // At 170 mm the lines alone take METAFONT well beyond the time
      // after which the estimate settles.
      EXPECT_EQ(result.metafont_seconds > kSettledMetafontSeconds, height == 170.0f) << result.metafont_seconds;
    }
  }
}

}  // namespace
}  // namespace vardek
