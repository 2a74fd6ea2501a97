// Tests of the decimal integers of platform/digits.h.

#include "platform/digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vardek {
namespace {

// Each case: the text, whether a leading '+' is accepted, whether the scan succeeds, and on
// success the value and how many bytes it used.
TEST(ScanInt16, ReadsTheIntegerAtTheStartWithinSixteenBits) {
  const struct {
    std::string text;
    bool allow_plus;
    bool ok;
    std::int32_t value;
    std::size_t used;
  } cases[] = {
      {"12-3", false, true, 12, 2},
      {"007", false, true, 7, 3},
      {"-0", false, true, 0, 2},
      {"-32768", false, true, -32768, 6},
      {"32767,", false, true, 32767, 5},
      {std::string(200, '0').append("7"), false, true, 7, 201},
      {"32768", false, false, 0, 0},
      {"-32769", false, false, 0, 0},
      {"99999999999999999999999", false, false, 0, 0},
      {"-", false, false, 0, 0},
      {"--5", false, false, 0, 0},
      {"+5", false, false, 0, 0},
      {"+5", true, true, 5, 2},
      {"+-5", true, false, 0, 0},
      {"x", true, false, 0, 0},
  };
  // For "12-3" the scan stops at '-', giving 12 after 2 bytes; 200 zeros then '7' give 7 after 201
  // bytes, since leading zeros never push the value out of range. "32768" is one past the 16-bit
  // top and fails.
  for (const auto& c : cases) {
    const char* p = c.text.data();
    // A value the scan never stored would show as -12345. Only successful cases are checked for
    // value and bytes used.
    std::int32_t v = -12345;
    EXPECT_EQ(scan_int16(p, c.text.data() + c.text.size(), c.allow_plus, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(static_cast<std::size_t>(p - c.text.data()), c.used) << c.text;
    }
  }
}

TEST(ScanInt16, EightBytesAtATimeAgreesWithByteByByte) {
  // With eight bytes or more behind the number the fast path runs; the same
  // text cut right behind the number goes byte by byte.
  auto scan = [](const std::string& text, std::size_t limit, std::int32_t& v, std::size_t& used) {
    // The scan may look no further than `limit` bytes into `text`; `used` is how far it moved the
    // pointer.
    const char* p = text.data();
    bool ok = scan_int16(p, text.data() + limit, true, v);
    used = static_cast<std::size_t>(p - text.data());
    return ok;
  };
  std::vector<std::string> numbers;
  // Every number from 0 to 40000, then every seventh one up to 100000, passes both ends of the
  // 16-bit range. The extras add leading zeros, seven-, eight- and nine-digit runs and "032767".
  for (int n = 0; n <= 100000; n += (n < 40000 ? 1 : 7)) numbers.push_back(std::to_string(n));
  for (const char* extra : {"0", "00", "0000007", "1234567", "9999999", "32768", "032767", "00000000",
                            "12345678", "123456789"}) {
    numbers.push_back(extra);
  }
  for (const std::string& digits : numbers) {
    for (const char* sign : {"", "-", "+"}) {
      // '/' and ':' sit just below and just above '0'..'9' in ASCII, and 0x80 has its high bit
      // set. A digit test that is off by one or reads the byte as signed would take them for
      // digits.
      for (const char* tail : {",", "-", ";", "PD", "\x80", "/", ":"}) {
        std::string number = sign + digits;
        // The eight 'x' bytes behind the tail give the fast path the room it needs.
        std::string text = number + tail + "xxxxxxxx";
        std::int32_t fast = -1, slow = -1;
        std::size_t fast_used = 0, slow_used = 0;
        bool fast_ok = scan(text, text.size(), fast, fast_used);
        bool slow_ok = scan(text, number.size(), slow, slow_used);
        ASSERT_EQ(fast_ok, slow_ok) << text;
        if (fast_ok) {
          ASSERT_EQ(fast, slow) << text;
          ASSERT_EQ(fast_used, slow_used) << text;
          // Where the scan succeeds, the value must also match std::stoi, which accepts the same
          // leading sign.
          ASSERT_EQ(fast, std::stoi(number)) << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vardek
