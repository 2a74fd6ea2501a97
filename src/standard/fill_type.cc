// The fill type (FT) and the hatching it makes; tested in tests/standard/fills_test.cc.

#include "standard/fill_type.h"

#include <algorithm>
#include <cmath>

#include "standard/handler.h"

namespace vardek {

bool FillType::set(const double* v, std::size_t n) {
  if (n == 0) {
    *this = FillType();
    return true;
  }
  if (n > 3) return false;
  const double type = std::round(v[0]);
  if (type == 3 || type == 4) {
    if (n >= 2 && !(v[1] >= 0)) return false;
    const std::size_t k = type == 3 ? 0 : 1;
    if (n >= 2) spacing_[k] = v[1];
    if (n >= 3) angle_[k] = clamped_parameter(v[2]);
  } else if (type == 10) {
    if (n >= 2) {
      if (std::isnan(v[1])) return false;
      level_ = std::clamp(v[1], 0.0, 100.0);
    }
  } else if (type == 21) {
    if (n >= 2) {
      const double pattern = std::round(v[1]);
      if (!(pattern >= 1 && pattern <= 6)) return false;
      pattern_ = static_cast<int>(pattern);
    }
  } else if (type != 1 && type != 2 && type != 11 && type != 22) {
    return false;
  }
  type_ = static_cast<int>(type);
  return true;
}

HatchStyle FillType::hatching(const CoordinateSystem& c, double diagonal) const {
  if (type_ != 3 && type_ != 4) return {};
  const std::size_t k = type_ == 3 ? 0 : 1;
  // The spacing in current units along x, on the paper.
  double spacing = spacing_[k];
  if (spacing > 0 && c.scaling()) spacing = length(c.to_plotter({spacing, 0}) - c.to_plotter({0, 0}));
  if (!(spacing > 0) || !std::isfinite(spacing)) spacing = diagonal / 100;
  return {spacing, angle_[k] + c.rotation(), type_ == 4};
}

}  // namespace vardek
