// The signals that end a run: every signal whose default action ends the
// process, but those the process ignores. What an output file that cannot
// be finished needs done when one arrives, the guard that does it and says
// so on the console before the signal ends the process, and the helper
// threads' way of keeping the signals off themselves.

#ifndef VARDEK_PLATFORM_SIGNALS_H_
#define VARDEK_PLATFORM_SIGNALS_H_

#include <signal.h>

#include <string>

#include "platform/files.h"

namespace vardek {

class OutputSet;

// Blocks every signal that does not come from the calling thread's own
// faults, so that signals sent to the process reach its main thread.
void keep_signals_off_this_thread();

// What to do with an output file that a run cannot finish, prepared when
// the file is opened so that a signal handler can carry it out: its name
// is removed if it still refers to exactly that file (a regular file of
// the same device and inode, not a link to it), and the open file is
// emptied, so that no other name keeps the content either. A file that is
// not regular (a device, a FIFO) is left alone. For a file written beside
// the output to replace it, `path` is that new file's name, so the output
// itself is never touched, and the file is emptied only when that name
// was removed (once renamed over the output, it is the complete output);
// `in_place` says that the output is written where it is, so that
// discarding it costs what it held, and it is emptied in any case. The
// files a run replaces together (output_set.h) chain their plans by
// `next`, and one registration covers them all.
struct DiscardPlan {
  int fd = -1;
  const char* path = nullptr;
  FileIdentity identity;
  bool regular = false;
  bool in_place = false;
  const DiscardPlan* next = nullptr;
};
// Carries out a plan, with calls that are safe in a signal handler only;
// the plans chained to it are not touched.
void discard_output(const DiscardPlan& plan) noexcept;

// What the console says when a signal ends the run: `before`, the
// signal's name ("SIGTERM", or its number), then `kept` when the output is
// as it was, `discarded` when an output written in place was given up, or
// `written` when the output is already complete in its place.
struct InterruptNotice {
  std::string before;
  std::string kept;
  std::string discarded;
  std::string written;
};

// While one of these lives, every signal whose default action ends the
// process (a file size limit's SIGXFSZ, a CPU limit's SIGXCPU, SIGALRM,
// SIGUSR1, the faults and the real-time signals among them) first carries
// out the discard plan registered with it and writes its notice to
// standard output, then ends the process as it would have without it, so
// the caller sees the signal. Signals the process ignores when the guard
// comes (under nohup, in a script's background job) stay ignored. The
// handlers block the other signals while they run, so a second one cannot
// cut the cleanup short. One guard at a time; helper threads must keep
// the signals off (keep_signals_off_this_thread), so that the handler runs
// on the thread that writes the file and no write follows the cleanup.
//
// A guard may also gather the run's outputs into a set that is replaced
// together (output_set.h): an output file opened under the guard then
// joins the set, and its plan is chained to those of the set's files.
class InterruptGuard {
 public:
  explicit InterruptGuard(InterruptNotice notice = {});
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Registers the plan the handlers carry out, and every plan chained to
  // it; nullptr for none. The plans must stay in place until replaced.
  void protect(const DiscardPlan* plan);

  // The set the output files opened under the guard join (nullptr: each
  // replaces its output on its own, the default). The set registers
  // itself for its lifetime.
  void gather(OutputSet* set) { set_ = set; }
  OutputSet* gathering() const { return set_; }

  // What became of the output once its plan is given up: still as it was
  // (the guard starts so), given up where it was written, or complete in
  // its place. The notice says so from then on.
  enum class Output { kAsItWas, kDiscarded, kWritten };
  void settle(Output output);

  // Holds the signals back on this thread while it lives (but the faults
  // of its own), so that a file and its plan come into being together.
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
  InterruptNotice notice_;
  sigset_t taken_;  // the signals whose handlers this guard replaced
  OutputSet* set_ = nullptr;
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_SIGNALS_H_
