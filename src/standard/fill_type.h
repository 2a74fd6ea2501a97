// FT: how RA, RR, WG and FP fill an area. 1, 2 (and 11, 21, 22, whose
// patterns are not drawn) fill solid; 3 hatches and 4 cross-hatches with
// lines `spacing` apart (current units along x; 0 or none: 1 % of the
// P1-P2 diagonal) at `angle` degrees to the x axis; 10 fills solid from
// 50 % up (and with no level given) and leaves the area empty below. The
// spacing and angle given for 3 and for 4 are kept apart, each for its
// type.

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
  // Whether a fill leaves the area empty (FT10 below 50 %).
  bool empty() const { return type_ == 10 && level_ < 50; }
  // How a fill is drawn on the paper of the coordinate system `c`, whose
  // P1-P2 diagonal is `diagonal` (plotter units).
  HatchStyle hatching(const CoordinateSystem& c, double diagonal) const;

 private:
  int type_ = 1;
  double spacing_[2] = {0, 0};  // of types 3 and 4; 0: the default
  double angle_[2] = {0, 0};
  double level_ = 100;  // of type 10, percent
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_FILL_TYPE_H_
