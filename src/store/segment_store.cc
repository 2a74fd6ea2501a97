#include "store/segment_store.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vardek {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;  // a multiple of kRecordSize

// Four 16-bit lanes, compared lane by lane in one instruction.
using Lanes = std::int16_t __attribute__((vector_size(8)));
}

void encode_segment(const Segment& s, unsigned char* record) {
  if constexpr (std::endian::native == std::endian::little) {
    static_assert(sizeof(Segment) == kRecordSize);
    std::memcpy(record, &s, kRecordSize);  // the record is the struct's bytes
  } else {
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
    std::memcpy(&s, record, kRecordSize);
    return s;
  } else {
    auto field = [record](int i) {
      return static_cast<PlotCoord>(static_cast<std::uint16_t>(record[2 * i] | (record[2 * i + 1] << 8)));
    };
    return {field(0), field(1), field(2), field(3)};
  }
}

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) close_file(fd_);
}

bool SpoolFile::create(bool unnamed) {
  // The open descriptor is all the run needs: the file has no name, or
  // loses it at once.
  fd_ = create_private_file(kPattern, unnamed);
  return fd_ >= 0;
}

SegmentStore::SegmentStore(int spool_fd, Progress& progress)
    : fd_(spool_fd), progress_(progress), buffer_(kBufferSize), source_(spool_fd) {}

void SegmentStore::store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) {
  const Segment segment{x1, y1, x2, y2};
  store_segments(&segment, 1);
}

void SegmentStore::store_segments(const Segment* segments, std::size_t count) {
  progress_.tick_progress(count);
  count_ += count;
  Lanes low, high;
  std::memcpy(&low, low_, sizeof low);
  std::memcpy(&high, high_, sizeof high);
  while (count > 0) {
    if (used_ == buffer_.size()) finish_writing();
    const std::size_t take = std::min(count, (buffer_.size() - used_) / kRecordSize);
    auto* record = reinterpret_cast<unsigned char*>(buffer_.data()) + used_;
    for (std::size_t i = 0; i < take; ++i) {
      Lanes point;
      std::memcpy(&point, &segments[i], sizeof point);
      low = point < low ? point : low;
      high = point > high ? point : high;
      encode_segment(segments[i], record + i * kRecordSize);
    }
    used_ += take * kRecordSize;
    segments += take;
    count -= take;
  }
  std::memcpy(low_, &low, sizeof low);
  std::memcpy(high_, &high, sizeof high);
}

DrawingExtent SegmentStore::extent() const {
  if (count_ == 0) return DrawingExtent{};
  // Lanes 0 and 2 hold start and end x, lanes 1 and 3 start and end y.
  return {std::min(low_[0], low_[2]), std::max(high_[0], high_[2]),
          std::min(low_[1], low_[3]), std::max(high_[1], high_[3])};
}

bool SegmentStore::finish_writing() {
  if (!write_failed_ && used_ > 0 &&
      !write_fully(fd_, buffer_.data(), used_)) {
    write_failed_ = true;
  }
  used_ = 0;
  return !write_failed_;
}

bool SegmentStore::start_reading() {
  used_ = taken_ = 0;
  source_ = FileSource(fd_);  // forgets an end met before
  progress_.reset();
  return rewind_file(fd_);
}

bool SegmentStore::fill() {
  // Keep a partial record and read behind it.
  std::size_t left = used_ - taken_;
  std::memmove(buffer_.data(), buffer_.data() + taken_, left);
  used_ = left;
  taken_ = 0;
  while (used_ < kRecordSize) {
    std::ptrdiff_t got =
        source_.read(buffer_.data() + used_, buffer_.size() - used_);
    if (got < 0) read_failed_ = true;
    if (got <= 0) return false;
    used_ += static_cast<std::size_t>(got);
  }
  return true;
}

bool SegmentStore::load_segment(Segment& segment) { return load_segments(&segment, 1) == 1; }

std::size_t SegmentStore::load_segments(Segment* segments, std::size_t max) {
  std::size_t loaded = 0;
  while (loaded < max) {
    if (used_ - taken_ < kRecordSize && !fill()) {
      progress_.tick_progress(loaded + 1);
      return loaded;
    }
    const std::size_t take = std::min(max - loaded, (used_ - taken_) / kRecordSize);
    const auto* record = reinterpret_cast<const unsigned char*>(buffer_.data()) + taken_;
    for (std::size_t i = 0; i < take; ++i) segments[loaded + i] = decode_segment(record + i * kRecordSize);
    taken_ += take * kRecordSize;
    loaded += take;
  }
  progress_.tick_progress(loaded);
  return loaded;
}

}  // namespace vardek
