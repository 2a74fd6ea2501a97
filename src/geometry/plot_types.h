// Plotter coordinates as the classic reading gives them: the segments the
// pen draws and the extent of a drawing.
//
// Plotter coordinates are signed 16-bit values in plotter units. The
// interpreter never produces a coordinate outside that range, so every
// stored segment fits the spool record.

#ifndef VARDEK_GEOMETRY_PLOT_TYPES_H_
#define VARDEK_GEOMETRY_PLOT_TYPES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vardek {

using PlotCoord = std::int16_t;

inline constexpr std::int32_t kMinCoord = INT16_MIN;
inline constexpr std::int32_t kMaxCoord = INT16_MAX;

struct PlotPoint {
  PlotCoord x = 0;
  PlotCoord y = 0;
  friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

// One drawn line, from (x1, y1) to (x2, y2).
struct Segment {
  PlotCoord x1 = 0;
  PlotCoord y1 = 0;
  PlotCoord x2 = 0;
  PlotCoord y2 = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

// The bounding box of the end points of every stored segment. It starts
// empty (minimum above maximum) and only ever widens.
struct DrawingExtent {
  PlotCoord min_x = INT16_MAX;
  PlotCoord max_x = INT16_MIN;
  PlotCoord min_y = INT16_MAX;
  PlotCoord max_y = INT16_MIN;

  bool empty() const { return min_x > max_x; }

  void include(PlotCoord x, PlotCoord y) {
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }

  // Spans in plotter units; a 16-bit extent spans up to 65535 units, which
  // needs the wider type.
  std::int32_t span_x() const { return std::int32_t{max_x} - min_x; }
  std::int32_t span_y() const { return std::int32_t{max_y} - min_y; }
};

}  // namespace vardek

#endif  // VARDEK_GEOMETRY_PLOT_TYPES_H_
