// METAFONT's scaled numbers and their rounding; tested in
// tests/metafont/scaled_test.cc.

#include "metafont/scaled.h"

#include <cstdlib>

namespace vardek {

bool numeric_token(std::string_view whole, std::string_view fraction, Scaled& value) {
  // The integer part, as METAFONT accumulates it: digits stop counting
  // once it reaches 32768.
  std::int64_t n = 0;
  for (char c : whole) {
    if (n < 32768) n = n * 10 + (c - '0');
  }
  // round_decimals: the digits from the last, each step rounded down,
  // then halved with a half added.
  if (fraction.size() > 17) fraction = fraction.substr(0, 17);
  std::int64_t a = 0;
  for (std::size_t k = fraction.size(); k-- > 0;) a = (a + (fraction[k] - '0') * 2 * std::int64_t{kUnity}) / 10;
  std::int64_t f = (a + 1) / 2;
  if (f == kUnity) {
    ++n;
    f = 0;
  }
  if (n >= 32768) {
    value = kElGordo;  // "Enormous number has been reduced"
    return false;
  }
  value = static_cast<Scaled>(n * kUnity + f);
  return value < kFractionOne;  // "Number is too large"
}

Scaled take_scaled(Scaled q, Scaled f, bool* overflow) {
  const bool negative = (q < 0) != (f < 0);
  const std::int64_t product = std::llabs(std::int64_t{q}) * std::llabs(std::int64_t{f});
  std::int64_t p = (product + kUnity / 2) >> 16;
  if (p > kElGordo) {
    p = kElGordo;
    if (overflow != nullptr) *overflow = true;
  }
  return static_cast<Scaled>(negative ? -p : p);
}

Scaled make_scaled(std::int64_t p, std::int64_t q, bool* overflow) {
  const bool negative = (p < 0) != (q < 0);
  const std::int64_t a = std::llabs(p), b = std::llabs(q);
  if (a / b >= (1 << 15)) {
    if (overflow != nullptr) *overflow = true;
    return negative ? -kElGordo : kElGordo;
  }
  const std::int64_t f = (a * kUnity * 2 + b) / (2 * b);
  return static_cast<Scaled>(negative ? -f : f);
}

}  // namespace vardek
