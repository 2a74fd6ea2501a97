// The spool under both stores: records appended to a read-write descriptor
// (which it does not own) through a buffer, then read back from the first
// byte through the same buffer. The stores write their records straight
// into the buffer (room, append_at, appended), so that the append path
// stays inline; the spool writes the buffer out when they ask and keeps
// the failures.
//
// Once a write has failed, later writes are dropped and flush() keeps
// reporting the failure. A read that fails ends the reading, and
// read_failed() tells it from the end of the spool.

#ifndef VARDEK_STORE_SPOOL_H_
#define VARDEK_STORE_SPOOL_H_

#include <algorithm>
#include <cstddef>

#include "platform/byte_source.h"
#include "platform/io_buffer.h"

namespace vardek {

class Spool {
 public:
  // A buffer of `buffer_size` bytes, best a whole number of records, so
  // that a record never straddles its end.
  Spool(int fd, std::size_t buffer_size) : fd_(fd), buffer_(buffer_size), source_(fd) {}

  // Appending: the free bytes of the buffer, where the next record goes,
  // and how many bytes were put there.
  std::size_t room() const { return buffer_.size() - used_; }
  char* append_at() { return buffer_.data() + used_; }
  void appended(std::size_t bytes) { used_ += bytes; }
  // Writes out what is buffered, which leaves the whole buffer free. False
  // once any write has failed.
  bool flush();

  // Reading back: to the first byte, forgetting an end met before; false
  // when the descriptor cannot be rewound.
  bool rewind();
  // Reads up to `max` whole records of `record_size` bytes, handing each
  // run of them to `take(const char* records, std::size_t count,
  // std::size_t first)`, `first` counting the records before the run.
  // Returns how many it read and sets `ended` when it met the end of the
  // spool, a partial record there, or a read error.
  template <typename Take>
  std::size_t read_records(std::size_t record_size, std::size_t max, bool& ended, Take take) {
    std::size_t loaded = 0;
    ended = false;
    while (loaded < max) {
      if (used_ - taken_ < record_size && !refill(record_size)) {
        ended = true;
        break;
      }
      const std::size_t count = std::min(max - loaded, (used_ - taken_) / record_size);
      take(buffer_.data() + taken_, count, loaded);
      taken_ += count * record_size;
      loaded += count;
    }
    return loaded;
  }
  bool read_failed() const { return read_failed_; }
  int fd() const { return fd_; }

 private:
  // Keeps the partial record left in the buffer and reads behind it until
  // at least `record_size` bytes are there; false at the end of the file
  // or on a read error.
  bool refill(std::size_t record_size);

  int fd_;
  IoBuffer buffer_;
  std::size_t used_ = 0;   // bytes in the buffer
  std::size_t taken_ = 0;  // bytes of them read back
  FileSource source_;
  bool write_failed_ = false;
  bool read_failed_ = false;
};

}  // namespace vardek

#endif  // VARDEK_STORE_SPOOL_H_
