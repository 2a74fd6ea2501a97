// Decimal integers as the classic reading and the command line take them:
// digits read eight bytes at a time, and a 16-bit integer read as "%d"
// reads it.

#ifndef VARDEK_PLATFORM_DIGITS_H_
#define VARDEK_PLATFORM_DIGITS_H_

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vardek {

// The number of ASCII digits at the start of the eight bytes of `word`
// (first byte lowest), 8 when all are digits.
inline int leading_digits(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t t = word - kOnes * '0';
  // A lane is not a digit when it borrowed (top bit of t) or is 10 or more
  // (t + 0x76 reaches the top bit). Borrows only spoil lanes above the first
  // non-digit, which are not counted.
  const std::uint64_t not_digit = (t | (t + kOnes * 0x76)) & (kOnes * 0x80);
  return not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
}

// The value of the first `count` (1 to 7) digits of `word`.
inline std::uint32_t digits_value(std::uint64_t word, int count) {
  std::uint64_t t = (word - 0x3030303030303030ull) << (8 * (8 - count));
  t = (t * 10 + (t >> 8)) & 0x00FF00FF00FF00FFull;
  t = (t * 100 + (t >> 16)) & 0x0000FFFF0000FFFFull;
  t = (t * 10000 + (t >> 32)) & 0xFFFFFFFFull;
  return static_cast<std::uint32_t>(t);
}

// The integer of a sign and the magnitude of its digits (a magnitude
// that stopped growing past 32768 stays out of range): true, with the
// value, when it lies in -32768..32767.
inline bool signed_int16(bool negative, std::uint32_t magnitude, std::int32_t& value) {
  const std::int32_t v = negative ? -static_cast<std::int32_t>(std::min<std::uint32_t>(magnitude, 32769))
                                  : static_cast<std::int32_t>(std::min<std::uint32_t>(magnitude, 32768));
  if (v < INT16_MIN || v > INT16_MAX) return false;
  value = v;
  return true;
}

// Reads an integer as "%d" does after white space: an optional sign ('+'
// only when `allow_plus`), then decimal digits, as many as there are.
// Advances `p` behind the digits and returns true when the integer lies in
// -32768..32767; returns false when there is no digit after the sign or the
// value lies outside that range.
inline bool scan_int16(const char*& p, const char* end, bool allow_plus, std::int32_t& value) {
  const char* q = p;
  bool negative = false;
  if (q != end && (*q == '-' || (allow_plus && *q == '+'))) {
    negative = *q == '-';
    ++q;
  }
  auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; };
  if (q == end || digit(*q) > 9) return false;
  std::uint32_t magnitude;
  std::uint64_t word;
  int count;
  if (std::endian::native == std::endian::little && end - q >= 8 &&
      (std::memcpy(&word, q, 8), count = leading_digits(word)) < 8) {
    // Fast path: all the digits lie in the next eight bytes.
    magnitude = digits_value(word, count);
    q += count;
  } else {
    // Leading zeros and any number of digits are fine; past 32768 the value
    // is out of range whatever follows, so it stops growing there.
    magnitude = 0;
    for (unsigned d; q != end && (d = digit(*q)) <= 9; ++q) {
      if (magnitude <= 32768) magnitude = magnitude * 10 + d;
    }
  }
  p = q;
  return signed_int16(negative, magnitude, value);
}

}  // namespace vardek

#endif  // VARDEK_PLATFORM_DIGITS_H_
