// Where the user reads what the run says: the console, the quoting of the
// file names its messages end in, and the progress dots of the stores
// printed on it. The floors below never see the console: the stores report
// their dots through the ProgressSink they are given (store/progress_sink.h),
// and the writers return what happened for the driver to say.

#ifndef VARDEK_APP_CONSOLE_H_
#define VARDEK_APP_CONSOLE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "store/progress_sink.h"

namespace vardek {

// `text` (a file name, an argument) as the console shows it: a control
// character (below the blank, DEL, or a C1 control as UTF-8 writes it) and
// a byte that is no part of UTF-8 become a backslash and three octal
// digits, as `ls -b` shows them, so that what the user typed or a file is
// named cannot drive the terminal. Anything else stays as it is.
std::string shown(std::string_view text);

// `text` as shown, in double quotes.
inline std::string in_quotes(std::string_view text) { return "\"" + shown(text) + "\""; }

// The end of most console messages: a file name in double quotes, then the
// line feed.
inline std::string quoted(std::string_view name) { return in_quotes(name) + "\n"; }

// Where the user reads progress and messages. On a terminal messages and
// dots are shown as soon as they are printed; into a file or a pipe the
// output is buffered.
class Console {
 public:
  Console(std::ostream& out, bool interactive) : out_(out), interactive_(interactive) {}

  void print(std::string_view text) {
    out_ << text;
    if (interactive_) out_.flush();
  }
  // `count` dots at once, shown together on a terminal.
  void dots(std::size_t count) {
    static constexpr char kDots[] = "................................................................";
    for (std::size_t n; count > 0; count -= n) {
      n = std::min(count, sizeof kDots - 1);
      out_.rdbuf()->sputn(kDots, static_cast<std::streamsize>(n));
    }
    if (interactive_) out_.flush();
  }
  void flush() { out_.flush(); }

 private:
  std::ostream& out_;
  bool interactive_;
};

// The stores' progress dots, printed on the console as they fall due.
class ConsoleDots final : public ProgressSink {
 public:
  explicit ConsoleDots(Console& console) : console_(console) {}
  void dots_due(std::uint64_t count) override { console_.dots(count); }

 private:
  Console& console_;
};

}  // namespace vardek

#endif  // VARDEK_APP_CONSOLE_H_
