// Where HP-GL/2 coordinates land on the paper: the scaling points P1 and
// P2 (IP, IR), user units (SC), the rotation of the coordinate system
// (RO) and the soft-clip window (IW).
//
// Three kinds of coordinates:
// - current units: user units while scaling is on, else plotter units;
// - plotter units of the (rotated) coordinate system, 1/40 mm;
// - paper: plotter units of the unrotated frame, where the ink goes.
// The paper is 10000 x 7500 plotter units (250 x 187.5 mm) with its
// origin at the lower left corner, and no hard clip. After IN, P1 is
// (0, 0) and P2 (10000, 7500). RO 90 puts a point (x, y) of the turned
// system at paper (10000 - y, x), RO 180 at (10000 - x, 7500 - y), RO 270
// at (y, 7500 - x); the system turned by 90 or 270 degrees is 7500 wide
// and 10000 high.

#ifndef VARDEK_STANDARD_COORDINATES_H_
#define VARDEK_STANDARD_COORDINATES_H_

#include <cmath>
#include <cstddef>

#include "geometry/point.h"

namespace vardek {

inline constexpr double kPaperWidth = 10000;
inline constexpr double kPaperHeight = 7500;
// Points farther than this from the paper's origin, in plotter units,
// are out of range (about 53 km): a move there is not made.
inline constexpr double kMaxPlotterUnits = 2147483648.0;

// Whether a move may go to `p` (plotter units): finite and in range.
inline bool reachable(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxPlotterUnits &&
         std::fabs(p.y) <= kMaxPlotterUnits;
}

class CoordinateSystem {
 public:
  CoordinateSystem() { initialize(); }

  // IN: no rotation, P1 and P2 at their defaults, scaling off, no window.
  void initialize();
  // DF: scaling off, no window; P1, P2 and the rotation stay.
  void set_defaults();

  // IP with 0, 2 or 4 parameters (integers, rounded): P1 and P2 in plotter
  // units; P1 alone moves P2 along. False (and nothing changes) for any
  // other count.
  bool input_p1p2(const double* values, std::size_t count);
  // IR: the same in percent of the frame.
  bool input_relative(const double* values, std::size_t count);
  // SC: 0 parameters turn scaling off; 4 or 5 (types 0 and 2), 5 or 7
  // (type 1) turn it on. False for anything else or an empty range.
  bool scale(const double* values, std::size_t count);
  // RO 0, 90, 180 or 270 (nothing: 0). The pen keeps its place on the
  // paper, so `pen` (plotter units) is moved to its new coordinates.
  // False for any other angle.
  bool rotate(const double* values, std::size_t count, Point& pen);
  // IW with 4 parameters in current units, or none to remove the window.
  bool input_window(const double* values, std::size_t count);

  bool scaling() const { return scale_type_ >= 0; }
  int rotation() const { return rotation_; }
  Point p1() const { return p1_; }
  Point p2() const { return p2_; }
  // The frame of the rotated system: its width and height.
  double frame_width() const { return rotation_ % 180 == 0 ? kPaperWidth : kPaperHeight; }
  double frame_height() const { return rotation_ % 180 == 0 ? kPaperHeight : kPaperWidth; }

  // Current units to plotter units and back.
  Point to_plotter(Point current) const { return scale_type_ < 0 ? current : scaled(current); }
  Point to_current(Point plotter) const;
  // Plotter units of the rotated system to paper, and back.
  Point to_paper(Point plotter) const { return rotation_ == 0 ? plotter : rotated(plotter); }
  Point from_paper(Point paper) const;
  // Current units straight to paper.
  Point current_to_paper(Point current) const { return to_paper(to_plotter(current)); }

  // The soft-clip window on the paper; false when there is none.
  bool window(Rect& paper) const;

 private:
  Point scaled(Point current) const;
  Point rotated(Point plotter) const;
  // The factors of the scaling: plotter = offset + user * factor, per axis.
  void factors(double& fx, double& ox, double& fy, double& oy) const;

  int rotation_ = 0;
  Point p1_, p2_;
  int scale_type_ = -1;          // -1 off; 0 anisotropic, 1 isotropic, 2 point factor
  double sc_[4] = {0, 1, 0, 1};  // xmin, xmax (or xfactor), ymin, ymax (or yfactor)
  double left_ = 50, bottom_ = 50;
  bool has_window_ = false;
  Rect window_;  // in plotter units of the rotated system
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_COORDINATES_H_
