// The interrupt guard, the discard plan it carries out and the helper
// threads' signal mask; tested in tests/platform/signals_test.cc and, with
// real signals, in tests/program/cleanup_test.cc.

#include "platform/signals.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace vardek {

void keep_signals_off_this_thread() {
  sigset_t set;
  ::sigfillset(&set);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) ::sigdelset(&set, fault);
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void discard_output(const DiscardPlan& plan) noexcept {
  if (plan.fd < 0 || !plan.regular) return;
  // Should emptying fail, removing the name is still the best left to do.
  [[maybe_unused]] const int emptied = ::ftruncate(plan.fd, 0);
  struct stat st;
  if (::lstat(plan.path, &st) == 0 && S_ISREG(st.st_mode) && identity_of(st) == plan.identity) {
    ::unlink(plan.path);
  }
}

namespace {

constexpr int kInterrupts[4] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The plan the interrupt handler carries out. A signal handler can reach
// nothing but a variable of the process, so this is the program's one:
// set only while an InterruptGuard lives.
std::atomic<const DiscardPlan*> interrupt_plan{nullptr};
static_assert(std::atomic<const DiscardPlan*>::is_always_lock_free);

void on_interrupt(int signal) {
  if (const DiscardPlan* plan = interrupt_plan.exchange(nullptr)) discard_output(*plan);
  // The signal stays blocked until the handler returns; then its default
  // action ends the process.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void interrupt_set(sigset_t& set) {
  ::sigemptyset(&set);
  for (int s : kInterrupts) ::sigaddset(&set, s);
}

}  // namespace

InterruptGuard::InterruptGuard() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  interrupt_set(action.sa_mask);
  for (int i = 0; i < 4; ++i) ::sigaction(kInterrupts[i], &action, &previous_[i]);
}

InterruptGuard::~InterruptGuard() {
  interrupt_plan.store(nullptr);
  for (int i = 0; i < 4; ++i) ::sigaction(kInterrupts[i], &previous_[i], nullptr);
}

void InterruptGuard::protect(const DiscardPlan* plan) { interrupt_plan.store(plan); }

InterruptGuard::Hold::Hold() {
  sigset_t set;
  interrupt_set(set);
  ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

InterruptGuard::Hold::~Hold() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace vardek
