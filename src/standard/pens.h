// HP-GL/2 pens: the palette (NP), each pen's width (PW, in the unit WU
// chooses) and colour (PC, in the range CR sets), the pen SP selects, and
// the ink a pen puts on the paper.
//
// - IN gives 8 pens, widths in millimetres, every pen the default width,
//   and HP's default colours: pen 0 white, 1 black, 2 red, 3 green,
//   4 yellow, 5 blue, 6 magenta, 7 cyan, any further pen black. DF changes
//   none of this.
// - The default width is the output's own pen (--pen), where HP's plotter
//   has 0.35 mm (0.1 % of the diagonal in relative units): a width the
//   drawing never gave is the user's to choose.
// - NP n: n pens, rounded up to a power of two, from 2 to kMaxPens (a
//   palette of HP's "device-dependent" maximum); pens kept keep their width
//   and colour, new ones get the defaults. NP; is 8 pens.
// - WU 0 (millimetres) or 1 (percent of the P1-P2 diagonal) gives every pen
//   the default width. WU; is WU0.
// - PW w sets every pen's width, PW w,pen one pen's; PW; every pen's
//   default in the current unit. 0 is the thinnest line the output draws.
//   A negative width, or a pen beyond the palette, is ignored.
// - PC pen,r,g,b gives a pen a colour, each primary clamped to the range
//   CR sets (0 to 255 by default); PC pen; its default colour, PC; every
//   pen's.
// - CR black_r,white_r,black_g,white_g,black_b,white_b: the range; CR; the
//   default.
// - SP n selects pen n; a number beyond the palette wraps round as HP's
//   modulo does, to ((n - 1) mod (pens - 1)) + 1, which never gives the
//   white pen 0.
//
// The ink of a pen: white (every primary at its white reference) erases;
// any other colour draws black lines, and fills a share of an area that is
// 1 - its relative luminance (sRGB primaries, linear light): grey scales
// and colour pictures keep their light and dark.

#ifndef VARDEK_STANDARD_PENS_H_
#define VARDEK_STANDARD_PENS_H_

#include <array>
#include <cstddef>
#include <vector>

namespace vardek {

inline constexpr int kMaxPens = 256;
// Plotter units in a millimetre of paper.
inline constexpr double kUnitsPerMm = 40;

class Pens {
 public:
  Pens() { reset(); }
  // IN.
  void reset();

  // Each takes the statement's parameters; false (and nothing changes)
  // when the statement is not valid.
  bool width_unit(const double* v, std::size_t n);    // WU
  bool width(const double* v, std::size_t n);         // PW
  bool palette_size(const double* v, std::size_t n);  // NP
  bool colour(const double* v, std::size_t n);        // PC
  bool colour_range(const double* v, std::size_t n);  // CR

  // The pen SP n selects; -1 when n is no pen (negative).
  int selected(double n) const;
  int size() const { return static_cast<int>(pens_.size()); }

  // A pen's width on the paper, plotter units, for the P1-P2 diagonal
  // `diagonal` (plotter units); 0 for the default width (and PW0).
  double width_on_paper(int pen, double diagonal) const;
  // Whether a pen is white (and erases).
  bool white(int pen) const;
  // The share of an area a fill in this pen's colour covers with ink,
  // from 0 (white) to 1 (black).
  double fill_share(int pen) const;

 private:
  struct Pen {
    double width;                 // in the current unit, or kDefaultWidth
    std::array<double, 3> rgb;    // each 0 (none of it) to 1 (all of it)
  };
  // A width that stands for the default.
  static constexpr double kDefaultWidth = -1;
  static Pen default_pen(int pen);
  void default_range();
  const Pen& at(int pen) const { return pens_[static_cast<std::size_t>(pen)]; }

  std::vector<Pen> pens_;
  bool relative_widths_ = false;
  std::array<double, 6> range_;  // black and white reference of each primary
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_PENS_H_
