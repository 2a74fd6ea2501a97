// The console of a unit test: the stores' progress dots and the writers'
// messages written in order into a stream, as the program's console
// (app/console.h) would show them.

#ifndef VARDEK_TESTS_RECORDING_CONSOLE_H_
#define VARDEK_TESTS_RECORDING_CONSOLE_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "metafont/message_sink.h"
#include "store/progress_sink.h"

namespace vardek::test {

class RecordingConsole final : public ProgressSink, public MessageSink {
 public:
  explicit RecordingConsole(std::ostream& out) : out_(out) {}
  void dots_due(std::uint64_t count) override { out_ << std::string(count, '.'); }
  void print(std::string_view text) override { out_ << text; }

 private:
  std::ostream& out_;
};

}  // namespace vardek::test

#endif  // VARDEK_TESTS_RECORDING_CONSOLE_H_
