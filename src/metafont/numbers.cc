// Millimetres with three decimals and the classic scale; tested in tests/metafont/numbers_test.cc.

#include "metafont/numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

namespace vardek {

namespace {

// "000" to "999", for the three decimals.
struct ThreeDigits {
  char table[1000][3];
  constexpr ThreeDigits() : table() {
    for (int i = 0; i < 1000; ++i) {
      table[i][0] = static_cast<char>('0' + i / 100);
      table[i][1] = static_cast<char>('0' + i / 10 % 10);
      table[i][2] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr ThreeDigits kThreeDigits;

// The digits of the units of 2^64 - 1 thousandths.
constexpr std::size_t kMaxUnitDigits = 17;

// format_thousandths, inline in the two formatters of millimetres.
inline char* write_thousandths(char* out, bool negative, std::uint64_t thousandths) {
  if (negative) *out++ = '-';
  out = std::to_chars(out, out + kMaxUnitDigits, thousandths / 1000).ptr;
  *out++ = '.';
  std::memcpy(out, kThreeDigits.table[thousandths % 1000], 3);
  return out + 3;
}

}  // namespace

char* format_thousandths(char* out, bool negative, std::uint64_t thousandths) {
  return write_thousandths(out, negative, thousandths);
}

char* format_millimetres(char* out, float value) {
  // A float is m * 2^e with a 24-bit integer m, so value * 1000 is
  // m * 1000 * 2^e, and rounding it to an integer (halfway cases to even)
  // is exact integer arithmetic. That gives the digits printf would print,
  // at a fraction of the cost. Values of 2^40 and more go to the library.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint64_t mantissa = bits & 0x7FFFFF;
  int exponent;  // value = mantissa * 2^exponent
  if (biased == 0) {
    exponent = -149;  // zero and subnormals
  } else {
    mantissa |= 0x800000;
    exponent = biased - 150;
  }
  if (exponent > 16) {
    return std::to_chars(out, out + kMaxMillimetresChars, static_cast<double>(value), std::chars_format::fixed, 3)
        .ptr;
  }
  std::uint64_t thousandths;
  const std::uint64_t scaled = mantissa * 1000;  // below 2^34
  if (exponent >= 0) {
    thousandths = scaled << exponent;  // below 2^50
  } else if (exponent > -40) {
    const int shift = -exponent;
    thousandths = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (thousandths & 1) != 0)) ++thousandths;
  } else {
    thousandths = 0;  // below 2^-6 thousandths: far under one half
  }
  return write_thousandths(out, negative, thousandths);
}

char* format_precise_millimetres(char* out, double value) {
  // Up to 2^53 thousandths the rounded product is exact enough; beyond,
  // and for what is not a number, the library writes it.
  const double thousandths = std::nearbyint(std::fabs(value) * 1000.0);
  if (!(thousandths < 9007199254740992.0)) {
    return std::to_chars(out, out + kMaxMillimetresChars, value, std::chars_format::fixed, 3).ptr;
  }
  return write_thousandths(out, thousandths != 0 && value < 0, static_cast<std::uint64_t>(thousandths));
}

std::string millimetres_text(float value) {
  char number[kMaxMillimetresChars];
  return {number, format_millimetres(number, value)};
}

std::string precise_millimetres_text(double value) {
  char number[kMaxMillimetresChars];
  return {number, format_precise_millimetres(number, value)};
}

std::string thousandths_text(std::int64_t thousandths) {
  char number[kMaxMillimetresChars];
  return {number, format_signed_thousandths(number, thousandths)};
}

CharacterScale compute_scale(const DrawingExtent& extent, float height_mm) {
  // A drawing without a segment keeps a square box and draws nothing.
  if (extent.empty()) return {height_mm, 0.0f};
  double height = height_mm;
  return {static_cast<float>(extent.span_x() * height / extent.span_y()),
          static_cast<float>(height / extent.span_y())};
}

float scale_coordinate(std::int32_t offset, float scale) {
  return static_cast<float>(offset * static_cast<double>(scale));
}

CoordinateText::CoordinateText(float scale, std::int32_t max_offset, double shift_mm)
    : scale_(scale),
      shift_mm_(shift_mm),
      slots_(static_cast<std::size_t>(std::clamp(max_offset + 1, 0, kOffsets))) {
  char text[kMaxMillimetresChars];
  for (std::size_t offset = 0; offset < slots_.size(); ++offset) {
    Slot& slot = slots_[offset];
    const auto size = static_cast<std::size_t>(
        format_millimetres(text, shifted_coordinate(static_cast<std::int32_t>(offset), scale, shift_mm)) - text);
    // |offset * scale| <= 65535 * 32768, so the text fits ("-2147450880.000");
    // should it not, this offset and the ones above are formatted directly.
    if (size > sizeof slot.text) {
      slots_.resize(offset);
      break;
    }
    std::memcpy(slot.text, text, size);
    slot.size = static_cast<unsigned char>(size);
  }
}

}  // namespace vardek
