// The spool's writes, rewind and refills; tested in
// tests/store/spool_test.cc.

#include "store/spool.h"

#include <cstring>

#include "platform/files.h"

namespace vardek {

bool Spool::flush() {
  // A failed write is remembered and later flushes skip writing; used_ is cleared either way, so
  // appending can go on.
  if (!write_failed_ && used_ > 0 && !write_fully(fd_, buffer_.data(), used_)) write_failed_ = true;
  used_ = 0;
  return !write_failed_;
}

bool Spool::rewind() {
  used_ = taken_ = 0;
  source_ = FileSource(fd_);
  return rewind_file(fd_);
}

bool Spool::refill(std::size_t record_size) {
  // The unread tail, a partial record, moves to the front; the reads repeat because one read may
  // return fewer bytes than a record.
  const std::size_t left = used_ - taken_;
  std::memmove(buffer_.data(), buffer_.data() + taken_, left);
  used_ = left;
  taken_ = 0;
  while (used_ < record_size) {
    const std::ptrdiff_t got = source_.read(buffer_.data() + used_, buffer_.size() - used_);
    if (got < 0) read_failed_ = true;
    if (got <= 0) return false;
    used_ += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace vardek
