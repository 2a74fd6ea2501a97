// The HPGL interpreter: splits a drawing into statements at ';', cleans each
// one, and carries out the pen motion statements PA, PR, PD and PU. Every
// other statement is read and ignored. Each line drawn with the pen down
// goes to a SegmentSink.
//
// Problems inside the drawing are never reported: a statement that cannot
// be used is ignored, or abandoned where it stops making sense, with the
// pairs completed before that point kept.

#ifndef VARDEK_HPGL_H_
#define VARDEK_HPGL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"
#include "plot_types.h"

namespace vardek {

// The text of the statement being handled. It grows to the longest
// statement of the drawing and is reused for every statement.
using StatementBuffer = std::string;

// The plotter pen: it starts down at (0, 0).
struct PenState {
  bool down = true;
  PlotPoint position;
};

// True for '-' and the digits '0' to '9', the bytes of a number token.
inline bool is_number_char(char c) { return c == '-' || (c >= '0' && c <= '9'); }

// Cuts the statement at its first NUL byte, then removes every byte whose
// value as a signed 8-bit number is at most 32: control characters, the
// space, and every byte from 0x80 up. Returns the length left.
std::size_t clean_statement(StatementBuffer& statement);
// The same over `size` bytes at `text`, in place; returns the cleaned text,
// which starts behind any bytes removed from the front.
std::string_view clean_statement(char* text, std::size_t size);

// Reads an integer as "%d" does after white space: an optional sign ('+'
// only when `allow_plus`), then decimal digits, as many as there are.
// Advances `p` behind the digits and returns true when the integer lies in
// -32768..32767; returns false when there is no digit after the sign or the
// value lies outside that range.
inline bool scan_coord(const char*& p, const char* end, bool allow_plus, std::int32_t& value) {
  const char* q = p;
  bool negative = false;
  if (q != end && (*q == '-' || (allow_plus && *q == '+'))) {
    negative = *q == '-';
    ++q;
  }
  if (q == end || *q < '0' || *q > '9') return false;
  // Leading zeros and any number of digits are fine; past 32768 the value
  // is out of range whatever follows, so it stops growing there.
  std::int32_t magnitude = 0;
  for (; q != end && *q >= '0' && *q <= '9'; ++q) {
    if (magnitude <= 32768) magnitude = magnitude * 10 + (*q - '0');
  }
  p = q;
  std::int32_t v = negative ? -magnitude : magnitude;
  if (v < kMinCoord || v > kMaxCoord) return false;
  value = v;
  return true;
}


class HpglInterpreter {
 public:
  explicit HpglInterpreter(SegmentSink& sink) : sink_(sink) {}

  // Reads statements from `input` until it ends, cleaning and dispatching
  // each one: the text before every ';', and the text after the last ';'
  // if there is any. Returns false when the input reported a read error.
  bool read_statements(ByteSource& input);

  // Hands a cleaned statement to the handler its first two bytes name:
  // PA, PR, PD or PU. Anything else is ignored.
  void dispatch_statement(std::string_view statement);

  // PA (absolute) or PR (relative): a list of x,y pairs, from the third
  // byte on, with PD and PU allowed between the numbers. Returns 1 at the
  // end of the statement, 0 when it stops at a byte or token it cannot use.
  int plot_coordinate_list(std::string_view statement, bool absolute);

  // PD (down) or PU (up): sets the pen, then moves it to the statement's
  // first x,y pair if it has one. Returns 1 when done, 0 when the pair
  // cannot be read (the pen is set all the same).
  int pen_statement(std::string_view statement, bool down);

  const PenState& pen() const { return pen_; }

 private:
  void handle_statement(StatementBuffer& statement) {
    clean_statement(statement);
    dispatch_statement(statement);
  }
  void move_to(std::int32_t x, std::int32_t y);

  SegmentSink& sink_;
  PenState pen_;
  StatementBuffer statement_;
  IoBuffer block_{256 * 1024};
};

}  // namespace vardek

#endif  // VARDEK_HPGL_H_
