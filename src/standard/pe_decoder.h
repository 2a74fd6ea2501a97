// The data of an encoded polyline (PE) decoded into steps, a byte at a
// time as the scanner reads it (scanner.cc).
//
// - Values are base 64 (digits 63..126, the last of a value 191..254) or,
//   after the flag '7', base 32 (63..94, the last 95..126, the eighth bit
//   of every byte ignored), least significant digit first; the lowest bit
//   of a value is its sign.
// - Flags before a value say what it is: ':' a pen number, '>' the number
//   of fractional bits of the coordinates after it (clamped to -26..26),
//   '<' the next pair is a pen-up move, '=' the next pair is absolute.
//   Other bytes (blanks, control bytes) are passed over.
// - Coordinates come in pairs; a pair with a value beyond 2^54 or not
//   finite is dropped, as a plotter drops a move it cannot make. A pen
//   number is clamped to a 16-bit integer.

#ifndef VARDEK_STANDARD_PE_DECODER_H_
#define VARDEK_STANDARD_PE_DECODER_H_

#include <cstdint>

#include "standard/handler.h"

namespace vardek {

class EncodedDecoder {
 public:
  // PE begins: base 64, no fractional bits, nothing pending.
  void begin() { *this = EncodedDecoder(); }
  // One byte of the data (not its ';'): true when it completes a step,
  // which is then in `step`.
  bool take(unsigned char c, EncodedStep& step);

 private:
  bool base32_ = false;
  int fraction_bits_ = 0;
  bool pending_pen_ = false, pending_fraction_ = false, pending_up_ = false, pending_absolute_ = false;
  bool have_x_ = false;
  double x_ = 0;
  std::uint64_t value_ = 0;  // of the value under way
  std::uint64_t scale_ = 1;  // of its next digit; 0 past 2^54
  bool overflow_ = false;
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_PE_DECODER_H_
