// The numbers of a METAFONT file: millimetres as "%4.3f" prints a float,
// precise millimetres, thousandths, and the classic scale.

#include "metafont/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vardek {
namespace {

std::string fmt(float v) {
  char buffer[kMaxMillimetresChars];
  return std::string(buffer, format_millimetres(buffer, v));
}

// Each case shows a rounding rule: -0.0 and -0.0004 keep their minus sign; 0.0625 and 0.1875 lie
// exactly on a half thousandth and go to the even digit (0.062, 0.188); 1.9875f is stored just
// below the half, so it prints 1.987 rather than the even 1.988.
TEST(FormatMillimetres, PrintsThreeDecimalsOfTheExactValueTiesToEven) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.000"},         {-0.0f, "-0.000"},      {-0.0004f, "-0.000"},
      {0.0625f, "0.062"},      {0.1875f, "0.188"},     {10.0f, "10.000"},
      {1.9875f, "1.987"},      {-25.0f, "-25.000"},    {0.0005f, "0.001"},
      {33333.332f, "33333.332"}, {2147450880.0f, "2147450880.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt(c.value), c.text) << c.value;
}

TEST(FormatMillimetres, AgreesWithTheLibraryOnMillionsOfValues) {
  // The reference: std::to_chars in fixed notation with three decimals, applied to the float
  // widened to double, so it rounds the float's exact value.
  auto library = [](float v) {
    char buffer[kMaxMillimetresChars];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v),
                                             std::chars_format::fixed, 3)
                                   .ptr);
  };
  auto check = [&](float v) {
    // Each value is formatted twice on a mismatch, but only for the failure message.
    if (fmt(v) != library(v)) {
      ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(v) << ": " << fmt(v)
                    << " != " << library(v);
      return false;
    }
    return true;
  };
  // Every exponent and sign, the mantissa in steps (the whole finite range,
  // the library path above 2^40 included) ...
  for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 331) {
    // Each bit pattern is checked with both signs, and the loop stops at the first mismatch, so
    // one bad value reports one failure rather than thousands.
    if (!check(std::bit_cast<float>(static_cast<std::uint32_t>(bits))) ||
        !check(-std::bit_cast<float>(static_cast<std::uint32_t>(bits))))
      return;
  }
  // ... every float near the halfway points of the thousandths that this
  // program prints most ...
  for (std::uint32_t k = 0; k < 40000; ++k) {
    // The halfway point k + 0.5 thousandths is computed in double and rounded to the nearest
    // float, which may sit on either side of the true half.
    float tie = static_cast<float>((k + 0.5) / 1000.0);
    std::uint32_t b = std::bit_cast<std::uint32_t>(tie);
    // Stepping the bit pattern from b - 2 to b + 2 covers the two floats on each side of the
    // rounded tie, plus the tie itself.
    for (std::uint32_t d = b - 2; d <= b + 2; ++d) {
      if (!check(std::bit_cast<float>(d))) return;
    }
  }
  // ... and the exact halves, which round to even.
  for (std::uint32_t k = 0; k < 4096; ++k) {
    // k / 2048 is an exact float, and the odd multiples of 1/16 among these values (0.0625,
    // 0.1875, ...) fall exactly on a half thousandth.
    if (!check(static_cast<float>(k) / 2048.0f)) return;
  }
}

TEST(ComputeScale, RoundsWidthScaleAndCoordinatesToSinglePrecision) {
  const struct {
    std::int16_t span_x, span_y;
    float height;
    const char* width;
    const char* rightmost;
  } cases[] = {
      {100, 100, 10, "10.000", "10.000"},
      {400, 300, 25, "33.333", "33.333"},
      {159, 80, 1, "1.987", "1.988"},
      {100, 3, 1000, "33333.332", "33333.336"},
      {100, 100, 0, "0.000", "0.000"},
      {100, 50, -10, "-20.000", "-20.000"},
  };
  // The width and the rightmost coordinate are rounded separately, so they can differ: with a span
  // of 159 by 80 at height 1, the width prints 1.987 but x = 159 prints 1.988.
  for (const auto& c : cases) {
    DrawingExtent e;
    e.include(0, 0);
    e.include(c.span_x, c.span_y);
    CharacterScale cs = compute_scale(e, c.height);
    EXPECT_EQ(fmt(cs.width_mm), c.width);
    EXPECT_EQ(fmt(scale_coordinate(c.span_x, cs.scale)), c.rightmost);
  }
  // An empty drawing keeps a square box.
  EXPECT_EQ(fmt(compute_scale(DrawingExtent{}, 25).width_mm), "25.000");
}

TEST(FormatPreciseMillimetres, RoundsToTheNearestThousandthTiesToEven) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.000"},           {-0.0, "0.000"},          {-0.0004, "0.000"},
      {-0.0006, "-0.001"},      {0.0625, "0.062"},        {0.1875, "0.188"},
      {-12.3456, "-12.346"},    {1e8 + 0.25, "100000000.250"},
      {9007199254740.991, "9007199254740.990"},  // (the double is ...740.99023)
      {1e20, "100000000000000000000.000"},
      {-1e20, "-100000000000000000000.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(precise_millimetres_text(c.value), c.text) << c.value;
  // Beyond the exact range and for what is not a number, the library's text.
  EXPECT_EQ(precise_millimetres_text(std::numeric_limits<double>::infinity()), "inf");
  // Infinity and NaN are not rounded but passed to the library's text.
  EXPECT_EQ(precise_millimetres_text(std::nan("")), "nan");
}

TEST(FormatThousandths, WritesUnitsAPointAndThreeDecimals) {
  const struct {
    bool negative;
    std::uint64_t thousandths;
    const char* text;
  } cases[] = {
      {false, 0, "0.000"},
      {true, 0, "-0.000"},
      {false, 5, "0.005"},
      {true, 42, "-0.042"},
      {false, 12345, "12.345"},
      {false, 1000, "1.000"},
      {false, UINT64_MAX, "18446744073709551.615"},
  };
  for (const auto& c : cases) {
    char text[kMaxMillimetresChars];
    // The units are thousandths / 1000 and the three decimals are the remainder; UINT64_MAX shows
    // that the buffer holds the full range.
    EXPECT_EQ(std::string(text, format_thousandths(text, c.negative, c.thousandths)), c.text) << c.thousandths;
  }
}

TEST(FormatThousandths, SignedNumbersTakeTheirSignFromTheValue) {
  const struct {
    std::int64_t thousandths;
    const char* text;
  } cases[] = {
      {0, "0.000"},
      {-42, "-0.042"},
      {12345, "12.345"},
      {INT64_MAX, "9223372036854775.807"},
      {INT64_MIN, "-9223372036854775.808"},
  };
  for (const auto& c : cases) {
    char text[kMaxMillimetresChars];
    EXPECT_EQ(std::string(text, format_signed_thousandths(text, c.thousandths)), c.text) << c.thousandths;
    // INT64_MIN must print its full magnitude, ending in 808, and thousandths_text must give the
    // same text as format_signed_thousandths.
    EXPECT_EQ(thousandths_text(c.thousandths), c.text) << c.thousandths;
  }
}

TEST(CoordinateText, WritesEveryOffsetAsFormatMillimetresDoes) {
  const float scale = compute_scale([] {
    DrawingExtent e;
    e.include(-300, 0);
    e.include(11000, 7919);
    return e;
  }(), 25).scale;
  // Offsets beyond the table, and negative ones, are formatted directly.
  const CoordinateText text(scale, 11300);
  // 11301, 65535 and -1 fall outside the table built for offsets up to 11300, so they must match
  // the directly formatted result.
  for (std::int32_t offset : {0, 1, 2, 777, 7919, 11300, 11301, 65535, -1}) {
    char written[kMaxMillimetresChars];
    EXPECT_EQ(std::string(written, text.append(written, offset)), millimetres_text(scale_coordinate(offset, scale)))
        << offset;
  }
  // The largest texts of all still fit the table.
  const CoordinateText widest(-32768, 65535);
  char written[kMaxMillimetresChars];
  // A scale of -32768 times the offset 65535 gives exactly -2147450880, the longest text this test
  // expects.
  EXPECT_EQ(std::string(written, widest.append(written, 65535)), "-2147450880.000");
}

}  // namespace
}  // namespace vardek
