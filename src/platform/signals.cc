// The interrupt guard, the discard plan it carries out, its notice and the
// helper threads' signal mask; tested in tests/platform/signals_test.cc
// and, with real signals, in tests/program/cleanup_test.cc.

#include "platform/signals.h"

#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace vardek {

namespace {

// The signals a thread's own fault raises: they stay with the thread that
// faulted.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS};

// The signals whose default action ends the process and that a handler
// can catch, but the real-time ones (whose numbers are known only when the
// program runs).
constexpr int kEnding[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

template <typename Each>
void for_each_ending(Each each) {
  for (int s : kEnding) each(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) each(s);
}

bool is_fault(int signal) {
  for (int s : kFaults) {
    if (s == signal) return true;
  }
  return false;
}

// The ending signals, without the faults when they are to stay with the
// thread.
sigset_t ending_set(bool faults) {
  sigset_t set;
  ::sigemptyset(&set);
  for_each_ending([&](int s) {
    if (faults || !is_fault(s)) ::sigaddset(&set, s);
  });
  return set;
}

// What the handlers reach. A signal handler can reach nothing but
// variables of the process, so these are the program's: the plan and the
// notice are set only while an InterruptGuard lives, and a signal's
// previous action is written before the handler that reads it is set.
std::atomic<const DiscardPlan*> interrupt_plan{nullptr};
std::atomic<const InterruptNotice*> interrupt_notice{nullptr};
std::atomic<InterruptGuard::Output> interrupt_output{InterruptGuard::Output::kAsItWas};
struct sigaction previous_actions[NSIG];
static_assert(std::atomic<const DiscardPlan*>::is_always_lock_free);
static_assert(std::atomic<const InterruptNotice*>::is_always_lock_free);
static_assert(std::atomic<InterruptGuard::Output>::is_always_lock_free);

// A notice put together in the handler, at most PIPE_BUF bytes, so that
// one write puts it whole into a pipe that has room.
class NoticeText {
 public:
  void add(std::string_view text) noexcept {
    const std::size_t n = std::min(text.size(), sizeof text_ - size_);
    std::memcpy(text_ + size_, text.data(), n);
    size_ += n;
  }
  // "SIGTERM", or the signal's number for one without a name.
  void add_name(int signal) noexcept {
    if (const char* name = ::sigabbrev_np(signal)) {
      add("SIG");
      add(name);
      return;
    }
    char digits[12];
    char* p = digits + sizeof digits;
    for (unsigned n = static_cast<unsigned>(signal); p == digits + sizeof digits || n > 0; n /= 10) {
      *--p = static_cast<char>('0' + n % 10);
    }
    add(std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
  }
  // Writes the notice to standard output if that can be done at once: a
  // console nobody reads (a full pipe, a stopped terminal) must not keep
  // the signal from ending the process.
  void say() const noexcept {
    struct pollfd out = {1, POLLOUT, 0};
    if (::poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0) return;
    [[maybe_unused]] const ssize_t put = ::write(1, text_, size_);
  }

 private:
  char text_[PIPE_BUF];
  std::size_t size_ = 0;
};

void on_signal(int signal, siginfo_t* info, void*) {
  const int saved_errno = errno;
  const DiscardPlan* plan = interrupt_plan.exchange(nullptr);
  InterruptGuard::Output output = interrupt_output.load();
  if (plan != nullptr) {
    output = InterruptGuard::Output::kAsItWas;
    for (const DiscardPlan* each = plan; each != nullptr; each = each->next) {
      discard_output(*each);
      if (each->in_place) output = InterruptGuard::Output::kDiscarded;
    }
  }
  if (const InterruptNotice* notice = interrupt_notice.exchange(nullptr)) {
    NoticeText text;
    text.add(notice->before);
    text.add_name(signal);
    switch (output) {
      case InterruptGuard::Output::kAsItWas:
        text.add(notice->kept);
        break;
      case InterruptGuard::Output::kDiscarded:
        text.add(notice->discarded);
        break;
      case InterruptGuard::Output::kWritten:
        text.add(notice->written);
        break;
    }
    text.say();
  }
  // The action before the guard takes over again. A fault of an
  // instruction happens again as the handler returns, and goes to it with
  // all it tells (a sanitizer's report); any other signal is raised again,
  // stays blocked until the handler returns, and then ends the process.
  ::sigaction(signal, &previous_actions[signal], nullptr);
  errno = saved_errno;
  const bool refaults = info != nullptr && info->si_code > 0 &&
                        (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL);
  if (!refaults) ::raise(signal);
}

}  // namespace

void keep_signals_off_this_thread() {
  sigset_t set;
  ::sigfillset(&set);
  for (int fault : kFaults) ::sigdelset(&set, fault);
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void discard_output(const DiscardPlan& plan) noexcept {
  if (plan.fd < 0 || !plan.regular) return;
  // A file written in place holds half the output under any name: it is
  // emptied first (should that fail, removing the name is still the best
  // left to do).
  if (plan.in_place) {
    [[maybe_unused]] const int emptied = ::ftruncate(plan.fd, 0);
  }
  struct stat st;
  const bool named = ::lstat(plan.path, &st) == 0 && S_ISREG(st.st_mode) && identity_of(st) == plan.identity;
  // A new file beside the output is emptied only once its own name is
  // gone: a name gone before has been renamed over the output (the signal
  // came as the rename returned), and the file is now the complete output.
  if (named && ::unlink(plan.path) == 0 && !plan.in_place) {
    [[maybe_unused]] const int emptied = ::ftruncate(plan.fd, 0);
  }
}

InterruptGuard::InterruptGuard(InterruptNotice notice) : notice_(std::move(notice)) {
  ::sigemptyset(&taken_);
  interrupt_output.store(Output::kAsItWas);
  if (!notice_.before.empty()) interrupt_notice.store(&notice_);
  struct sigaction action {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO;
  action.sa_mask = ending_set(true);
  for_each_ending([&](int s) {
    struct sigaction before {};
    if (::sigaction(s, nullptr, &before) != 0) return;
    // What the caller ignores stays ignored.
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN) return;
    previous_actions[s] = before;
    if (::sigaction(s, &action, nullptr) == 0) ::sigaddset(&taken_, s);
  });
}

InterruptGuard::~InterruptGuard() {
  interrupt_plan.store(nullptr);
  for_each_ending([&](int s) {
    if (::sigismember(&taken_, s) == 1) ::sigaction(s, &previous_actions[s], nullptr);
  });
  interrupt_notice.store(nullptr);
}

void InterruptGuard::protect(const DiscardPlan* plan) { interrupt_plan.store(plan); }

void InterruptGuard::settle(Output output) { interrupt_output.store(output); }

InterruptGuard::Hold::Hold() {
  const sigset_t set = ending_set(false);
  ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

InterruptGuard::Hold::~Hold() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace vardek
