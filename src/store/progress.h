// The progress dots of the two passes.

#ifndef VARDEK_STORE_PROGRESS_H_
#define VARDEK_STORE_PROGRESS_H_

#include <cstdint>

#include "platform/platform.h"

namespace vardek {

// Prints one dot on the console for every ten ticks.
class Progress {
 public:
  explicit Progress(Console& console) : console_(console) {}
  // Counts `times` segments; every tenth one counted prints a dot.
  void tick_progress(std::uint64_t times = 1) {
    const std::uint64_t total = count_ + times;
    count_ = static_cast<int>(total % 10);
    if (total >= 10) console_.dots(total / 10);
  }
  // Starts counting afresh, as each pass does.
  void reset() { count_ = 0; }

 private:
  Console& console_;
  int count_ = 0;
};

}  // namespace vardek

#endif  // VARDEK_STORE_PROGRESS_H_
