// The output file: opened beside or in place, written through its buffer,
// closed into the output's place or discarded; tested in
// tests/platform/output_file_test.cc and tests/program/cleanup_test.cc.

#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vardek {

OutputFile::~OutputFile() { end(started_); }

namespace {

constexpr int kOutputFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
// A new file beside the output is also readable, so that a set of files
// replaced together can read one back before it is in place.
constexpr int kNewFileFlags = O_RDWR | O_CLOEXEC | O_NOCTTY;

bool same_file(const struct stat& a, const struct stat& b) { return identity_of(a) == identity_of(b); }

// True when `st` is the file of standard input, output or error, which
// the console may be writing to.
bool is_standard_file(const struct stat& st) {
  struct stat standard;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fstat(fd, &standard) == 0 && same_file(st, standard)) return true;
  }
  return false;
}

// True when a directory with the sticky bit keeps us from renaming over
// `old`, a file that is neither ours nor in a directory of ours.
bool sticky_refuses(const std::string& target, const struct stat& old) {
  const uid_t me = ::geteuid();
  if (me == 0 || old.st_uid == me) return false;
  struct stat st;
  return ::stat(directory_of(target).c_str(), &st) == 0 && (st.st_mode & S_ISVTX) != 0 && st.st_uid != me;
}

}  // namespace

bool OutputFile::open(const std::string& path, InterruptGuard* guard) {
  guard_ = guard;
  set_ = guard != nullptr ? guard->gathering() : nullptr;
  given_ = path;
  switch (open_replacing(path)) {
    case Opened::kBeside:
      return true;
    case Opened::kFailed:
      return false;
    case Opened::kInPlace:
      break;
  }
  // A file of a set is replaced, or not written at all.
  if (set_ != nullptr) {
    errno = EPERM;
    return false;
  }
  return open_in_place(path);
}

OutputFile::Opened OutputFile::open_replacing(const std::string& path) {
  std::string target;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    // Nothing there yet (perhaps behind a link that leads nowhere): the
    // file comes into being complete.
    if (errno != ENOENT || !follow_links(path, target)) return Opened::kFailed;
    return open_beside(target, nullptr) ? Opened::kBeside : Opened::kFailed;
  }
  // A file we may not write is not replaced either: opening it in place
  // fails as it always did.
  struct stat at;
  if (S_ISREG(st.st_mode) && !is_standard_file(st) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 &&
      follow_links(path, target) && ::lstat(target.c_str(), &at) == 0 && same_file(st, at)) {
    if (!sticky_refuses(target, st)) {
      if (open_beside(target, &st)) return Opened::kBeside;
      // A directory that takes no new file: the file is written in place
      // if it may be. Any other failure fails the run and keeps the file:
      // on a disk too full for a second copy, writing in place could
      // succeed, but a failure there would lose the old file.
      if (errno != EACCES && errno != EPERM) return Opened::kFailed;
    }
  }
  return Opened::kInPlace;
}

bool OutputFile::open_beside(const std::string& target, const struct stat* old) {
  path_ = hidden_name_beside(target);
  if (path_.empty()) {
    errno = EISDIR;
    return false;
  }
  target_ = target;
  plan_.path = path_.c_str();
  // With an old file, nobody sees the new one before it has the old mode.
  const mode_t mode = old != nullptr ? 0600 : 0666;
  for (int attempt = 0; plan_.fd < 0; ++attempt) {
    fill_random_suffix(path_);
    // The new file is the run's from the moment it exists.
    InterruptGuard::Hold hold;
    plan_.fd = ::open(path_.c_str(), kNewFileFlags | O_CREAT | O_EXCL, mode);
    if (plan_.fd >= 0) {
      take_over();
    } else if (errno != EEXIST || attempt == 100) {
      return false;
    }
  }
  identity_ = plan_.identity;
  if (old == nullptr) {
    replacing_ = true;
    return true;
  }
  identity_ = identity_of(*old);
  // Only root may give a file away; anyone may give it a group of theirs,
  // and otherwise it stays ours. The mode comes after, since a change of
  // owner clears the set-user-ID and set-group-ID bits.
  mode_t mode_bits = old->st_mode & 07777;
  if (::fchown(plan_.fd, old->st_uid, old->st_gid) != 0) {
    // Set-ID bits never pass to a file of another owner or group.
    mode_bits &= ~S_ISUID;
    if (::fchown(plan_.fd, static_cast<uid_t>(-1), old->st_gid) != 0) mode_bits &= ~S_ISGID;
  }
  if (::fchmod(plan_.fd, mode_bits) != 0) {
    const int error = errno;
    end(true);
    errno = error;
    return false;
  }
  replacing_ = true;
  return true;
}

bool OutputFile::open_in_place(const std::string& path) {
  path_ = path;
  plan_.path = path_.c_str();
  {
    // A file this call creates is the run's from the moment it exists.
    InterruptGuard::Hold hold;
    plan_.fd = ::open(path_.c_str(), kOutputFlags | O_CREAT | O_EXCL, 0666);
    if (plan_.fd >= 0) {
      take_over();
      identity_ = plan_.identity;
      return true;
    }
  }
  if (errno != EEXIST) return false;
  // Something is there already (a file, a link, a device, a FIFO, which
  // may wait here for a reader); only start() empties it, and from then on
  // giving it up costs what it held.
  plan_.in_place = true;
  plan_.fd = ::open(path_.c_str(), kOutputFlags | O_CREAT, 0666);
  if (plan_.fd < 0) return false;
  struct stat st;
  if (::fstat(plan_.fd, &st) != 0) {
    end(false);
    return false;
  }
  plan_.identity = identity_of(st);
  plan_.regular = S_ISREG(st.st_mode);
  identity_ = plan_.identity;
  return true;
}

void OutputFile::take_over() {
  struct stat st;
  if (::fstat(plan_.fd, &st) == 0) {
    plan_.identity = identity_of(st);
    plan_.regular = S_ISREG(st.st_mode);
  }
  started_ = true;
  if (set_ != nullptr) {
    member_ = set_->join(plan_, path_, target_, given_);
  } else if (guard_ != nullptr) {
    guard_->protect(&plan_);
  }
}

bool OutputFile::start() {
  if (started_) return true;
  InterruptGuard::Hold hold;
  if (plan_.regular && ::ftruncate(plan_.fd, 0) != 0) return false;
  take_over();
  return true;
}

void OutputFile::end(bool discard) {
  if (plan_.fd < 0) return;
  // No signal between giving up the plan and carrying it out.
  InterruptGuard::Hold hold;
  if (member_ != nullptr) {
    set_->leave(std::exchange(member_, nullptr));
  } else if (guard_ != nullptr) {
    guard_->protect(nullptr);
  }
  if (discard) discard_output(plan_);
  if (guard_ != nullptr && discard && plan_.in_place) guard_->settle(InterruptGuard::Output::kDiscarded);
  ::close(plan_.fd);
  plan_.fd = -1;
  started_ = false;
}

bool OutputFile::flush() {
  if (!failed_ && used_ > 0 && !write_fully(plan_.fd, buffer_.data(), used_)) failed_ = true;
  used_ = 0;
  return !failed_;
}

void OutputFile::write_slow(const char* data, std::size_t size) {
  flush();
  if (size >= buffer_.size()) {
    if (!failed_ && !write_fully(plan_.fd, data, size)) failed_ = true;
    return;
  }
  std::memcpy(buffer_.data(), data, size);
  used_ = size;
}

void OutputFile::write_block(const char* data, std::size_t size) {
  flush();
  if (!failed_ && !write_fully(plan_.fd, data, size)) failed_ = true;
}

bool OutputFile::close() {
  if (plan_.fd < 0) return !failed_;
  flush();
  // What closing reports is checked on a second descriptor, so that the
  // file can still be discarded when it reports a failure.
  const int probe = ::dup(plan_.fd);
  if (probe < 0 || !close_file(probe)) failed_ = true;
  // Only a complete file takes the output's place; from that moment no
  // signal may discard it.
  InterruptGuard::Hold hold;
  if (!failed_ && member_ != nullptr) {
    // The set puts it in place with the others, and closes it.
    set_->complete(std::exchange(member_, nullptr));
    plan_.fd = -1;
    started_ = false;
    return true;
  }
  if (!failed_ && replacing_) {
    if (::rename(path_.c_str(), target_.c_str()) == 0) {
      if (guard_ != nullptr) guard_->protect(nullptr);
    } else {
      failed_ = true;
    }
  }
  end(failed_ && started_);
  if (guard_ != nullptr && !failed_) guard_->settle(InterruptGuard::Output::kWritten);
  return !failed_;
}

}  // namespace vardek
