#include "platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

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

int open_for_reading(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool names_same_file(int fd, const std::string& path) {
  struct stat a, b;
  if (::fstat(fd, &a) != 0 || ::stat(path.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int create_unique_file(const char* pattern, std::string& name) {
  std::string candidate = pattern;
  const char* x = std::strstr(pattern, "XXXXXX");
  if (x == nullptr) return -1;
  int suffix = static_cast<int>(std::strlen(x + 6));
  // mkostemps opens with O_CREAT | O_EXCL and mode 0600: a link standing at
  // the name is never followed, an existing file never reused.
  int fd = ::mkostemps(candidate.data(), suffix, O_CLOEXEC);
  if (fd < 0) return -1;
  name = candidate;
  return fd;
}

bool is_regular_file(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool close_file(int fd) {
  // On Linux the descriptor is released even when close reports EINTR.
  return ::close(fd) == 0;
}

void remove_file(const std::string& path) { ::unlink(path.c_str()); }

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

unsigned usable_processors() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::create(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

bool write_fully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool rewind_file(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

bool OutputFile::flush() {
  if (!failed_ && used_ > 0 && !write_fully(fd_, buffer_.data(), used_)) failed_ = true;
  used_ = 0;
  return !failed_;
}

void OutputFile::write_slow(const char* data, std::size_t size) {
  flush();
  if (size >= buffer_.size()) {
    if (!failed_ && !write_fully(fd_, data, size)) failed_ = true;
    return;
  }
  std::memcpy(buffer_.data(), data, size);
  used_ = size;
}

void OutputFile::write_block(const char* data, std::size_t size) {
  flush();
  if (!failed_ && !write_fully(fd_, data, size)) failed_ = true;
}

bool OutputFile::close() {
  if (fd_ < 0) return !failed_;
  flush();
  if (!close_file(fd_)) failed_ = true;
  fd_ = -1;
  return !failed_;
}

}  // namespace vardek
