// Reading a Type 1 font back, as the type1 tests check it: the PFB
// segments, the eexec and charstring ciphers undone (written here again,
// apart from the program's own), the Subrs and CharStrings taken out of
// the private part, and a charstring run into the contours it draws.

#ifndef VARDEK_TESTS_TYPE1_FONT_READING_H_
#define VARDEK_TESTS_TYPE1_FONT_READING_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "outline/outline.h"

namespace vardek::test {

// `cipher` decrypted with `key`, its first `skip` bytes dropped.
std::string decrypt(std::string_view cipher, std::uint16_t key, std::size_t skip);

struct ReadFont {
  bool ok = false;  // the segments and the private part were read whole
  std::string why;  // what was wrong, when not ok
  std::string clear;
  std::string binary;  // the eexec segment, still encrypted
  std::string trailer;
  std::string private_text;                        // decrypted, its four first bytes dropped
  std::vector<std::string> subrs;                  // decrypted, without lenIV bytes
  std::map<std::string, std::string> charstrings;  // the same, by glyph name
  std::vector<std::size_t> encrypted_lengths;      // of every Subr and charstring
};
ReadFont read_font(const std::string& pfb);

// What a charstring draws.
struct Drawn {
  bool ok = false;
  std::string why;
  std::int32_t side_bearing = 0;
  std::int32_t width = 0;
  std::vector<Contour> contours;
  std::int64_t largest_operand = 0;     // in absolute value
  std::int64_t largest_coordinate = 0;  // likewise
  std::size_t calls = 0;                // callsubr commands run
};
Drawn run_charstring(const std::string& charstring, const std::vector<std::string>& subrs);

}  // namespace vardek::test

#endif  // VARDEK_TESTS_TYPE1_FONT_READING_H_
