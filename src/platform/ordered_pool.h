// Work shared with helper threads: how many processors the run may use,
// and the pool that hands jobs to helpers and gives them back in order.

#ifndef VARDEK_PLATFORM_ORDERED_POOL_H_
#define VARDEK_PLATFORM_ORDERED_POOL_H_

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/signals.h"

namespace vardek {

// The number of processors this process may run on (at least 1).
unsigned usable_processors();

// A ring of jobs that helper threads work on while one thread, the owner,
// fills them and takes them back in the order it handed them in. The
// owner fills next(), hands it in with submit(), and collects the oldest
// job with oldest() once it is done, then frees its place with release().
// Without helpers (none asked for, or none could be started) a job is done
// on the spot when it is handed in. An exception thrown by the work reaches
// the owner: at once without helpers, from oldest() with them. Helpers keep
// the process's signals off (keep_signals_off_this_thread).
template <typename Job>
class OrderedPool {
 public:
  // `work` is called once per job handed in, on a helper thread.
  // There are `jobs_per_helper` jobs for each helper that could be started
  // (one when none could), allocated here.
  OrderedPool(unsigned helpers, std::size_t jobs_per_helper, std::function<void(Job&)> work)
      : work_(std::move(work)) {
    try {
      for (unsigned i = 0; i < helpers; ++i) {
        helpers_.emplace_back([this](std::stop_token stop) { run(stop); });
      }
    } catch (const std::system_error&) {
      // Fewer threads than asked for, perhaps none: the work still gets done.
    }
    slots_ = std::vector<Slot>(std::max<std::size_t>(1, helpers_.size() * jobs_per_helper));
  }

  // True when every place holds a job handed in and not yet released.
  bool full() const { return handed_in_ == slots_.size(); }
  bool empty() const { return handed_in_ == 0; }

  // The free job to fill next; only valid when not full().
  Job& next() { return slots_[(first_ + handed_in_) % slots_.size()].job; }
  void submit() {
    Slot& slot = slots_[(first_ + handed_in_) % slots_.size()];
    ++handed_in_;
    if (helpers_.empty()) {
      work_(slot.job);
      slot.done = true;
      return;
    }
    {
      std::lock_guard lock(mutex_);
      slot.done = false;
      queue_.push_back(&slot);
    }
    work_ready_.notify_one();
  }

  // Waits until the oldest job handed in is done and returns it, or throws
  // what its work threw; only valid when not empty().
  Job& oldest() {
    Slot& slot = slots_[first_];
    if (!helpers_.empty()) {
      std::unique_lock lock(mutex_);
      job_done_.wait(lock, [&] { return slot.done; });
    }
    if (slot.error) std::rethrow_exception(std::exchange(slot.error, nullptr));
    return slot.job;
  }
  void release() {
    first_ = (first_ + 1) % slots_.size();
    --handed_in_;
  }

 private:
  struct Slot {
    Job job;
    bool done = false;         // guarded by mutex_ while helpers run
    std::exception_ptr error;  // what the work threw
  };

  void run(std::stop_token stop) {
    keep_signals_off_this_thread();
    for (;;) {
      Slot* slot;
      {
        std::unique_lock lock(mutex_);
        // False only when asked to stop with nothing left queued.
        if (!work_ready_.wait(lock, stop, [&] { return !queue_.empty(); })) return;
        slot = queue_.front();
        queue_.pop_front();
      }
      std::exception_ptr error;
      try {
        work_(slot->job);
      } catch (...) {
        error = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        slot->error = error;
        slot->done = true;
      }
      job_done_.notify_all();
    }
  }

  std::function<void(Job&)> work_;
  std::vector<Slot> slots_;
  std::size_t first_ = 0;      // the oldest job handed in
  std::size_t handed_in_ = 0;  // jobs handed in and not released
  std::mutex mutex_;
  std::condition_variable_any work_ready_;
  std::condition_variable job_done_;
  std::deque<Slot*> queue_;
  std::vector<std::jthread> helpers_;  // last, so they stop before the rest goes
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_ORDERED_POOL_H_
