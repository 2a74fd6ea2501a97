// The lock under which runs that replace one file by a changed copy of it
// take turns (--append reads a font, and replaces it by the font with one
// more character): without it, two such runs that start together both
// copy the same old file, and the second rename throws the first run's
// change away.
//
// The lock is an exclusive flock(2) on the file the name leads to (its
// symbolic links followed, as OutputFile follows them to the file it
// replaces). Once it is held the name is looked up again: a run that held
// the lock before may have renamed its new file over the name, and the
// lock of the file it replaced holds nothing; then the file now there is
// locked in its turn. Where nothing is at the name, the directory it
// would be made in is locked instead, for as long as nothing is there:
// runs that would make the same new file take turns, and the one after
// finds the file and locks that. The lock goes with the descriptor when
// this object goes away, the replacing rename done; a run that ends any
// other way (a signal included) lets go of it with its descriptors, and
// leaves nothing behind while it waits.
//
// Only runs that take the lock take turns: a program that writes the file
// without it is not held off. Where the file system gives no lock (some
// network file systems, a directory that cannot be opened), or the name
// leads to something that is no regular file, the run goes on without one
// and the writer finds what it finds, as it did before there was a lock.

#ifndef VARDEK_PLATFORM_FILE_LOCK_H_
#define VARDEK_PLATFORM_FILE_LOCK_H_

#include <functional>
#include <string>

namespace vardek {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits for the lock of what `path` leads to, as long as it takes. When
  // it has not come within `patience_ms`, `on_wait` is called once, so
  // that the user learns why the run stands still; then the wait goes on.
  // The lock may be taken once.
  void acquire(const std::string& path, const std::function<void()>& on_wait, int patience_ms = 1000);
  // True while a lock is held (false where none could be had).
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;  // the locked file or directory
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_FILE_LOCK_H_
