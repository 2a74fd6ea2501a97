// The discard plan, the interrupt guard that carries it out before a
// signal ends the process, and the helper threads' signal mask.

#include "platform/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

// A plan for the file at `path`, opened for writing.
DiscardPlan plan_for(const std::string& path, int fd) {
  DiscardPlan plan;
  plan.fd = fd;
  plan.path = path.c_str();
  struct stat st;
  EXPECT_EQ(::fstat(fd, &st), 0);
  plan.identity = identity_of(st);
  plan.regular = S_ISREG(st.st_mode);
  return plan;
}

TEST(DiscardOutput, EmptiesTheFileAndRemovesOnlyItsOwnName) {
  ScratchDir dir;
  const std::string path = dir / "out.mf";
  test::write_file(path, "half written");
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const DiscardPlan plan = plan_for(path, fd);
  ASSERT_EQ(::link(path.c_str(), (dir / "other").c_str()), 0);
  discard_output(plan);
  EXPECT_FALSE(test::file_exists(path));
  EXPECT_EQ(test::read_file(dir / "other"), "") << "no other name keeps the content";

  // The name now leads to another file: that one is left alone.
  test::write_file(path, "someone else's");
  discard_output(plan);
  EXPECT_EQ(test::read_file(path), "someone else's");
  ::close(fd);

  // Nor is a device touched.
  const int null = ::open("/dev/null", O_WRONLY);
  const std::string device = "/dev/null";
  discard_output(plan_for(device, null));
  EXPECT_TRUE(test::file_exists(device));
  ::close(null);
}

TEST(InterruptGuard, DiscardsTheFileThenLetsTheSignalEndTheProcess) {
  ScratchDir dir;
  const std::string path = dir / "out.mf";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InterruptGuard guard;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const DiscardPlan plan = plan_for(path, fd);
    guard.protect(&plan);
    [[maybe_unused]] const ssize_t put = ::write(fd, "half", 4);
    ::raise(SIGTERM);
    ::_exit(0);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

TEST(KeepSignalsOffThisThread, BlocksAllButTheThreadsOwnFaults) {
  sigset_t mask;
  std::thread helper([&] {
    keep_signals_off_this_thread();
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  });
  helper.join();
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1}) EXPECT_EQ(::sigismember(&mask, s), 1) << s;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) EXPECT_EQ(::sigismember(&mask, s), 0) << s;
}

}  // namespace
}  // namespace vardek
