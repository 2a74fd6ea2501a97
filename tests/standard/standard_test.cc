// The standard reading: the scanner's statements, and the ink the plotter
// puts on the paper, statement family by statement family. Expected points
// are worked out by hand from HP's descriptions of the statements. Every
// drawing is read whole, a byte at a time, in 3-byte pieces, and through
// helper threads in pieces of a few bytes (blocks cut anywhere).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "standard/plotter.h"
#include "standard/parallel_scan.h"
#include "standard/scanner.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace vardek {
namespace {

using namespace std::string_literals;

// What a handler is told, as text: "PA 10 20", "LB text|", "PE> 1 2 up abs".
struct Transcript : Hpgl2Handler {
  // One entry per handler call, in call order: statements, labels, terminators, SM bytes, PE steps
  // and resets.
  std::vector<std::string> lines;
  // %.10g keeps up to ten significant digits and drops trailing zeros. So 100 prints as "100",
  // 4.48966e-09 prints as written, and 82.2265625 keeps all its digits.
  static std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
  }
  // The mnemonic holds two letters, the first in the high byte; ('P' << 8) | 'A' prints as "PA". A
  // later part of a long list is marked "+", and " ..." says more parts follow.
  void statement(Mnemonic m, const double* v, std::size_t n, bool first, bool more) override {
    std::string line{static_cast<char>(m >> 8), static_cast<char>(m & 0xFF)};
    if (!first) line += "+";
    for (std::size_t i = 0; i < n; ++i) line.append(" ").append(number(v[i]));
    if (more) line += " ...";
    lines.push_back(line);
  }
  // A label's pieces depend on how the text arrives: they are joined.
  void label_begin() override { lines.push_back("LB "); }
  // Text is appended to the line label_begin pushed, so label must never come before label_begin.
  // Pieces of one label join into one line, and "|" marks where the handler said the label ended.
  void label(std::string_view text, bool ends) override {
    lines.back() += std::string(text);
    if (ends) lines.back() += "|";
  }
  // The terminator is printed as its byte value, 42 for '*', with " printed" added when the
  // handler is told it prints.
  void terminator(char t, bool printed) override {
    lines.push_back("DT " + std::to_string(static_cast<int>(t)) + (printed ? " printed" : ""));
  }
  // SM is printed as its byte value; an SM with no byte gives 0.
  void symbol_mode(char c) override { lines.push_back("SM " + std::to_string(static_cast<int>(c))); }
  void encoded_begin() override { lines.push_back("PE"); }
  // A pen step prints only the pen number. Any other step prints x and y, then "up" and "abs" when
  // those flags are set.
  void encoded_step(const EncodedStep& s) override {
    if (s.kind == EncodedStep::Kind::kSelectPen) {
      lines.push_back("PE: pen " + std::to_string(s.pen));
    } else {
      lines.push_back("PE> " + number(s.x) + " " + number(s.y) + (s.pen_up ? " up" : "") +
                      (s.absolute ? " abs" : ""));
    }
  }
  void encoded_end() override { lines.push_back("PE;"); }
  // reset is what the PCL ESC E sequence produces, so it is printed as "ESC E".
  void reset() override { lines.push_back("ESC E"); }
};

// Pieces are taken from the front, the last one shorter: 10 bytes in pieces of 3 are fed as 3, 3,
// 3 and 1. finish then closes anything still open, such as the unterminated label in "LBopen".
std::vector<std::string> scan(const std::string& text, std::size_t piece) {
  Transcript t;
  Hpgl2Scanner scanner(t);
  for (std::size_t at = 0; at < text.size(); at += piece) scanner.feed(text.data() + at, std::min(piece, text.size() - at));
  scanner.finish();
  return t.lines;
}

TEST(Hpgl2Scanner, ReadsStatementsAsAPlotterDoes) {
  // ESC stands alone for the same reason as in any literal: a hex escape followed by E or another
  // hex digit would swallow it.
  const std::string esc = "\x1b";
  const struct {
    const char* name;
    std::string text;
    // Expected lines per case. Worked DT case: "DT*,1" gives a terminator of 42 that is not
    // printed, "DT#,0" one of 35 that is, and a bare "DT;" goes back to 3.
    std::vector<std::string> lines;
  } cases[] = {
      {"either case", "PA10,20;pu;", {"PA 10 20", "PU"}},
      {"next mnemonic ends a statement", "PUSP0;LTLT;DI0,1DI1,0PU;",
       {"PU", "SP 0", "LT", "LT", "DI 0 1", "DI 1 0", "PU"}},
      {"separators and signs", "PA 10 , -20 +30-4;PA1,,2;", {"PA 10 -20 30 -4", "PA 1 2"}},
      {"decimals and exponents", "DI4.48966e-09,100;PA1.5,.25,-.5,3.;PA10E2,1E+1;",
       {"DI 4.48966e-09 100", "PA 1.5 0.25 -0.5 3", "PA 1000 10"}},
      {"an E that starts a mnemonic", "PA10,10EA20,20;PD5ER1,1;", {"PA 10 10", "EA 20 20", "PD 5", "ER 1 1"}},
      {"blanks, CR and LF", "\r\nPA1,\r\n2;\n\tPD ;", {"PA 1 2", "PD"}},
      {"statements with errors are dropped", "PA1,2#3;PD;PA2000000000,1;PU;PA1..2;P;X1;PR5;",
       {"PD", "PU", "PR 5"}},
      {"a number too long", "PA" + std::string(65, '1') + ";PD;", {"PD"}},
      {"labels run to the terminator", "LBtext;more\x03PA1,1;", {"LB text;more|", "PA 1 1"}},
      {"DT sets the terminator", "DT*,1;LBab*PU;DT#,0;LBcd#DT;LBx\x03", {"DT 42", "LB ab|", "PU", "DT 35 printed", "LB cd#|", "DT 3", "LB x|"}},
      {"a label ends at the end of the input", "LBopen", {"LB open|"}},
      {"SM takes a byte", "SM*;SM;", {"SM 42", "SM 0"}},
      {"quoted strings are passed over", "CO\"a;b\";BP1,\"t;x\";PA1,1;", {"CO", "BP 1", "PA 1 1"}},
      {"device control escapes", esc + ".I81;;17:" + esc + ".N;19:" + esc + ".YIN;PA1,2;", {"IN", "PA 1 2"}},
      {"PCL around HP-GL/2", esc + "E" + esc + "&l1OPA1,1;" + esc + "%0BPA2,2;" + esc + "%0APA3,3;" + esc +
                                  "%1BPU;",
       {"ESC E", "PA 2 2", "PU"}},
      {"an escape ends a statement", "LT" + esc + "%0BPU;", {"LT", "PU"}},
      {"PJL lines", "@PJL SET X=1\nIN;", {"IN"}},
      {"Ctrl-Z ends the drawing", "PA1,1\x1aPA2,2;", {"PA 1 1"}},
      {"bytes from 0x80 up are label data", "LB\xe4\x80\x03PA\xe4;", {"LB \xe4\x80|"}},
      {"PE, base 32 (HP's example)", "PE7<=O]`G~OkHe;", {"PE", "PE> 1000 500 up abs", "PE> 200 -100", "PE;"}},
      {"PE, base 64, line breaks inside", "PE<=O\xde\ng\xceO\xc5\r\nH\xc2;", {"PE", "PE> 1000 500 up abs", "PE> 200 -100", "PE;"}},
      {"PE, fractional bits and pen", "PE7>m=YPsYPs:c;PE;",
       {"PE", "PE> 82.2265625 82.2265625 abs", "PE: pen 2", "PE;", "PE", "PE;"}},
  };
  // Whole, byte by byte, and in 3-byte pieces: the three lists must match exactly.
  for (const auto& c : cases) {
    for (std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{3}}) {
      EXPECT_EQ(scan(c.text, piece), c.lines) << c.name << ", piece " << piece;
    }
  }
}

// A PD of 5000 pairs arrives in parts of 2048 pairs each, while a DI with 4100 numbers is dropped.
// The parts start at pairs 0, 2048 and 4096.
TEST(Hpgl2Scanner, LongCoordinateListsComeInParts) {
  std::string text = "PD";
  const std::size_t pairs = 5000;
  for (std::size_t i = 0; i < pairs; ++i) text += std::to_string(i) + "," + std::to_string(i % 7) + ",";
  text += ";DI";
  for (int i = 0; i < 4100; ++i) text += "1,";
  text += ";PU;";
  Transcript t;
  Hpgl2Scanner scanner(t);
  scanner.feed(text.data(), text.size());
  scanner.finish();
  ASSERT_EQ(t.lines.size(), 4u) << "three parts of PD, the DI with too many parameters dropped, PU";
  EXPECT_TRUE(t.lines[0].starts_with("PD 0 0 1 1 ")) << t.lines[0].substr(0, 40);
  EXPECT_TRUE(t.lines[0].ends_with(" ..."));
  // 2048 % 7 = 4, so the second part opens with "2048 4". "+" marks a later part, and " ..." one
  // that is not the last.
  EXPECT_TRUE(t.lines[1].starts_with("PD+ 2048 4 ")) << t.lines[1].substr(0, 40);
  EXPECT_TRUE(t.lines[1].ends_with(" ..."));
  EXPECT_TRUE(t.lines[2].starts_with("PD+ 4096 1 ")) << t.lines[2].substr(0, 40);
  EXPECT_TRUE(t.lines[2].ends_with(" 4999 1")) << "the last part has the rest";
  EXPECT_EQ(t.lines[3], "PU");
}

// The ink of a drawing: its paths, on the paper.
struct Paths : PathSink {
  // One list per stroke, each starting where the pen last moved to.
  std::vector<std::vector<Point>> paths;
  // A move draws nothing: it only records where the next stroke would start.
  void move_to(double x, double y) override { pending = Point{x, y}; moved = true; }
  // A line after a move, or the first line of all, opens a new path at the pending point;
  // otherwise it extends the current path. Worked: move_to(0,0), line_to(10,0), line_to(10,10)
  // make one path of three points. A later move_to opens a second path.
  void line_to(double x, double y) override {
    if (moved || paths.empty()) paths.push_back({pending});
    moved = false;
    paths.back().push_back({x, y});
    pending = {x, y};
  }
  // Filled areas: contours, each fill starting a new list.
  void fill_point(PathKind kind, double x, double y) override {
    if (kind == PathKind::kFill) fills.emplace_back();
    if (kind != PathKind::kEdge) fills.back().emplace_back();
    fills.back().back().push_back({x, y});
    moved = true;
  }
  // Per fill, its contours; per contour, its points in the order given.
  std::vector<std::vector<std::vector<Point>>> fills;
  Point pending;
  // Starts true, so the first line_to opens a path.
  bool moved = true;
};

// A drawing read in several ways: whole, a byte at a time, in pieces
// through helper threads. Every way must give the same paths and pen.
struct Plot {
  std::vector<std::vector<Point>> paths;
  // Where the plotter's pen stands once the drawing is finished, and below it whether the pen is
  // down.
  Point position;
  bool down = false;
  std::vector<std::vector<std::vector<Point>>> fills;
};

// Way 0 feeds the text whole, way 1 a byte at a time, and way 2 in 3-byte pieces. Way 3 reads it
// through scan_drawing from a MemorySource in 5-byte pieces, with 3 passed. Each way has its own
// sink and plotter, so nothing carries over between ways. The first result is the reference and
// the one returned.
Plot plot(const std::string& text, const std::string& font = HersheyFont::path_of("rowmans")) {
  Plot first;
  bool have = false;
  for (int way = 0; way < 4; ++way) {
    Paths sink;
    Hpgl2Plotter plotter(sink, font);
    if (way < 3) {
      Hpgl2Scanner scanner(plotter);
      // text.size() + 1 makes the loop below feed the whole text once.
      const std::size_t piece = way == 0 ? text.size() + 1 : way == 1 ? 1 : 3;
      for (std::size_t at = 0; at < text.size(); at += piece) scanner.feed(text.data() + at, std::min(piece, text.size() - at));
      scanner.finish();
    } else {
      MemorySource source(text, 5);
      EXPECT_TRUE(scan_drawing(source, plotter, 3));
    }
    // finish comes after the scanner's own finish, so an open label or statement reaches the
    // plotter before the plot is read.
    plotter.finish();
    Plot p{sink.paths, plotter.position(), plotter.pen_down(), sink.fills};
    if (!have) {
      first = p;
      have = true;
      continue;
    }
    // Paths, fills and pen are compared with ==, not a tolerance, so a result that changed with
    // the piece size in any last bit would fail here.
    EXPECT_TRUE(p.paths == first.paths) << "way " << way << ": " << text;
    EXPECT_TRUE(p.fills == first.fills) << "way " << way << ": " << text;
    EXPECT_TRUE(p.position == first.position && p.down == first.down) << "way " << way << ": " << text;
  }
  return first;
}

using Path = std::vector<Point>;

// Counts of paths and of points must match exactly, and ASSERT stops before indexing past either
// list. Each coordinate may differ by 1e-6 to allow for the trigonometry of arcs.
void expect_paths(const std::string& text, const std::vector<Path>& expected, const char* name) {
  const Plot p = plot(text);
  ASSERT_EQ(p.paths.size(), expected.size()) << name;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(p.paths[i].size(), expected[i].size()) << name << ", path " << i;
    for (std::size_t k = 0; k < expected[i].size(); ++k) {
      EXPECT_NEAR(p.paths[i][k].x, expected[i][k].x, 1e-6) << name << ", path " << i << ", point " << k;
      EXPECT_NEAR(p.paths[i][k].y, expected[i][k].y, 1e-6) << name << ", path " << i << ", point " << k;
    }
  }
}

// The 45-degree point of a circle of radius 100: 100 cos 45° = 50√2 in both x and y.
const double r2 = 50 * std::sqrt(2.0);  // 70.71...

TEST(Hpgl2Plotter, PenMotionAndModes) {
  const struct {
    const char* name;
    std::string text;
    // Each expected path is one pen-down run. Worked PR case: from (10,10), relative 5,0 and 0,5
    // give (15,10) and (15,15). PU1,1 lifts to (16,16), and PD1,0 draws to (17,16) as a second
    // path. In the out-of-range case the third relative step, to 3000000010, is not made, so
    // PD20,0 goes on from 2000000010 to 2000000030.
    std::vector<Path> paths;
  } cases[] = {
      {"the pen starts up", "PA100,100;PD200,100;", {{{100, 100}, {200, 100}}}},
      {"PU and PD move through every pair", "PU0,0;PD100,0,100,100;PU200,200,300,300;",
       {{{0, 0}, {100, 0}, {100, 100}}}},
      {"PR sets relative mode for later statements", "PU10,10;PR;PD5,0,0,5;PU1,1;PD1,0;",
       {{{10, 10}, {15, 10}, {15, 15}}, {{16, 16}, {17, 16}}}},
      {"PA moves with the pen as it is", "PD;PA10,10,20,0;PU;PA30,30;", {{{0, 0}, {10, 10}, {20, 0}}}},
      {"an odd last coordinate is ignored", "PD10,10,20;PA30;", {{{0, 0}, {10, 10}}}},
      {"a pen-down move to the pen's place is a dot; bare PD none", "PU5,5;PD;PD5,5;", {{{5, 5}, {5, 5}}}},
      {"SP0 moves without drawing", "SP0;PD10,10;SP1;PD20,20;SP;PD30,30;", {{{10, 10}, {20, 20}}}},
      {"IN lifts the pen at the origin and sets absolute mode", "PR;PD10,10;IN;PD20,0;",
       {{{0, 0}, {10, 10}}, {{0, 0}, {20, 0}}}},
      {"DF keeps the pen where it is", "PR;PD10,10;DF;PD20,0;", {{{0, 0}, {10, 10}, {20, 0}}}},
      {"PE draws relative pen-down moves and restores the mode", "PR;PE7<=O]`G~OkHe;PD10,10;",
       {{{1000, 500}, {1200, 400}, {1210, 410}}}},
      {"a move out of range is not made", "PD10,10;PR1000000000,0,1000000000,0,1000000000,0;PD20,0;",
       {{{0, 0}, {10, 10}, {1000000010, 10}, {2000000010, 10}, {2000000030, 10}}}},
  };
  for (const auto& c : cases) expect_paths(c.text, c.paths, c.name);
}

TEST(Hpgl2Plotter, Curves) {
  const struct {
    const char* name;
    std::string text;
    // Worked AA: from (100,0) about the origin, a 90° sweep in 45° chords passes (r2, r2) and ends
    // at (0,100). A 450° sweep in 90° chords gives 5 chords and 6 points. With CT1, 29.3 is about
    // 100(1 − cos 45°), the deviation of a 90° chord on radius 100, so the arc comes in two
    // chords.
    std::vector<Path> paths;
  } cases[] = {
      {"AA in two chords", "PU100,0;PD;AA0,0,90,45;", {{{100, 0}, {r2, r2}, {0, 100}}}},
      {"AA, a negative sweep", "PU100,0;PD;AA0,0,-90,90;", {{{100, 0}, {0, -100}}}},
      {"AA beyond a turn: the turn, then the rest", "PU100,0;PD;AA0,0,450,90;",
       {{{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {100, 0}, {0, 100}}}},
      {"AR: the centre relative to the pen", "PU100,0;PD;AR-100,0,180,90;", {{{100, 0}, {0, 100}, {-100, 0}}}},
      {"AA with the pen up moves along", "PU100,0;AA0,0,90;PD0,50;", {{{0, 100}, {0, 50}}}},
      {"the chord angle is clamped", "PU100,0;PD;AA0,0,180,1000;", {{{100, 0}, {-100, 0}}}},
      {"CT1: the chord parameter is a deviation", "CT1;PU100,0;PD;AA0,0,180,29.3;",
       {{{100, 0}, {0, 100}, {-100, 0}}}},
      {"AT through the intermediate point (clockwise)", "PU0,0;PD;AT50,50,100,0,90;",
       {{{0, 0}, {50, 50}, {100, 0}}}},
      {"AT counter-clockwise", "PU0,0;PD;AT50,-50,100,0,90;", {{{0, 0}, {50, -50}, {100, 0}}}},
      {"RT, relative", "PU10,10;PD;RT50,50,100,0,90;", {{{10, 10}, {60, 60}, {110, 10}}}},
      {"AT: end at the start is a circle on the diameter", "PU0,0;PD;AT100,0,0,0,90;",
       {{{0, 0}, {50, -50}, {100, 0}, {50, 50}, {0, 0}}}},
      {"AT: collinear points make a line", "PU0,0;PD;AT50,0,100,0;AT300,0,200,0;", {{{0, 0}, {100, 0}, {200, 0}}}},
      {"AT: all three the same make a dot", "PU5,5;PD;AT5,5,5,5;", {{{5, 5}, {5, 5}}}},
      {"CI with the pen down all round, and back up to the centre", "PU100,100;CI50,90;PA100,0;",
       {{{150, 100}, {100, 150}, {50, 100}, {100, 50}, {150, 100}}}},
      {"CI with a negative radius starts at 180 degrees", "PU100,100;CI-50,90;",
       {{{50, 100}, {100, 50}, {150, 100}, {100, 150}, {50, 100}}}},
      {"CI restores the pen down and stays at the centre", "PU100,100;PD;CI50,180;PD100,0;",
       {{{150, 100}, {50, 100}, {150, 100}}, {{100, 100}, {100, 0}}}},
      {"BZ: a straight Bezier is its chord", "PU0,0;PD;BZ10,0,20,0,30,0;", {{{0, 0}, {30, 0}}}},
  };
  for (const auto& c : cases) expect_paths(c.text, c.paths, c.name);
}

TEST(Hpgl2Plotter, RectanglesWedgesAndPolygons) {
  const struct {
    const char* name;
    std::string text;
    // Worked EA: the outline runs from the pen's corner (10,10) round to (30,20) and back, and the
    // pen ends at (10,10), so PD10,0 starts there. In the IW case the second EP clips the closed
    // outline to x ≤ 5: (0,0)-(5,0) out, then (5,0)-(0,0) back.
    std::vector<Path> paths;
  } cases[] = {
      {"EA: an outline from the pen's corner", "PU10,10;EA30,20;PD10,0;",
       {{{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}}, {{10, 10}, {10, 0}}}},
      {"ER: relative", "PU10,10;ER-10,5;", {{{10, 10}, {0, 10}, {0, 15}, {10, 15}, {10, 10}}}},
      {"EW: two radii and the arc", "PU0,0;EW100,0,90,45;",
       {{{0, 0}, {100, 0}, {r2, r2}, {0, 100}, {0, 0}}}},
      {"EW with a negative radius starts at 180", "PU0,0;EW-100,0,90,90;", {{{0, 0}, {-100, 0}, {0, -100}, {0, 0}}}},
      {"a 360 degree wedge is its circle", "PU0,0;EW100,90,360,90;",
       {{{0, 100}, {-100, 0}, {0, -100}, {100, 0}, {0, 100}}}},
      {"EP: a closure made with the pen up is not drawn", "PU0,0;PM0;PD100,0,100,100;PU;PM2;EP;",
       {{{0, 0}, {100, 0}, {100, 100}}}},
      {"EP: a closure made with the pen down is", "PU0,0;PM0;PD100,0,100,100;PM2;EP;",
       {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}}},
      {"PM1 starts a subpolygon at the next point", "PU0,0;PM0;PD10,0,10,10;PM1;PU20,20;PD30,20,30,30;PM2;EP;",
       {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{20, 20}, {30, 20}, {30, 30}, {20, 20}}}},
      {"nothing is drawn in polygon mode; EP keeps the buffer", "PU0,0;PM0;PD10,0;PM2;EP;IW0,0,5,10;EP;",
       {{{0, 0}, {10, 0}, {0, 0}}, {{0, 0}, {5, 0}}, {{5, 0}, {0, 0}}}},
      {"the same outline again adds nothing", "PU0,0;PM0;PD10,0;PM2;EP;EP;PU;EP;", {{{0, 0}, {10, 0}, {0, 0}}}},
      {"CI in polygon mode is a subpolygon of its own", "PU0,0;PM0;PD10,0;CI5,90;PM2;EP;",
       {{{0, 0}, {10, 0}, {0, 0}}, {{15, 0}, {10, 5}, {5, 0}, {10, -5}, {15, 0}}}},
      {"other statements are ignored in polygon mode", "PU0,0;PM0;EA5,5;SP0;PD10,0;PM2;EP;",
       {{{0, 0}, {10, 0}, {0, 0}}}},
  };
  for (const auto& c : cases) expect_paths(c.text, c.paths, c.name);
}

TEST(Hpgl2Plotter, CoordinateSystems) {
  const struct {
    const char* name;
    std::string text;
    // Worked SC: P1 (0,0) and P2 (1000,1000) onto 0..10 make one user unit 100 plotter units.
    // Isotropic with P2 at (2000,1000): the scale is 100 both ways, and the 1000 units left in x
    // are split evenly, so user (0,0) lands at (500,0). With left 0 % it stays at 0.
    std::vector<Path> paths;
  } cases[] = {
      {"SC: user units onto P1 and P2", "IP0,0,1000,1000;SC0,10,0,10;PU0,0;PD10,10;", {{{0, 0}, {1000, 1000}}}},
      {"SC: relative moves in user units", "IP0,0,1000,1000;SC0,10,0,10;PU1,1;PR;PD1,1;", {{{100, 100}, {200, 200}}}},
      {"SC follows a later IP", "SC0,10,0,10;IP0,0,100,100;PU0,0;PD10,10;", {{{0, 0}, {100, 100}}}},
      {"IP with P1 only moves P2 along", "IP0,0,100,100;IP50,50;SC0,1,0,1;PU0,0;PD1,1;", {{{50, 50}, {150, 150}}}},
      {"SC isotropic, centred", "IP0,0,2000,1000;SC0,10,0,10,1;PU0,0;PD10,10;", {{{500, 0}, {1500, 1000}}}},
      {"SC isotropic, left 0 %", "IP0,0,2000,1000;SC0,10,0,10,1,0,50;PU0,0;PD10,10;", {{{0, 0}, {1000, 1000}}}},
      {"SC point factor", "SC0,2,0,3,2;PU1,1;PD2,2;", {{{2, 3}, {4, 6}}}},
      {"P1 above P2 mirrors", "IP0,1000,1000,0;SC0,10,0,10;PU0,0;PD10,10;", {{{0, 1000}, {1000, 0}}}},
      {"IR: P1 and P2 in percent of the paper", "IR0,0,10,20;SC0,1,0,1;PU0,0;PD1,1;", {{{0, 0}, {1000, 1500}}}},
      {"RO 90 turns the system", "RO90;PU0,0;PD100,0;", {{{10000, 0}, {10000, 100}}}},
      {"RO 180 and RO 270", "RO180;PU0,0;PD100,0;RO270;PU0,0;PD100,0;",
       {{{10000, 7500}, {9900, 7500}}, {{0, 7500}, {0, 7400}}}},
      {"IW clips lines to the window", "IW0,0,50,50;PU-50,25;PD100,25;PU10,-10;PD10,100;",
       {{{0, 25}, {50, 25}}, {{10, 0}, {10, 50}}}},
      {"IW; removes the window, and so does IN", "IW0,0,50,50;IW;PU0,0;PD100,0;IW0,0,1,1;IN;PD0,100;",
       {{{0, 0}, {100, 0}}, {{0, 0}, {0, 100}}}},
      {"a window turns with RO", "IW0,0,100,100;RO90;PU-10,50;PD50,50;", {{{9950, 0}, {9950, 50}}}},
  };
  for (const auto& c : cases) expect_paths(c.text, c.paths, c.name);
}

TEST(Hpgl2Plotter, HostileNumbersStayBounded) {
  // Chords per arc at most 1440; Bezier curves at most 256 segments; points
  // that would land out of range are not drawn.
  const struct {
    std::string text;
    // Upper bound on all points drawn. 721 + 720 = 1441 is 1440 chords plus the start, and 257 is
    // 256 Bezier segments plus the start. With SC to 1e-9 every point lands out of range, so none
    // is drawn.
    std::size_t max_points;
  } cases[] = {
      {"PU1000,0;PD;AA0,0,32767,0.01;", 721 + 720},
      {"PU1000,0;PD;AA0,0,-32768,0;", 721 + 720},
      {"PU0,0;CI1000000000,0.0001;", 721},
      {"PU0,0;PD;BZ1000000000,0,-1000000000,1000000000,5,5;", 257},
      {"SC0,1e-9,0,1e-9;PU0,0;PD1,1;", 0},
      {"PU0,0;EW100,0,1e9,0.5;", 723},
      {"PU0,0;PD;AT1,0,0,1,0.00001;", 722},
  };
  for (const auto& c : cases) {
    const Plot p = plot(c.text);
    std::size_t points = 0;
    for (const auto& path : p.paths) {
      points += path.size();
      for (const Point& q : path) {
        // Every point drawn must be finite and within kMaxPlotterUnits on both axes.
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << c.text;
        ASSERT_LE(std::fabs(q.x), kMaxPlotterUnits) << c.text;
        ASSERT_LE(std::fabs(q.y), kMaxPlotterUnits) << c.text;
      }
    }
    EXPECT_LE(points, c.max_points) << c.text;
  }
}

// A font whose every glyph is the box of its character: (0, 0) to (w, h).
struct BoxFont {
  // path is built from dir, so dir must stay declared before it: members are set up in declaration
  // order.
  test::ScratchDir dir;
  std::string path = dir / "box.jhf";
  BoxFont() {
    std::string text;
    // 95 identical glyphs, one for each printable ASCII character from space to tilde.
    for (int i = 0; i < 95; ++i) text += "    1  6JZJFZFZ[J[JF\n";
    test::write_file(path, text);
  }
};

struct Box {
  // The bounding box of the ink: lowest and highest x and y of all points drawn.
  double low_x, low_y, high_x, high_y;
};

TEST(Hpgl2Labels, PlacesLabelsAsTheReferenceDoes) {
  // SI1,1: a character 400 x 400 plotter units in a cell 600 wide and 800
  // high; every label starts at (1000, 1000).
  const BoxFont font;
  const std::string start = "IN;SI1,1;PU1000,1000;";
  const struct {
    const char* name;
    std::string text;
    Box ink;
    // ink is the bounding box of the label's points, and pen where the pen stands afterwards.
    // Worked LO1: "AB" takes two 600-wide cells, so its ink runs from 1000 to 1000 + 600 + 400 =
    // 2000, and the pen moves on two cells to 2200.
    Point pen;
  } cases[] = {
      {"LO1: left on the baseline; labels go on", "LBAB\x03", {1000, 1000, 2000, 1400}, {2200, 1000}},
      {"LO5: centred, middle; the pen goes back", "LO5;LBAB\x03", {400, 800, 1400, 1200}, {1000, 1000}},
      {"LO9: right, top", "LO9;LBAB\x03", {-200, 600, 800, 1000}, {1000, 1000}},
      {"LO13: left, top, pushed away", "LO13;LBAB\x03", {1200, 400, 2200, 800}, {2200, 1000}},
      {"LO17: right, bottom, pushed away", "LO17;LBAB\x03", {-400, 1200, 600, 1600}, {1000, 1000}},
      {"LO21 is LO1", "LO21;LBAB\x03", {1000, 1000, 2000, 1400}, {2200, 1000}},
      {"DI: upwards", "DI0,1;LBAB\x03", {600, 1000, 1000, 2000}, {1000, 2200}},
      {"DR: relative to P1 and P2", "DR0,1;LBA\x03", {600, 1000, 1000, 1400}, {1000, 1600}},
      {"SL slants", "SL0.5;LBAB\x03", {1000, 1000, 2200, 1400}, {2200, 1000}},
      {"CR and LF", "LBA\r\nB\x03", {1000, 200, 1400, 1400}, {1600, 200}},
      {"CR goes back to the carriage-return point, set by the last move", "LBAB\rC\x03", {1000, 1000, 2000, 1400},
       {1600, 1000}},
      {"BS goes back a cell", "LBA\bB\x03", {1000, 1000, 1400, 1400}, {1600, 1000}},
      {"HT goes to the next stop of eight cells", "LBA\tB\x03", {1000, 1000, 6200, 1400}, {6400, 1000}},
      {"a changed terminator; ';' in a label", "DT*;LBA;B*PA0,0;", {1000, 1000, 2600, 1400}, {0, 0}},
      {"a printed terminator", "DT*,0;LBA*", {1000, 1000, 2000, 1400}, {2200, 1000}},
      {"bytes outside printable ASCII leave their cell empty", "LBA\xe4 B\x03", {1000, 1000, 3200, 1400},
       {3400, 1000}},
      {"ES adds space", "ES1;LBAB\x03", {1000, 1000, 2600, 1400}, {3400, 1000}},
      {"SR: percent of P2 - P1", "SR10,10;LBA\x03", {1000, 1000, 2000, 1750}, {2500, 1000}},
      {"SI; sizes by the font: 9 cpi, 11.5 pt", "SI;LBA\x03", {1000, 1000, 1000 + 2032.0 / 27, 1000 + 2 * 11.5 * 1016 / 216}, {1000 + 1016.0 / 9, 1000}},
      {"CP moves by cells and lines; labels go on", "CP2,1;LBA\x03", {2200, 1800, 2600, 2200}, {2800, 1800}},
      {"CP; is CR and LF", "LBAB\x03" "CP;LBC\x03", {1000, 200, 2000, 1400}, {1600, 200}},
  };
  for (const auto& c : cases) {
    const Plot p = plot(start + c.text, font.path);
    // The box starts inside out at ±1e300, so the first point sets all four sides. A case that
    // draws nothing keeps it that way and fails.
    Box ink{1e300, 1e300, -1e300, -1e300};
    for (const auto& path : p.paths) {
      for (const Point& q : path) {
        ink = {std::min(ink.low_x, q.x), std::min(ink.low_y, q.y), std::max(ink.high_x, q.x), std::max(ink.high_y, q.y)};
      }
    }
    EXPECT_NEAR(ink.low_x, c.ink.low_x, 1e-6) << c.name;
    EXPECT_NEAR(ink.low_y, c.ink.low_y, 1e-6) << c.name;
    EXPECT_NEAR(ink.high_x, c.ink.high_x, 1e-6) << c.name;
    EXPECT_NEAR(ink.high_y, c.ink.high_y, 1e-6) << c.name;
    EXPECT_NEAR(p.position.x, c.pen.x, 1e-6) << c.name;
    EXPECT_NEAR(p.position.y, c.pen.y, 1e-6) << c.name;
  }
}

TEST(Hpgl2Labels, PenZeroAndPolygonModeDrawNoLabel) {
  const BoxFont font;
  // SP0 before the move: no ink at all.
  EXPECT_TRUE(plot("IN;SI1,1;SP0;PU1000,1000;LBAB\x03", font.path).paths.empty());
  const Plot p = plot("IN;SI1,1;PU1000,1000;SP0;LBAB\x03", font.path);
  // Two 600-wide cells from 1000: the pen reaches 2200 though nothing is drawn.
  EXPECT_NEAR(p.position.x, 2200, 1e-6) << "the pen still moves on";
  EXPECT_TRUE(plot("IN;SI1,1;PU1000,1000;PM0;LBAB\x03PM2;", font.path).paths.empty());
}

// The font path names no file. A label of only a blank, CR and LF needs no glyph, so no read is
// tried and no failure is reported, even in mid-stream. The first printable character makes the
// plotter try the file and fail.
TEST(Hpgl2Labels, TheFontIsReadOnlyWhenALabelNeedsIt) {
  Paths sink;
  Hpgl2Plotter plotter(sink, "/nonexistent/font.jhf");
  Hpgl2Scanner scanner(plotter);
  const std::string blank = "LB \r\n\x03PU;PD100,0;";
  scanner.feed(blank.data(), blank.size());
  EXPECT_FALSE(plotter.font_failed());
  const std::string text = "LBA\x03";
  scanner.feed(text.data(), text.size());
  scanner.finish();
  EXPECT_TRUE(plotter.font_failed());
}

TEST(Hpgl2LineTypes, DashesAlongAPolyline) {
  // 10 mm patterns: 400 plotter units.
  const struct {
    const char* name;
    std::string text;
    // Worked LT2,10,1: one pattern is 400 units, dash 0 to 200, gap 200 to 400. Along 300 right
    // and then up, the gap ends 100 up the second side, and the dash runs from (300,100) to
    // (300,300). Adaptive on 1000: 2.5 patterns round to 3 of 1000/3, with half a dash, 250/3, at
    // each end. Mode 0 with P1-P2 diagonal 500: 80 % makes the pattern 400.
    std::vector<Path> paths;
  } cases[] = {
      {"fixed: the gap goes on round the corner", "LT2,10,1;PU0,0;PD300,0,300,300;",
       {{{0, 0}, {200, 0}}, {{300, 100}, {300, 300}}}},
      {"fixed: so does a dash, as one stroke; a pattern that ends with the line leaves no dot", "LT2,10,1;PU0,0;PD100,0,100,300;",
       {{{0, 0}, {100, 0}, {100, 100}}}},
      {"a new pen starts the pattern afresh", "LT2,10,1;PU0,0;PD100,0;SP1;PD100,300;",
       {{{0, 0}, {100, 0}, {100, 200}}}},
      {"adaptive: whole patterns, half a dash at each end", "LT-2,10,1;PU0,0;PD1000,0;",
       {{{0, 0}, {250.0 / 3, 0}}, {{250, 0}, {1250.0 / 3, 0}}, {{1750.0 / 3, 0}, {750, 0}}, {{2750.0 / 3, 0}, {1000, 0}}}},
      {"type 0: a dot at the end of every line", "LT0;PU0,0;PD100,0,100,100;", {{{100, 0}, {100, 0}}, {{100, 100}, {100, 100}}}},
      {"type 1: a dot a pattern", "LT1,10,1;PU0,0;PD900,0;", {{{0, 0}, {0, 0}}, {{400, 0}, {400, 0}}, {{800, 0}, {800, 0}}}},
      {"UL redefines a pattern", "UL1,20,80;LT1,10,1;PU0,0;PD500,0;", {{{0, 0}, {80, 0}}, {{400, 0}, {480, 0}}}},
      {"LT; is solid", "LT2,10,1;LT;PU0,0;PD300,0;", {{{0, 0}, {300, 0}}}},
      {"LT99 where LT; was given takes the pattern up again", "LT2,10,1;PU0,0;PD100,0;LT;LT99;PD300,0;",
       {{{0, 0}, {100, 0}, {200, 0}}}},
      {"LT99 once the pen has moved is ignored", "LT2,10,1;PU0,0;PD100,0;LT;PD150,0;LT99;PD300,0;",
       {{{0, 0}, {100, 0}, {150, 0}, {300, 0}}}},
      {"mode 0: percent of the P1-P2 diagonal", "IP0,0,300,400;LT2,80;PU0,0;PD600,0;", {{{0, 0}, {200, 0}}, {{400, 0}, {600, 0}}}},
      {"a shape goes on with the pattern and leaves it as it found it", "LT2,10,1;PU0,0;PD100,0;EA50,50;PD100,300;",
       {{{0, 0}, {100, 0}}, {{100, 0}, {50, 0}, {50, 50}}, {{100, 0}, {100, 100}}}},
      {"labels are solid", "LT2,10,1;SI1,1;PU0,0;LBA\x03", {{{0, 400}, {400, 400}, {400, 0}, {0, 0}, {0, 400}}}},
      {"the window cuts dashes, the pattern runs on outside it", "IW150,-10,1000,10;LT2,10,1;PU0,0;PD1000,0;",
       {{{150, 0}, {200, 0}}, {{400, 0}, {600, 0}}, {{800, 0}, {1000, 0}}}},
      {"lines outside the window move the pattern on", "IW-10,-10,1000,10;LT2,10,1;PU0,0;PD0,50,0,4050,0,50,0,0,500,0;",
       {{{0, 0}, {0, 10}}, {{0, 10}, {0, 0}, {100, 0}}, {{300, 0}, {500, 0}}}},
  };
  const BoxFont font;
  for (const auto& c : cases) {
    // The box font, since one case draws a label.
    const Plot p = plot(c.text, font.path);
    // The paths as text, printed only when the count of paths differs.
    std::string got;
    for (const auto& path : p.paths) {
      got += " {";
      for (const Point& q : path) got += " (" + Transcript::number(q.x) + "," + Transcript::number(q.y) + ")";
      got += " }";
    }
    ASSERT_EQ(p.paths.size(), c.paths.size()) << c.name << ":" << got;
    for (std::size_t i = 0; i < c.paths.size(); ++i) {
      ASSERT_EQ(p.paths[i].size(), c.paths[i].size()) << c.name << ", path " << i;
      for (std::size_t k = 0; k < c.paths[i].size(); ++k) {
        EXPECT_NEAR(p.paths[i][k].x, c.paths[i][k].x, 1e-6) << c.name << ", path " << i << ", point " << k;
        EXPECT_NEAR(p.paths[i][k].y, c.paths[i][k].y, 1e-6) << c.name << ", path " << i << ", point " << k;
      }
    }
  }
}

// The area of a fill: the signed areas of its contours added up.
double fill_area_of(const std::vector<std::vector<Point>>& fill) {
  // Signed (shoelace) area: each edge a→b adds (a.x·b.y − b.x·a.y)/2. The modulo closes the last
  // point back onto the first, so a contour need not repeat its start. Worked: the square (0,0),
  // (1000,0), (1000,1000), (0,1000) counter-clockwise gives 500000 + 500000 = 1e6. A hole wound
  // the other way subtracts, so even-odd gives 1e6 − 250000 = 750000.
  double sum = 0;
  for (const auto& ring : fill) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Point& a = ring[i];
      const Point& b = ring[(i + 1) % ring.size()];
      sum += (a.x * b.y - b.x * a.y) / 2;
    }
  }
  return sum;
}

TEST(Hpgl2Fills, FillWhatTheReferenceFills) {
  // Three pen-down points after the start; the closing edge is left to the polygon.
  const std::string square = "PU0,0;PM0;PD1000,0,1000,1000,0,1000;";
  const struct {
    const char* name;
    std::string text;
    // Worked areas: RA from (100,100) to (300,300) is 200 × 200 = 40000. The pen-up case adds the
    // triangle 100 × 100 / 2 = 5000 to the square. The window case keeps 500 × 500 = 250000. WG
    // gives a quarter of π · 1000².
    std::vector<double> areas;  // of each fill
    std::size_t paths;          // lines drawn besides
  } cases[] = {
      {"FP: even-odd", square + "PM1;PU250,250;PD750,250,750,750,250,750;PM2;FP;", {750000}, 0},
      {"FP1: non-zero", square + "PM1;PU250,250;PD750,250,750,750,250,750;PM2;FP1;", {1000000}, 0},
      {"FP fills pen-up edges too, never the move to a subpolygon",
       "PU0,0;PM0;PD1000,0;PU1000,1000;PD0,1000;PM1;PU2000,0;PD2100,0,2100,100;PM2;FP;", {1000000 + 5000}, 0},
      {"FP again adds nothing, EP draws the edges", square + "PM2;FP;FP;EP;FP;", {1000000}, 1},
      {"FP in another window fills again", square + "PM2;FP;IW0,0,500,1000;FP;", {1000000, 500000}, 0},
      {"RA, RR", "PU100,100;RA300,300;RR100,-100;", {40000, 10000}, 0},
      {"WG: a quarter", "PU0,0;WG1000,0,90;", {std::numbers::pi * 1e6 / 4}, 0},
      {"EA, ER, EW draw no fill", "PU0,0;EA100,100;ER100,100;EW100,0,90;", {}, 3},
      {"no pen, no fill", "SP0;" + square + "PM2;FP;PU0,0;RA100,100;", {}, 0},
      {"FT10: light shading leaves the area empty", "FT10,49;PU0,0;RA100,100;FT10,50;RA200,200;FT10;RA300,300;",
       {40000, 90000}, 0},
      {"FT: an unknown type is ignored", "FT10,20;FT5;PU0,0;RA100,100;FT;RA100,100;", {10000}, 0},
      {"the window cuts a fill", "IW0,0,500,500;PU0,0;RA1000,1000;", {250000}, 0},
      {"a fill too complex to work out is drawn as its outline",
       [] {
         // Vertex i lies at angle 2π(500i mod 1001)/1001, so each step turns almost half a circle
         // and the edges cross many times over.
         std::string t = "PU1000000,0;PM0;PD";
         for (int i = 1; i < 1001; ++i) {
           const double a = 2 * std::numbers::pi * (i * 500 % 1001) / 1001;
           t += std::to_string(std::lround(1e6 * std::cos(a))) + "," + std::to_string(std::lround(1e6 * std::sin(a))) +
                (i < 1000 ? "," : ";");
         }
         return t + "PM2;FP;";
       }(),
       {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Plot p = plot(c.text);
    ASSERT_EQ(p.fills.size(), c.areas.size());
    // 0.2 % of the area is allowed, enough for arcs made of chords.
    for (std::size_t i = 0; i < c.areas.size(); ++i) EXPECT_NEAR(fill_area_of(p.fills[i]), c.areas[i], 2e-3 * c.areas[i]);
    EXPECT_EQ(p.paths.size(), c.paths);
  }
  // The pen is where it was, as it was.
  const Plot p = plot("PU10,20;RA300,300;PD;WG100,0,90;");
  EXPECT_EQ(p.position, (Point{10, 20}));
  EXPECT_TRUE(p.down);
}

TEST(Hpgl2Fills, HatchingIsDrawnWithThePenInTheLineType) {
  // IN: P1-P2 diagonal 12500, so the default spacing is 125.
  const struct {
    const char* name;
    std::string text;
    // Worked FT3 default: spacing 125 from a diagonal of 12500. Across y 60..560 the lines fall on
    // multiples of 125, so at 125, 250, 375 and 500. FT3,200,90 across x −50..1050 gives uprights
    // at 0, 200, …, 1000, six lines. FT4,400 gives horizontals 0 and 400 and uprights 0, 400 and
    // 800.
    std::vector<double> ys;  // heights of the horizontal lines across x = 0..1000
    std::size_t upright;     // upright lines
  } cases[] = {
      {"FT3: lines 125 apart by default", "FT3;PU0,60;RA1000,560;", {125, 250, 375, 500}, 0},
      {"FT3 spacing and angle", "FT3,200,90;PU-50,0;RA1050,100;", {}, 6},
      {"FT4: both ways", "FT4,400;PU-50,-50;RA1050,450;", {0, 400}, 3},
      {"FT3 spacing in user units along x", "SC0,100,0,100;FT3,5,0;PU0,0.5;RA100,14;", {500, 1000}, 0},
      {"the options stay with the type", "FT3,200,90;FT4,400;FT3;PU-50,0;RA1050,100;", {}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Plot p = plot(c.text);
    EXPECT_TRUE(p.fills.empty());
    std::vector<double> ys;
    std::size_t upright = 0;
    for (const auto& path : p.paths) {
      // Every hatch stroke is a single segment; any other shape stops the case.
      ASSERT_EQ(path.size(), 2u);
      if (path[0].y == path[1].y) {
        ys.push_back(path[0].y);
      } else if (path[0].x == path[1].x) {
        ++upright;
      }
    }
    ASSERT_EQ(ys.size(), c.ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-6);
    EXPECT_EQ(upright, c.upright);
  }
  // In a line type, each hatch line in dashes; the pattern around the fill
  // is left as it was.
  const Plot dashed = plot("LT2,10,1;PU0,0;PD100,0;FT3;PU0,60;RA1000,560;PU100,0;PD300,0;");
  std::size_t across = 0;
  // Counts two-point horizontal strokes above y = 0: the hatch dashes and not the line along the
  // axis.
  for (const auto& path : dashed.paths) across += path.size() == 2 && path[0].y == path[1].y && path[0].y > 0;
  EXPECT_EQ(across, 4u * 3) << "each of the four lines in three dashes";
  EXPECT_EQ(dashed.paths.back(), (std::vector<Point>{{100, 0}, {200, 0}}))
      << "the dash under way before the fill goes on";
}

}  // namespace
}  // namespace vardek
