// The estimate of METAFONT's work (metafont_cost.h) on a thread of its own,
// so that the writing thread only hands on what it wrote: the calls of
// MetafontWork are kept in batches, in order, which the estimate's thread
// takes in as they fill. At most kBatches batches are in flight (the
// writing thread waits for one to come back), each of at most kBatchEvents
// calls and kBatchSpans spans. Without a thread (none asked for, or none
// could be started) the estimate takes everything on the spot. Either way
// it comes to the same figures.

#ifndef VARDEK_METAFONT_METAFONT_COST_THREAD_H_
#define VARDEK_METAFONT_METAFONT_COST_THREAD_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "geometry/point.h"
#include "metafont/ink_sample.h"
#include "metafont/metafont_cost.h"
#include "metafont/metafont_work.h"

namespace vardek {

class MetafontCostThread : public MetafontWork {
 public:
  static constexpr std::size_t kBatches = 4;
  static constexpr std::size_t kBatchEvents = 2048;
  static constexpr std::size_t kBatchSpans = 16384;

  // For the character `sampler` samples (which must outlive this), on a
  // thread of its own when `thread`.
  MetafontCostThread(const InkSampler& sampler, bool thread);
  ~MetafontCostThread() override;
  MetafontCostThread(const MetafontCostThread&) = delete;
  MetafontCostThread& operator=(const MetafontCostThread&) = delete;

  void ink(const InkSpans& ink, bool erase) override;
  void line(Point a, Point b, double pen_mm, bool erase) override;
  void statements(double count) override;
  void cull() override;

  // The character ends: waits until the estimate has taken everything in
  // and shipped the picture out, and returns it (rethrowing what it threw,
  // such as running out of memory).
  const MetafontCost& finish();

 private:
  struct Event {
    enum class Kind : std::uint8_t { kInk, kLine, kStatements, kCull };
    Kind kind = Kind::kCull;  // a cull, unless set otherwise
    bool erase = false;
    Point a, b;                        // a line's ends
    double value = 0;                  // a line's pen, a count of statements, an ink's edges
    double travel = 0;                 // an ink's
    std::size_t points = 0;            // an ink's path points
    std::size_t first = 0, count = 0;  // an ink's spans in the batch
  };
  struct Batch {
    std::vector<Event> events;
    std::vector<InkSpan> spans;
  };

  void add(const Event& event);
  // Hands the batch being filled to the thread and takes a free one.
  void hand_on();
  void apply(const Batch& batch);
  void run();

  MetafontCost cost_;
  InkSpans scratch_;  // an ink's spans on the estimate's thread
  std::vector<Batch> batches_ = std::vector<Batch>(kBatches);
  Batch* filling_;
  // Guarded by mutex_ while the thread runs.
  std::mutex mutex_;
  std::condition_variable full_ready_, free_ready_;
  std::deque<Batch*> full_;
  std::vector<Batch*> free_;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_METAFONT_COST_THREAD_H_
