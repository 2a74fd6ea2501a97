// The estimate of METAFONT's work on a thread of its own; tested in
// tests/metafont/metafont_cost_test.cc and, with the writer, in
// tests/metafont/compact_writer_test.cc.

#include "metafont/metafont_cost_thread.h"

#include <system_error>
#include <utility>

#include "platform/signals.h"

namespace vardek {

// The first batch starts as the one being filled and the others wait in free_, so kBatches - 1
// batches are free at the start. If starting the thread throws std::system_error, thread_ stays
// unjoinable, and hand_on and finish then apply each batch on the calling thread.
MetafontCostThread::MetafontCostThread(const InkSampler& sampler, bool thread)
    : cost_(sampler), filling_(&batches_[0]) {
  for (std::size_t i = 1; i < batches_.size(); ++i) free_.push_back(&batches_[i]);
  if (!thread) return;
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread: everything is taken in on the spot.
  }
}

MetafontCostThread::~MetafontCostThread() {
  // With no thread there is nothing to stop. Setting stopping_ under mutex_ lets run's wait see
  // it. run returns only once full_ is empty, so batches already queued are still applied, but the
  // batch being filled is not handed over unless finish ran.
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  full_ready_.notify_one();
  thread_.join();
}

void MetafontCostThread::add(const Event& event) {
  filling_->events.push_back(event);
  // Either limit hands the batch on. Spans are checked only after a whole run has gone in, so a
  // batch can end with more than kBatchSpans spans.
  if (filling_->events.size() >= kBatchEvents || filling_->spans.size() >= kBatchSpans) hand_on();
}

void MetafontCostThread::ink(const InkSpans& ink, bool erase) {
  // A run's spans go in whole, even beyond kBatchSpans (its share of a
  // chunk): the batch is handed on after it.
  Event event;
  event.kind = Event::Kind::kInk;
  event.erase = erase;
  event.value = ink.edges;
  event.travel = ink.travel;
  event.points = ink.path_points;
  // This is the offset of the run within the batch's spans, taken before the insert; apply copies
  // [first, first + count) back out of the batch.
  event.first = filling_->spans.size();
  event.count = ink.spans.size();
  filling_->spans.insert(filling_->spans.end(), ink.spans.begin(), ink.spans.end());
  add(event);
}

void MetafontCostThread::line(Point a, Point b, double pen_mm, bool erase) {
  Event event;
  event.kind = Event::Kind::kLine;
  event.erase = erase;
  event.a = a;
  event.b = b;
  event.value = pen_mm;
  add(event);
}

void MetafontCostThread::statements(double count) {
  Event event;
  event.kind = Event::Kind::kStatements;
  event.value = count;
  add(event);
}

// A default Event has kind kCull and no other data.
void MetafontCostThread::cull() { add(Event{}); }

void MetafontCostThread::hand_on() {
  // Without a thread the batch is applied at once and cleared, and the same batch is filled again.
  if (!thread_.joinable()) {
    apply(*filling_);
    filling_->events.clear();
    filling_->spans.clear();
    return;
  }
  std::unique_lock lock(mutex_);
  full_.push_back(filling_);
  full_ready_.notify_one();
  // The writer blocks only when every other batch is queued or being applied. full_ is first in,
  // first out, so batches are applied in the order they were written.
  free_ready_.wait(lock, [&] { return !free_.empty(); });
  filling_ = free_.back();
  free_.pop_back();
}

void MetafontCostThread::apply(const Batch& batch) {
  for (const Event& event : batch.events) {
    switch (event.kind) {
      case Event::Kind::kInk:
        // The run's spans are copied into scratch_, so cost_.ink receives an InkSpans built from
        // the same fields the writer passed to ink.
        scratch_.spans.assign(batch.spans.begin() + static_cast<std::ptrdiff_t>(event.first),
                              batch.spans.begin() + static_cast<std::ptrdiff_t>(event.first + event.count));
        scratch_.edges = event.value;
        scratch_.travel = event.travel;
        scratch_.path_points = event.points;
        cost_.ink(scratch_, event.erase);
        break;
      case Event::Kind::kLine:
        cost_.line(event.a, event.b, event.value, event.erase);
        break;
      case Event::Kind::kStatements:
        cost_.statements(event.value);
        break;
      case Event::Kind::kCull:
        cost_.cull();
        break;
    }
  }
}

void MetafontCostThread::run() {
  keep_signals_off_this_thread();
  for (;;) {
    Batch* batch;
    {
      std::unique_lock lock(mutex_);
      // run returns only when full_ is empty and stopping_ is set, so queued batches are always
      // drained first.
      full_ready_.wait(lock, [&] { return !full_.empty() || stopping_; });
      if (full_.empty()) return;
      batch = full_.front();
      full_.pop_front();
    }
    try {
      // After the first exception, later batches are skipped but still cleared and returned to
      // free_, so hand_on never waits for a batch that cannot come back.
      if (!error_) apply(*batch);
    } catch (...) {
      error_ = std::current_exception();
    }
    // Clearing needs no lock: the batch belongs to this thread until it is pushed onto free_.
    batch->events.clear();
    batch->spans.clear();
    {
      std::lock_guard lock(mutex_);
      free_.push_back(batch);
    }
    free_ready_.notify_one();
  }
}

const MetafontCost& MetafontCostThread::finish() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      // The partly filled batch is queued even when it is empty. After the join the thread no
      // longer runs, so error_ and filling_ can be read here without the lock.
      full_.push_back(filling_);
      stopping_ = true;
    }
    full_ready_.notify_one();
    thread_.join();
    // std::exchange clears error_ as it is rethrown.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  } else {
    apply(*filling_);
  }
  // Clearing lets filling_ be filled again. thread_ is no longer joinable, so later calls and the
  // destructor take the path without a thread.
  filling_->events.clear();
  filling_->spans.clear();
  cost_.finish();
  return cost_;
}

}  // namespace vardek
