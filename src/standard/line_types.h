// HP-GL/2 line types: the patterns of dashes and dots the pen draws lines
// with (LT, UL), as HP's reference gives them.
//
// - Types 1 to 8 are fixed: the pattern keeps its length, and what is left
//   of it at the end of a line (the residue) goes on in the next, so a
//   pattern runs on across the points of a polyline.
// - Types -1 to -8 are adaptive: every line holds a whole number of
//   patterns (at least one), stretched to fit, beginning and ending with
//   half of the first dash.
// - Type 0 draws a dot at the end of every line.
// - The pattern length is a percentage of the P1-P2 diagonal (mode 0, 4 %
//   by default) or millimetres (mode 1).
// The patterns of types 1 to 8, pen down and pen up in turn, in percent of
// the pattern length (HP shows them only as a figure; this is its reading):
//   1: 0, 100  2: 50, 50  3: 70, 30  4: 80, 10, 0, 10  5: 70, 10, 10, 10
//   6: 50, 10, 10, 10, 10, 10  7: 70, 10, 0, 10, 0, 10
//   8: 50, 10, 0, 10, 10, 10, 0, 10
// UL redefines them; its gaps are taken as parts of their sum. A dash of
// length 0 is a dot. Each dash is a stroke of its own; a line that would
// hold more than 20,000 patterns is drawn solid.

#ifndef VARDEK_STANDARD_LINE_TYPES_H_
#define VARDEK_STANDARD_LINE_TYPES_H_

#include <array>
#include <cstddef>
#include <vector>

#include "standard/coordinates.h"
#include "standard/ink.h"

namespace vardek {

class LineType {
 public:
  LineType() { reset_patterns(); }

  // The state of the dashes, kept aside while a shape is drawn.
  struct Residue {
    std::size_t element = 0;  // in the pattern
    double left = 0;          // of that element, in plotter units
    bool fresh = true;        // at the start of the pattern
    friend bool operator==(const Residue&, const Residue&) = default;
  };

  // LT with its parameters; `diagonal` is the P1-P2 diagonal in plotter
  // units and `pen` where the pen is (for LT99). False for parameters that
  // make the statement invalid.
  bool set(const double* values, std::size_t count, Point pen);
  // UL with its parameters.
  bool define(const double* values, std::size_t count);
  // IN and DF: solid, defaults for length and mode, the patterns of UL
  // forgotten.
  void reset();
  void reset_patterns();

  bool solid() const { return type_ == kSolid; }
  // The pattern starts afresh (SP, LT, UL, IP, IR, RO, IN, DF).
  void clear_residue() { residue_ = Residue(); }
  Residue residue() const { return residue_; }
  // The same patterns, type, length and residue: a line drawn with either
  // gets the same dashes.
  friend bool operator==(const LineType&, const LineType&) = default;
  void restore(const Residue& r) { residue_ = r; }

  // Draws a line from `a` to `b` with the pattern; `diagonal` gives the
  // pattern length of mode 0.
  void line(Point a, Point b, double diagonal, Ink& ink);

 private:
  static constexpr int kSolid = 1000;
  struct Pattern {
    std::vector<double> parts;  // fractions of the length, down and up in turn
    friend bool operator==(const Pattern&, const Pattern&) = default;
  };
  // The pattern's length in plotter units.
  double pattern_length(double diagonal) const;
  void fixed(Point a, Point b, double pattern, Ink& ink);
  void adaptive(Point a, Point b, double pattern, Ink& ink);

  std::array<Pattern, 8> patterns_;
  int type_ = kSolid;
  double length_ = 4;  // percent (mode 0) or millimetres (mode 1)
  int mode_ = 0;
  Residue residue_;
  // What LT; put aside for LT99, and where the pen was then.
  int saved_type_ = kSolid;
  double saved_length_ = 4;
  int saved_mode_ = 0;
  Residue saved_residue_;
  Point saved_at_;
};

// What lines are drawn with: the pattern and its state, and the P1-P2
// diagonal its length may be a share of. Two lines drawn with equal
// strokes get the same dashes.
struct Strokes {
  LineType line_type;
  double diagonal;
  friend bool operator==(const Strokes&, const Strokes&) = default;
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_LINE_TYPES_H_
