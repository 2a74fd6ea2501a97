// What the classic reading draws into. An interface, so that the reading
// can feed the segment store, the path store (through SegmentPaths) or a
// test's recorder alike.

#ifndef VARDEK_STORE_SEGMENT_SINK_H_
#define VARDEK_STORE_SEGMENT_SINK_H_

#include <cstddef>

#include "geometry/plot_types.h"

namespace vardek {

// Receives every segment the pen draws while it is down.
class SegmentSink {
 public:
  virtual ~SegmentSink() = default;
  virtual void store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) = 0;
  // `count` segments in drawing order, the same as one store_segment each.
  virtual void store_segments(const Segment* segments, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      store_segment(segments[i].x1, segments[i].y1, segments[i].x2, segments[i].y2);
    }
  }
  // Whether the sink wants to hear where the pen is lifted, and the
  // lifting itself, between the segments before and after it.
  virtual bool wants_pen_lifts() const { return false; }
  virtual void lift_pen() {}
};

}  // namespace vardek

#endif  // VARDEK_STORE_SEGMENT_SINK_H_
