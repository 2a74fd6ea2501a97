// The byte sources: files (read in turn or from an offset), memory and DOS
// text; tested in tests/platform/byte_source_test.cc.

#include "platform/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace vardek {

std::ptrdiff_t FileSource::read(char* buffer, std::size_t capacity) {
  if (final_ <= 0) return final_;
  for (;;) {
    ssize_t got = ::read(fd_, buffer, capacity);
    if (got > 0) return got;
    if (got < 0 && errno == EINTR) continue;
    final_ = got < 0 ? -1 : 0;
    return final_;
  }
}

std::ptrdiff_t FileSourceAt::read(char* buffer, std::size_t capacity) {
  if (final_ <= 0) return final_;
  const std::ptrdiff_t got = read_at(fd_, buffer, capacity, offset_);
  if (got > 0) {
    offset_ += static_cast<std::uint64_t>(got);
    return got;
  }
  final_ = got < 0 ? -1 : 0;
  return final_;
}

std::ptrdiff_t MemorySource::read(char* buffer, std::size_t capacity) {
  std::size_t n = std::min({capacity, piece_, text_.size()});
  std::memcpy(buffer, text_.data(), n);
  text_.remove_prefix(n);
  return static_cast<std::ptrdiff_t>(n);
}

std::ptrdiff_t DosTextSource::read(char* buffer, std::size_t capacity) {
  while (!ended_) {
    std::ptrdiff_t got = raw_.read(buffer, capacity);
    if (got <= 0) return got;
    char* end = buffer + got;
    if (char* stop = static_cast<char*>(std::memchr(buffer, 0x1A, got))) {
      end = stop;
      ended_ = true;
    }
    // Close up over carriage returns.
    char* out = static_cast<char*>(std::memchr(buffer, '\r', end - buffer));
    if (out != nullptr) {
      for (const char* in = out; in != end; ++in) {
        if (*in != '\r') *out++ = *in;
      }
      end = out;
    }
    if (end != buffer) return end - buffer;
    // A block of nothing but carriage returns: read on.
  }
  return 0;
}

}  // namespace vardek
