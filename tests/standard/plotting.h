// What the tests of the standard reading share: a transcript of what the
// scanner hands on, a sink that keeps the ink as paths and fills, and
// reading a drawing in every way there is (whole, a byte at a time, in
// 3-byte pieces, through helper threads in blocks cut anywhere), which
// must all give the same ink.

#ifndef VARDEK_TESTS_STANDARD_PLOTTING_H_
#define VARDEK_TESTS_STANDARD_PLOTTING_H_

#include <string>
#include <string_view>
#include <vector>

#include "geometry/hershey_font.h"
#include "geometry/point.h"
#include "standard/handler.h"
#include "store/path_sink.h"
#include "support/test_support.h"

namespace vardek::test {

// What a handler is told, as text: "PA 10 20", "LB text|", "PE> 1 2 up abs".
struct Transcript : Hpgl2Handler {
  std::vector<std::string> lines;
  static std::string number(double v);
  void statement(Mnemonic m, const double* v, std::size_t n, bool first, bool more) override;
  // A label's pieces depend on how the text arrives: they are joined.
  void label_begin() override { lines.push_back("LB "); }
  void label(std::string_view text, bool ends) override;
  void terminator(char t, bool printed) override;
  void symbol_mode(char c) override;
  void encoded_begin() override { lines.push_back("PE"); }
  void encoded_step(const EncodedStep& s) override;
  void encoded_end() override { lines.push_back("PE;"); }
  void reset() override { lines.push_back("ESC E"); }
};

// The transcript of `text` fed to a scanner in pieces of `piece` bytes.
std::vector<std::string> scan(const std::string& text, std::size_t piece);

using Path = std::vector<Point>;

// The ink a path or fill is drawn in: its width and tone.
struct InkUsed {
  double width;
  InkTone tone;
  friend bool operator==(const InkUsed&, const InkUsed&) = default;
};

// The ink of a drawing: its paths, on the paper.
struct Paths : PathSink {
  std::vector<Path> paths;
  // Filled areas: contours, each fill starting a new list.
  std::vector<std::vector<Path>> fills;
  // The ink of each path and of each fill.
  std::vector<InkUsed> path_inks, fill_inks;
  InkUsed ink{-1, InkTone::shade(0)};  // none yet
  Point pending;
  bool moved = true;
  void move_to(double x, double y) override;
  void line_to(double x, double y) override;
  void fill_point(PathKind kind, double x, double y) override;
  void set_ink(double width, InkTone tone) override {
    ink = {width, tone};
    moved = true;
  }
};

// A drawing read in several ways: whole, a byte at a time, in pieces
// through helper threads. Every way must give the same paths and pen.
struct Plot {
  std::vector<Path> paths;
  Point position;
  bool down = false;
  std::vector<std::vector<Path>> fills;
  std::vector<InkUsed> path_inks, fill_inks;
};
Plot plot(const std::string& text, const std::string& font = HersheyFont::path_of("rowmans"));

// Expects `text` to draw `expected`, to 1e-6 units.
void expect_paths(const std::string& text, const std::vector<Path>& expected, const char* name);

// A font whose every glyph is the box of its character: (0, 0) to (w, h).
struct BoxFont {
  ScratchDir dir;
  std::string path = dir / "box.jhf";
  BoxFont();
};

}  // namespace vardek::test

#endif  // VARDEK_TESTS_STANDARD_PLOTTING_H_
