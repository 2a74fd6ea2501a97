// The discard plan, the interrupt guard that carries it out before a
// signal ends the process, and the helper threads' signal mask.

#include "platform/signals.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

// A signal may come as a new file is renamed over the output (on the
// return from rename, before its plan is given up): the file is then the
// complete output, and stays whole. A file written in place is emptied
// under whatever name it has, since what it holds is half a file.
TEST(DiscardOutput, LeavesANewFileThatIsAlreadyInPlace) {
  ScratchDir dir;
  for (const bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "written in place" : "written beside");
    const std::string path = dir / ".out.mf.XXXXXX";
    test::write_file(path, "complete");
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    DiscardPlan plan = plan_for(path, fd);
    plan.in_place = in_place;
    ASSERT_EQ(::rename(path.c_str(), (dir / "out.mf").c_str()), 0);
    discard_output(plan);
    EXPECT_EQ(test::read_file(dir / "out.mf"), in_place ? "" : "complete");
    ::close(fd);
  }
}

// Runs `body` in a child process whose standard output goes to the file
// `out`; returns its wait status.
template <typename Body>
int in_child(const std::string& out, Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    body();
    ::_exit(0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  return status;
}

const InterruptNotice kNotice{"\n- Abbruch durch Signal ", ", out.mf bleibt\n", ", out.mf verworfen\n",
                              ", out.mf geschrieben\n"};

TEST(InterruptGuard, DiscardsTheFileSaysSoThenLetsTheSignalEndTheProcess) {
  const struct {
    int signal;
    std::string name;
    bool in_place;
  } cases[] = {
      {SIGTERM, "SIGTERM", false}, {SIGUSR1, "SIGUSR1", false}, {SIGXCPU, "SIGXCPU", false},
      {SIGALRM, "SIGALRM", true},  {SIGPROF, "SIGPROF", false}, {SIGRTMIN + 1, std::to_string(SIGRTMIN + 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string path = dir / "out.mf";
    const int status = in_child(dir / "console", [&] {
      InterruptGuard guard(kNotice);
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      DiscardPlan plan = plan_for(path, fd);
      plan.in_place = c.in_place;
      guard.protect(&plan);
      [[maybe_unused]] const ssize_t put = ::write(fd, "half", 4);
      ::raise(c.signal);
      ::_exit(0);  // not reached: the signal ends the process
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"console"});
    EXPECT_EQ(test::read_file(dir / "console"),
              kNotice.before + c.name + (c.in_place ? kNotice.discarded : kNotice.kept));
  }
}

TEST(InterruptGuard, LeavesWhatTheCallerIgnoresAndPutsBackWhatItTook) {
  ScratchDir dir;
  const int status = in_child(dir / "console", [] {
    ::signal(SIGHUP, SIG_IGN);
    {
      InterruptGuard guard(kNotice);
      ::raise(SIGHUP);
      struct sigaction now {};
      ::sigaction(SIGUSR1, nullptr, &now);
      if (now.sa_handler == SIG_DFL) ::_exit(10);  // the guard did not take SIGUSR1
    }
    struct sigaction after {};
    ::sigaction(SIGUSR1, nullptr, &after);
    ::_exit(after.sa_handler == SIG_DFL ? 7 : 11);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(test::read_file(dir / "console"), "");
}

TEST(InterruptGuard, AFaultDiscardsTheFileAndReachesWhoeverHandledItBefore) {
  // A fault of an instruction goes on to the action before the guard's:
  // the system's, or a sanitizer's report, which ends the process its way.
  ScratchDir dir;
  const std::string path = dir / "out.mf";
  const int status = in_child(dir / "console", [&] {
    InterruptGuard guard(kNotice);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    const DiscardPlan plan = plan_for(path, fd);
    guard.protect(&plan);
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
#ifndef __SANITIZE_ADDRESS__
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
#endif
  EXPECT_EQ(dir.list(), std::vector<std::string>{"console"});
  EXPECT_TRUE(test::read_file(dir / "console").starts_with(kNotice.before + "SIGSEGV" + kNotice.kept));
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
