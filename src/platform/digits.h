// Decimal digits read eight bytes at a time, for the readers' numbers.

#ifndef VARDEK_PLATFORM_DIGITS_H_
#define VARDEK_PLATFORM_DIGITS_H_

#include <bit>
#include <cstdint>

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

}  // namespace vardek

#endif  // VARDEK_PLATFORM_DIGITS_H_
