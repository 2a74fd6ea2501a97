// The console of a unit test: the stores' progress dots written into a
// stream, as the program's console (app/console.h) would show them.

#ifndef VARDEK_TESTS_RECORDING_CONSOLE_H_
#define VARDEK_TESTS_RECORDING_CONSOLE_H_

#include <cstdint>
#include <ostream>
#include <string>

#include "store/progress_sink.h"

namespace vardek::test {

class RecordingConsole final : public ProgressSink {
 public:
  explicit RecordingConsole(std::ostream& out) : out_(out) {}
  void dots_due(std::uint64_t count) override { out_ << std::string(count, '.'); }

 private:
  std::ostream& out_;
};

}  // namespace vardek::test

#endif  // VARDEK_TESTS_RECORDING_CONSOLE_H_
