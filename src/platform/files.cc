// Opening, identifying, creating, writing and closing files; tested in
// tests/platform/files_test.cc.

#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vardek {

namespace {

// Opens `path` with `flags` and keeps the descriptor when `wanted` accepts
// what it leads to; -1 otherwise.
template <typename Accept>
int open_checked(const std::string& path, int flags, Accept wanted) {
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !wanted(st)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool ensure_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // open() takes the lowest free number, which is this one.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened != fd) {
      if (opened >= 0) ::close(opened);
      return false;
    }
  }
  return true;
}

int open_for_reading(const std::string& path) {
  return open_checked(path, O_RDONLY | O_CLOEXEC, [](const struct stat& st) { return !S_ISDIR(st.st_mode); });
}

int open_regular_file(const std::string& path) {
  return open_checked(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                      [](const struct stat& st) { return S_ISREG(st.st_mode); });
}

bool follow_links(const std::string& path, std::string& name) {
  name = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    // Links in /proc tell no size.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t got = ::readlink(name.c_str(), target.data(), target.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= target.size()) return false;
    target.resize(static_cast<std::size_t>(got));
    if (target.front() == '/') {
      name = target;
    } else {
      const std::size_t slash = name.rfind('/');
      name = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + target;
    }
  }
  return false;
}

bool is_irregular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string hidden_name_beside(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::size_t base_at = slash == std::string::npos ? 0 : slash + 1;
  std::string base = target.substr(base_at);
  if (base.empty() || base == "." || base == "..") return {};
  // ".", the name, ".XXXXXX": shortened to fit where names are long.
  base.resize(std::min<std::size_t>(base.size(), NAME_MAX - 8));
  return target.substr(0, base_at) + "." + base + ".XXXXXX";
}

void fill_random_suffix(std::string& name) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  if (name.size() < 6) return;
  char* out = name.data() + name.size() - 6;
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15u ^
                        static_cast<std::uint64_t>(::getpid()) << 32 ^ reinterpret_cast<std::uintptr_t>(out);
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix);
      mix = mix >> 8 | mix << 56;
    }
  }
  for (int i = 0; i < 6; ++i) out[i] = kChars[bytes[i] % (sizeof kChars - 1)];
}

bool path_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::ptrdiff_t read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

FileIdentity identity_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool identify(int fd, FileIdentity& identity) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  identity = identity_of(st);
  return true;
}

bool names_same_file(int fd, const std::string& path) {
  struct stat a, b;
  if (::fstat(fd, &a) != 0 || ::stat(path.c_str(), &b) != 0) return false;
  return identity_of(a) == identity_of(b);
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

int create_private_file(const char* pattern, bool unnamed) {
  if (unnamed) {
    // A file without a name: nothing, not even a kill, can leave it behind.
    const int fd = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // Not every file system has such files; any other reason to fail shows
    // up again below.
  }
  std::string name;
  const int fd = create_unique_file(pattern, name);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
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

bool close_file(int fd) {
  // On Linux the descriptor is released even when close reports EINTR.
  return ::close(fd) == 0;
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace vardek
