// METAFONT's numbers: scaled integers, multiples of 2^-16, and the
// arithmetic that rounds them as METAFONT does (its routines
// round_decimals, take_scaled and make_scaled), so that the metrics vardek
// works out from a font's text are the very numbers METAFONT writes into
// its TFM file for that text. Where METAFONT would stop at an error
// ("Number is too large", "Arithmetic overflow") these say so, so that a
// reader can refuse the text instead of guessing what METAFONT made of it.

#ifndef VARDEK_METAFONT_SCALED_H_
#define VARDEK_METAFONT_SCALED_H_

#include <cstdint>
#include <string_view>

namespace vardek {

using Scaled = std::int32_t;
inline constexpr Scaled kUnity = 1 << 16;
// The largest value METAFONT likes, 2^31 - 1.
inline constexpr Scaled kElGordo = 0x7FFFFFFF;
// 2^28, 4096.0: numeric tokens stay below it, and METAFONT's metrics
// below half of it (2048 pt).
inline constexpr Scaled kFractionOne = 1 << 28;
inline constexpr Scaled kFractionHalf = 1 << 27;

// A numeric token as METAFONT scans it: the digits before its point and
// those after it (strings of '0'-'9' only, either may be empty, only the
// first 17 after the point count), the fraction rounded by round_decimals.
// False when METAFONT would complain of the token (4096 or more), with
// `value` what it keeps then (el gordo from 32768 up).
bool numeric_token(std::string_view whole, std::string_view fraction, Scaled& value);

// q times f over 2^16, rounded to the nearest (a half away from zero), as
// METAFONT multiplies a number by a scaled one. `overflow`, when given, is
// set when METAFONT would report an arithmetic overflow; the value is then
// el gordo with the sign, as METAFONT's.
Scaled take_scaled(Scaled q, Scaled f, bool* overflow = nullptr);

// p over q times 2^16, rounded to the nearest (a half away from zero), as
// METAFONT divides; q is not 0. On overflow (a quotient of 32768 or more)
// el gordo with the sign, and `overflow` set when given.
Scaled make_scaled(std::int64_t p, std::int64_t q, bool* overflow = nullptr);

}  // namespace vardek

#endif  // VARDEK_METAFONT_SCALED_H_
