// What the scanner of HP-GL/2 hands on: statements with their parameters,
// label text, and the decoded steps of encoded polylines. It is an
// interface because several receivers take the same stream: the plotter,
// a recording that a helper thread fills and the calling thread replays
// (recording.h), and the checks of tests and fuzz targets.

#ifndef VARDEK_STANDARD_HANDLER_H_
#define VARDEK_STANDARD_HANDLER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vardek {

// A mnemonic as a number: the two upper-case letters, first in the high
// byte.
using Mnemonic = std::uint16_t;
constexpr Mnemonic mnemonic(const char (&name)[3]) {
  return static_cast<Mnemonic>((static_cast<unsigned char>(name[0]) << 8) | static_cast<unsigned char>(name[1]));
}

// Parameters of one statement (or one part of a long coordinate list).
inline constexpr std::size_t kMaxParameters = 4096;

// A real parameter as a plotter takes it where it must be an integer's
// size: clamped to -32768..32767.
inline double clamped_parameter(double v) { return std::clamp(v, -32768.0, 32767.0); }

// One step of an encoded polyline (PE).
struct EncodedStep {
  enum class Kind : std::uint8_t {
    kMove,       // to (x, y): absolute or relative, pen up or down
    kSelectPen,  // pen number `pen`
  } kind;
  double x = 0;
  double y = 0;
  bool absolute = false;
  bool pen_up = false;
  int pen = 0;
};

// Receives what the scanner reads.
class Hpgl2Handler {
 public:
  virtual ~Hpgl2Handler() = default;
  // A statement and its numeric parameters. A long coordinate list comes in
  // parts of an even number of parameters: `first` on the first part,
  // `more` on every part but the last.
  virtual void statement(Mnemonic m, const double* parameters, std::size_t count, bool first, bool more) = 0;
  // LB: a label begins, then its text in pieces as it arrives; `ends` with
  // the last piece (a printing terminator is part of the text). A label cut
  // short by an escape or the end of the input ends there.
  virtual void label_begin() = 0;
  virtual void label(std::string_view text, bool ends) = 0;
  // DT: the label terminator and whether it is printed (mode 0). The
  // scanner keeps the terminator itself; this is for the record.
  virtual void terminator(char terminator, bool printed) = 0;
  // SM: the symbol character, or 0 for symbol mode off.
  virtual void symbol_mode(char symbol) = 0;
  // PE: begins (with its parameters still to come), one step, ends. A PE
  // without data is begin and end alone.
  virtual void encoded_begin() = 0;
  virtual void encoded_step(const EncodedStep& step) = 0;
  virtual void encoded_end() = 0;
  // ESC E: the printer resets, and HP-GL/2 with it (as IN).
  virtual void reset() = 0;
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_HANDLER_H_
