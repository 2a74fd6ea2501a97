// Decoding encoded polylines (PE); tested in tests/standard/scanner_test.cc.

#include "standard/pe_decoder.h"

#include <cmath>

namespace vardek {

bool EncodedDecoder::take(unsigned char c, EncodedStep& step) {
  if (base32_) c &= 0x7F;
  // A digit: its value, and whether it is a value's last.
  int digit = -1;
  bool last = false;
  if (base32_) {
    if (c >= 63 && c <= 94) {
      digit = c - 63;
    } else if (c >= 95 && c <= 126) {
      digit = c - 95;
      last = true;
    }
  } else {
    if (c >= 63 && c <= 126) {
      digit = c - 63;
    } else if (c >= 191 && c <= 254) {
      digit = c - 191;
      last = true;
    }
  }
  if (digit < 0) {
    // Flags are plain ASCII; their eighth bit does not count.
    switch (c & 0x7F) {
      case ':':
        pending_pen_ = true;
        break;
      case '<':
        pending_up_ = true;
        break;
      case '>':
        pending_fraction_ = true;
        break;
      case '=':
        pending_absolute_ = true;
        break;
      case '7':
        base32_ = true;
        break;
      default:
        break;  // blanks, control bytes and the like
    }
    return false;
  }
  if (scale_ != 0) {
    value_ += static_cast<std::uint64_t>(digit) * scale_;
    // Past 2^54 a value is far beyond any coordinate: it stays wrong.
    scale_ = scale_ > (std::uint64_t{1} << 48) ? 0 : scale_ * (base32_ ? 32 : 64);
    if (scale_ == 0) overflow_ = true;
  }
  if (!last) return false;
  const std::uint64_t n = value_;
  const bool overflow = overflow_;
  value_ = 0;
  scale_ = 1;
  overflow_ = false;
  const double decoded = (n & 1) == 0 ? static_cast<double>(n / 2) : -static_cast<double>((n - 1) / 2);
  if (pending_pen_) {
    pending_pen_ = false;
    if (overflow) return false;
    step = EncodedStep{EncodedStep::Kind::kSelectPen};
    step.pen = static_cast<int>(std::fmin(std::fmax(decoded, -32768), 32767));
    return true;
  }
  if (pending_fraction_) {
    pending_fraction_ = false;
    if (!overflow) fraction_bits_ = static_cast<int>(std::fmin(std::fmax(decoded, -26), 26));
    return false;
  }
  const double v = overflow ? NAN : std::ldexp(decoded, -fraction_bits_);
  if (!have_x_) {
    x_ = v;
    have_x_ = true;
    return false;
  }
  have_x_ = false;
  step = EncodedStep{EncodedStep::Kind::kMove};
  step.x = x_;
  step.y = v;
  step.absolute = pending_absolute_;
  step.pen_up = pending_up_;
  pending_absolute_ = pending_up_ = false;
  // A value out of all range drops its pair, as a plotter drops a move it
  // cannot make.
  return std::isfinite(step.x) && std::isfinite(step.y);
}

}  // namespace vardek
