// The progress of the two passes, counted where the records go by: one dot
// for every ten ticks, handed to a ProgressSink when dots fall due.

#ifndef VARDEK_STORE_PROGRESS_H_
#define VARDEK_STORE_PROGRESS_H_

#include <cstdint>

#include "store/progress_sink.h"

namespace vardek {

// Counts ticks inline; calls out only when at least one dot is due.
class Progress {
 public:
  explicit Progress(ProgressSink& sink) : sink_(sink) {}
  // Counts `times` ticks; every tenth one counted makes a dot.
  void tick_progress(std::uint64_t times = 1) {
    const std::uint64_t total = count_ + times;
    count_ = static_cast<int>(total % 10);
    if (total >= 10) sink_.dots_due(total / 10);
  }
  // Starts counting afresh, as each pass does.
  void reset() { count_ = 0; }

 private:
  ProgressSink& sink_;
  int count_ = 0;
};

}  // namespace vardek

#endif  // VARDEK_STORE_PROGRESS_H_
