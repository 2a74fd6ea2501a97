// The pool of helper threads: jobs come back in the order they were handed
// in, with any number of helpers, and what the work throws reaches the
// owner.

#include "platform/ordered_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vardek {

namespace {

struct Job {
  int in = 0;
  int out = 0;
};

TEST(OrderedPool, GivesJobsBackInTheirOrderWithAnyNumberOfHelpers) {
  for (unsigned helpers : {0u, 1u, 3u}) {
    OrderedPool<Job> pool(helpers, 2, [](Job& job) { job.out = job.in * job.in; });
    std::vector<int> results;
    int next = 0;
    while (results.size() < 1000) {
      if (next < 1000 && !pool.full()) {
        pool.next().in = next++;
        pool.submit();
        continue;
      }
      ASSERT_FALSE(pool.empty());
      results.push_back(pool.oldest().out);
      pool.release();
    }
    EXPECT_TRUE(pool.empty());
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(results[i], i * i) << helpers << " helpers";
  }
}

TEST(OrderedPool, PassesOnWhatTheWorkThrows) {
  auto work = [](Job& job) {
    if (job.in == 3) throw std::runtime_error("job 3");
    job.out = job.in;
  };
  // Without helpers at once, when the job is handed in.
  OrderedPool<Job> alone(0, 2, work);
  alone.next().in = 3;
  EXPECT_THROW(alone.submit(), std::runtime_error);
  // With helpers from oldest(), in the job's turn.
  OrderedPool<Job> helped(2, 4, work);
  for (int i = 2; i <= 4; ++i) {
    helped.next().in = i;
    helped.submit();
  }
  EXPECT_EQ(helped.oldest().out, 2);
  helped.release();
  EXPECT_THROW(helped.oldest(), std::runtime_error);
  helped.release();
  EXPECT_EQ(helped.oldest().out, 4);
  helped.release();
}

TEST(UsableProcessors, CountsAtLeastOne) {
  const unsigned n = usable_processors();
  EXPECT_GE(n, 1u);
  EXPECT_LE(n, std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace vardek
