// Where the stores' progress goes: the dots of the two passes, handed out
// a batch at a time as they fall due. An interface, so that the stores can
// count their records without knowing who shows the dots: the front end
// prints them on its console (app/console.h), a test records them. It is
// called once per batch of dots, never per record.

#ifndef VARDEK_STORE_PROGRESS_SINK_H_
#define VARDEK_STORE_PROGRESS_SINK_H_

#include <cstdint>

namespace vardek {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // `count` (at least 1) more dots are due.
  virtual void dots_due(std::uint64_t count) = 0;
};

}  // namespace vardek

#endif  // VARDEK_STORE_PROGRESS_SINK_H_
