// The segment store of the classic output and its spool records; tested in
// tests/store/segment_store_test.cc.

#include "store/segment_store.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vardek {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;  // a multiple of kSegmentRecordSize

// Four 16-bit lanes, compared lane by lane in one instruction.
using Lanes = std::int16_t __attribute__((vector_size(8)));
}  // namespace

void encode_segment(const Segment& s, unsigned char* record) {
  // On a little-endian machine the struct's four 16-bit fields already lie in the record's byte
  // order, and the static_assert rules out padding.
  if constexpr (std::endian::native == std::endian::little) {
    static_assert(sizeof(Segment) == kSegmentRecordSize);
    std::memcpy(record, &s, kSegmentRecordSize);  // the record is the struct's bytes
  } else {
    // Otherwise each field goes low byte first: -2 becomes 0xFFFE and is written as 0xFE, 0xFF.
    const PlotCoord fields[4] = {s.x1, s.y1, s.x2, s.y2};
    for (int i = 0; i < 4; ++i) {
      const auto u = static_cast<std::uint16_t>(fields[i]);
      record[2 * i] = static_cast<unsigned char>(u & 0xFF);
      record[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
  }
}

Segment decode_segment(const unsigned char* record) {
  if constexpr (std::endian::native == std::endian::little) {
    Segment s;
    std::memcpy(&s, record, kSegmentRecordSize);
    return s;
  } else {
    auto field = [record](int i) {
      // Going through uint16_t turns the two bytes back into the signed value: 0xFE, 0xFF gives
      // 0xFFFE, which is -2.
      return static_cast<PlotCoord>(static_cast<std::uint16_t>(record[2 * i] | (record[2 * i + 1] << 8)));
    };
    return {field(0), field(1), field(2), field(3)};
  }
}

SegmentStore::SegmentStore(int spool_fd, Progress& progress) : spool_(spool_fd, kBufferSize), progress_(progress) {}

void SegmentStore::store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) {
  const Segment segment{x1, y1, x2, y2};
  store_segments(&segment, 1);
}

void SegmentStore::store_segments(const Segment* segments, std::size_t count) {
  // Ticks and counts come before any write, so segments dropped after a failed write are still
  // counted and still widen the extent.
  progress_.tick_progress(count);
  count_ += count;
  Lanes low, high;
  std::memcpy(&low, low_, sizeof low);
  std::memcpy(&high, high_, sizeof high);
  while (count > 0) {
    // The buffer holds exactly 32768 records and each append is whole records, so room is either
    // zero or at least one record and take is at least 1 here; a failed flush still frees the
    // buffer, so the loop always ends.
    if (spool_.room() == 0) spool_.flush();
    const std::size_t take = std::min(count, spool_.room() / kSegmentRecordSize);
    auto* record = reinterpret_cast<unsigned char*>(spool_.append_at());
    for (std::size_t i = 0; i < take; ++i) {
      Lanes point;
      std::memcpy(&point, &segments[i], sizeof point);
      // A lane-wise select: low (5,5,5,5) and point (3,7,2,9) give (3,5,2,5).
      low = point < low ? point : low;
      high = point > high ? point : high;
      encode_segment(segments[i], record + i * kSegmentRecordSize);
    }
    spool_.appended(take * kSegmentRecordSize);
    segments += take;
    count -= take;
  }
  std::memcpy(low_, &low, sizeof low);
  std::memcpy(high_, &high, sizeof high);
}

DrawingExtent SegmentStore::extent() const {
  // Without segments, low_ and high_ still hold their INT16_MAX and INT16_MIN starting values,
  // which would give an inverted box.
  if (count_ == 0) return DrawingExtent{};
  // Lanes 0 and 2 hold start and end x, lanes 1 and 3 start and end y.
  return {std::min(low_[0], low_[2]), std::max(high_[0], high_[2]), std::min(low_[1], low_[3]),
          std::max(high_[1], high_[3])};
}

bool SegmentStore::load_segment(Segment& segment) { return load_segments(&segment, 1) == 1; }

std::size_t SegmentStore::load_segments(Segment* segments, std::size_t max) {
  bool ended;
  const std::size_t loaded = spool_.read_records(
      kSegmentRecordSize, max, ended, [segments](const char* records, std::size_t count, std::size_t first) {
        const auto* record = reinterpret_cast<const unsigned char*>(records);
        for (std::size_t i = 0; i < count; ++i)
          segments[first + i] = decode_segment(record + i * kSegmentRecordSize);
      });
  // The call that finds the end ticks once more.
  progress_.tick_progress(loaded + (ended ? 1 : 0));
  return loaded;
}

}  // namespace vardek
