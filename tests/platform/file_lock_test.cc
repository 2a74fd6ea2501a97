// The lock of a replaced file: what it locks (the file a name leads to,
// or the directory where nothing is yet), how a second taker waits, and
// where it follows the file that a run before it put in place.

#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

// True when another open of `path` cannot take its lock now.
bool locked(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool refused = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return refused;
}

TEST(FileLock, LocksTheFileANameLeadsTo) {
  ScratchDir dir;
  test::write_file(dir / "f.mf", "font");
  ASSERT_EQ(::symlink("f.mf", (dir / "link.mf").c_str()), 0);
  for (const char* name : {"f.mf", "link.mf"}) {
    int waits = 0;
    {
      FileLock lock;
      lock.acquire(dir / name, [&] { ++waits; });
      EXPECT_TRUE(lock.held()) << name;
      EXPECT_TRUE(locked(dir / "f.mf")) << name;
      EXPECT_FALSE(locked(dir.path())) << name;
    }
    EXPECT_FALSE(locked(dir / "f.mf")) << name;
    EXPECT_EQ(waits, 0) << name;
  }
}

TEST(FileLock, WhereNothingIsYetLocksTheDirectoryItWouldBeMadeIn) {
  ScratchDir dir;
  ASSERT_EQ(::mkdir((dir / "fonts").c_str(), 0755), 0);
  // A link that leads nowhere yet: the file is made where it leads.
  ASSERT_EQ(::symlink("fonts/f.mf", (dir / "link.mf").c_str()), 0);
  {
    FileLock lock;
    lock.acquire(dir / "link.mf", nullptr);
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(locked(dir / "fonts"));
    EXPECT_FALSE(locked(dir.path()));
  }
  EXPECT_FALSE(locked(dir / "fonts"));
}

TEST(FileLock, NothingToLockAtOnce) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir / "directory").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  for (const char* name : {"fifo", "directory", "loop", "missing/f.mf"}) {
    FileLock lock;
    lock.acquire(dir / name, nullptr);
    EXPECT_FALSE(lock.held()) << name;
  }
}

// A second taker of the lock of `name` in `dir`, on a thread of its own,
// while the test holds the first: it says when it has begun to wait.
struct SecondTaker {
  FileLock lock;
  std::promise<void> waiting;
  int waits = 0;
  std::thread thread;
  explicit SecondTaker(const std::string& path) {
    thread = std::thread([this, path] {
      lock.acquire(
          path,
          [this] {
            if (++waits == 1) waiting.set_value();
          },
          20);
    });
  }
  void join() { thread.join(); }
  ~SecondTaker() {
    if (thread.joinable()) thread.join();
  }
};

TEST(FileLock, TheNextTakerLocksTheFileTheHolderPutInPlace) {
  ScratchDir dir;
  test::write_file(dir / "f.mf", "old");
  auto first = std::make_unique<FileLock>();
  first->acquire(dir / "f.mf", nullptr);
  ASSERT_TRUE(first->held());
  SecondTaker second(dir / "f.mf");
  second.waiting.get_future().wait();
  // The holder renames its new file over the name, then lets go.
  test::write_file(dir / ".f.mf.new", "new");
  EXPECT_EQ(std::rename((dir / ".f.mf.new").c_str(), (dir / "f.mf").c_str()), 0);
  first.reset();
  second.join();
  EXPECT_TRUE(second.lock.held());
  EXPECT_EQ(second.waits, 1);
  EXPECT_TRUE(locked(dir / "f.mf"));
}

TEST(FileLock, RunsThatMakeTheFileTakeTurns) {
  ScratchDir dir;
  auto first = std::make_unique<FileLock>();
  first->acquire(dir / "f.mf", nullptr);
  ASSERT_TRUE(locked(dir.path()));
  SecondTaker second(dir / "f.mf");
  second.waiting.get_future().wait();
  // The first run makes the file, then lets go: the second locks the
  // file, no longer the directory.
  test::write_file(dir / "f.mf", "new");
  first.reset();
  second.join();
  EXPECT_TRUE(second.lock.held());
  EXPECT_TRUE(locked(dir / "f.mf"));
  EXPECT_FALSE(locked(dir.path()));
}

}  // namespace
}  // namespace vardek
