// The signals that end a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT): what an
// output file that cannot be finished needs done when one arrives, the
// guard that does it before the signal ends the process, and the helper
// threads' way of keeping the signals off themselves.

#ifndef VARDEK_PLATFORM_SIGNALS_H_
#define VARDEK_PLATFORM_SIGNALS_H_

#include <signal.h>

#include "platform/files.h"

namespace vardek {

// Blocks every signal that does not come from the calling thread's own
// faults, so that signals sent to the process reach its main thread.
void keep_signals_off_this_thread();

// What to do with an output file that a run cannot finish, prepared when
// the file is opened so that a signal handler can carry it out: the open
// file is emptied (no other name keeps the content either), then its name
// is removed if it still refers to exactly that file (a regular file of
// the same device and inode, not a link to it). A file that is not regular
// (a device, a FIFO) is left alone. For a file written beside the output
// to replace it, `path` is that new file's name, so the output itself is
// never touched.
struct DiscardPlan {
  int fd = -1;
  const char* path = nullptr;
  FileIdentity identity;
  bool regular = false;
};
// Carries out a plan, with calls that are safe in a signal handler only.
void discard_output(const DiscardPlan& plan) noexcept;

// While one of these lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT first carry
// out the discard plan registered with it, then end the process as they
// would have without it, so the caller sees the signal. The handlers block
// all four signals while they run, so a second one cannot cut the cleanup
// short. One guard at a time; helper threads must keep the signals off
// (keep_signals_off_this_thread), so that the handler runs on the thread
// that writes the file and no write follows the cleanup.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Registers the plan the handlers carry out; nullptr for none. The plan
  // must stay in place until it is replaced.
  void protect(const DiscardPlan* plan);

  // Holds the four signals back on this thread while it lives, so that a
  // file and its plan come into being together.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    sigset_t saved_;  // the thread's signal mask before
  };

 private:
  struct sigaction previous_[4];  // the handlers before this guard
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_SIGNALS_H_
