// The processors the run may use; tested in
// tests/platform/ordered_pool_test.cc.

#include "platform/ordered_pool.h"

#include <sched.h>

namespace vardek {

unsigned usable_processors() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace vardek
