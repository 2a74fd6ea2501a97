// What the writers tell the user while they write: their messages, in the
// order they happen. An interface, so that the writers stay below the
// front end, whose console prints the messages (app/console.h), and tests
// can record them.

#ifndef VARDEK_METAFONT_MESSAGE_SINK_H_
#define VARDEK_METAFONT_MESSAGE_SINK_H_

#include <string_view>

namespace vardek {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // One message, or part of one, as the console shows it.
  virtual void print(std::string_view text) = 0;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_MESSAGE_SINK_H_
