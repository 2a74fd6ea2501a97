// FT: how RA, RR, WG and FP fill an area. 1, 2, 11 and 22 (raster and
// user patterns, whose bits vardek does not keep) fill solid; 3 hatches and
// 4 cross-hatches with lines `spacing` apart (current units along x; 0 or
// none: 1 % of the P1-P2 diagonal) at `angle` degrees to the x axis; 10
// shades: the pen's lines cover the level's share of the area (100 %
// until a level is given); 21 fills in the lines of PCL cross-hatch pattern
// 1 to 6 (1 until one is given). The options given for 3, 4, 10 and 21 are
// kept apart, each for its type, and hold until given again (FT10 alone
// shades at the level given last). Shades and patterns are drawn by the output,
// which knows how wide the pen comes out (store/path_sink.h).

#ifndef VARDEK_STANDARD_FILL_TYPE_H_
#define VARDEK_STANDARD_FILL_TYPE_H_

#include <cstddef>

#include "standard/coordinates.h"

namespace vardek {

// Hatching as it lies on the paper: lines `spacing` apart at `angle`
// degrees, and at right angles to them too when `crossed`. A spacing of 0
// is a solid fill.
struct HatchStyle {
  double spacing = 0;
  double angle = 0;
  bool crossed = false;
  friend bool operator==(const HatchStyle&, const HatchStyle&) = default;
};

class FillType {
 public:
  // FT with its parameters; false (and nothing changes) when they are not
  // valid. FT; is the default, solid.
  bool set(const double* values, std::size_t count);
  // How a hatching fill (3, 4) is drawn on the paper of the coordinate
  // system `c`, whose P1-P2 diagonal is `diagonal` (plotter units); a
  // spacing of 0 for the other types.
  HatchStyle hatching(const CoordinateSystem& c, double diagonal) const;
  // The share of the area a fill covers with ink: the level of 10, 1 for
  // the others.
  double level() const { return type_ == 10 ? level_ / 100 : 1; }
  // The PCL pattern of 21, 0 for the other types.
  int pattern() const { return type_ == 21 ? pattern_ : 0; }
  // Whether the fill is solid ink wherever it lies (1, 2, 11, 22).
  bool solid() const { return type_ == 1 || type_ == 2 || type_ == 11 || type_ == 22; }

 private:
  int type_ = 1;
  double spacing_[2] = {0, 0};  // of types 3 and 4; 0: the default
  double angle_[2] = {0, 0};
  double level_ = 100;  // of type 10, percent
  int pattern_ = 1;      // of type 21
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_FILL_TYPE_H_
