// The lock of a file replaced by a changed copy; tested in
// tests/platform/file_lock_test.cc and, with runs of the program at the
// same moment, in tests/program/font_test.cc.

#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files.h"

namespace vardek {

namespace {

constexpr int kPollMs = 10;

// A wait for the lock, and whether the user has been told of it.
struct Wait {
  const std::function<void()>& on_wait;
  int patience_ms;
  bool told = false;
};

// Takes the exclusive lock of `fd`: at once, within the patience (asking
// again every few milliseconds), or after telling the user, however long
// it takes. False when the file system has no lock to give.
bool lock(int fd, Wait& wait) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  if (!wait.told) {
    for (int waited = 0; waited < wait.patience_ms; waited += kPollMs) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
      if (errno != EWOULDBLOCK && errno != EINTR) return false;
    }
    wait.told = true;
    if (wait.on_wait) wait.on_wait();
  }
  for (;;) {
    if (::flock(fd, LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// True when `path` still leads to the open file `fd`.
bool still_there(int fd, const std::string& path) {
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && identity_of(open) == identity_of(named);
}

}  // namespace

FileLock::~FileLock() {
  if (fd_ >= 0) close_file(fd_);
}

void FileLock::acquire(const std::string& path, const std::function<void()>& on_wait, int patience_ms) {
  std::string target;
  if (fd_ >= 0 || !follow_links(path, target)) return;
  Wait wait{on_wait, patience_ms};
  for (;;) {
    const int file = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file >= 0) {
      struct stat st;
      if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode) || !lock(file, wait)) {
        close_file(file);
        return;
      }
      if (still_there(file, target)) {
        fd_ = file;
        return;
      }
      // A run before us put a new file in its place (or took it away):
      // what is there now is locked in its turn.
      close_file(file);
      continue;
    }
    if (errno != ENOENT) return;
    const int directory = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    if (!lock(directory, wait)) {
      close_file(directory);
      return;
    }
    if (!path_exists(target)) {
      fd_ = directory;
      return;
    }
    // A run before us made the file: that is what is locked now.
    close_file(directory);
  }
}

}  // namespace vardek
