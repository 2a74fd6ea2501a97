// The segment store keeps the drawing between the two passes. The reading
// pass appends every drawn segment to a spool file while it widens the
// drawing's extent; the writing pass reads the spool back from the start.
// It also counts segments for the progress dots: one dot per ten.
//
// Spool file format: one 8-byte record per segment, in drawing order, no
// header and no trailer. A record holds x1, y1, x2, y2 as signed 16-bit
// little-endian values.

#ifndef VARDEK_STORE_SEGMENT_STORE_H_
#define VARDEK_STORE_SEGMENT_STORE_H_

#include <cstddef>
#include <cstdint>

#include "geometry/plot_types.h"
#include "store/progress.h"
#include "store/segment_sink.h"
#include "store/spool.h"

namespace vardek {

inline constexpr std::size_t kSegmentRecordSize = 8;

// Encodes and decodes one spool record.
void encode_segment(const Segment& segment, unsigned char* record);
Segment decode_segment(const unsigned char* record);

// Appends segments to an open, empty, read-write spool descriptor (which it
// does not own) and reads them back.
class SegmentStore : public SegmentSink {
 public:
  SegmentStore(int spool_fd, Progress& progress);

  // Reading pass: appends one record, widens the extent, ticks the progress.
  // Once a write has failed, further records are counted but not written.
  void store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) override;
  // The same for `count` segments at once.
  void store_segments(const Segment* segments, std::size_t count) override;

  // Ends the reading pass: writes out what is buffered, so that the spool
  // holds every record stored. False when any record could not be written.
  bool flush() { return spool_.flush(); }

  // Starts the writing pass: back to the first record, progress set to 0.
  // False when the spool cannot be rewound.
  bool start_reading() {
    progress_.reset();
    return spool_.rewind();
  }

  // Writing pass: ticks the progress (also on the call that finds the end),
  // then reads the next record. False at the end of the spool, after a
  // partial record, or on a read error (see read_failed()).
  bool load_segment(Segment& segment);
  // The same for up to `max` records at once: reads them into `segments`,
  // ticking the progress once for each and once more when it finds the end.
  // Returns how many it read; fewer than `max` only at the end of the spool,
  // after a partial record, or on a read error.
  std::size_t load_segments(Segment* segments, std::size_t max);
  bool read_failed() const { return spool_.read_failed(); }
  int spool_fd() const { return spool_.fd(); }

  // The bounding box of the end points stored so far.
  DrawingExtent extent() const;
  std::uint64_t segment_count() const { return count_; }

 private:
  Spool spool_;
  Progress& progress_;
  // Running minimum and maximum of (x1, y1, x2, y2), lane by lane; the
  // extent combines the two halves.
  alignas(8) PlotCoord low_[4] = {INT16_MAX, INT16_MAX, INT16_MAX, INT16_MAX};
  alignas(8) PlotCoord high_[4] = {INT16_MIN, INT16_MIN, INT16_MIN, INT16_MIN};
  std::uint64_t count_ = 0;
};

}  // namespace vardek

#endif  // VARDEK_STORE_SEGMENT_STORE_H_
