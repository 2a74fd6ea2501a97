// The charstring of one glyph of a Type 1 font: its outline as the
// commands hsbw, rmoveto, rlineto (and their horizontal and vertical
// forms), closepath and endchar, in the numbers of the charstring format,
// not yet encrypted.
//
// A contour's corners are joined by straight lines; closepath draws the
// last edge and leaves the current point where it was, so that the next
// contour's move starts from the last corner. A move or line longer than
// kMaxStep in either direction is cut into equal parts, so that no operand
// leaves the range a Type 1 interpreter's 16.16 numbers hold.
//
// pdfTeX keeps a charstring's length in 16 bits: a glyph whose charstring
// would be longer than kMaxCharstringBytes (encrypted, its lenIV bytes
// included) keeps only hsbw, a callsubr for each piece and endchar; the
// path goes into Subrs of at most kMaxCharstringBytes each, cut between
// commands, each ending in return.

#ifndef VARDEK_TYPE1_CHARSTRING_H_
#define VARDEK_TYPE1_CHARSTRING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "outline/outline.h"

namespace vardek {

inline constexpr std::size_t kMaxCharstringBytes = 60000;
inline constexpr std::int32_t kMaxStep = 32000;

// The commands, as their bytes (those of 12 x as 12 * 256 + x).
enum class Command : int {
  kVmoveto = 4,
  kRlineto = 5,
  kHlineto = 6,
  kVlineto = 7,
  kClosepath = 9,
  kCallsubr = 10,
  kReturn = 11,
  kHsbw = 13,
  kEndchar = 14,
  kRmoveto = 21,
  kHmoveto = 22,
  kPop = 12 * 256 + 17,
  kCallothersubr = 12 * 256 + 16,
  kSetcurrentpoint = 12 * 256 + 33,
};

// Charstring text: numbers (each in its shortest form) and commands.
class CharstringText {
 public:
  CharstringText& number(std::int32_t value);
  CharstringText& command(Command command);
  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

struct GlyphProgram {
  std::string charstring;          // not encrypted
  std::vector<std::string> subrs;  // not encrypted, numbered from the first_subr given on
  std::uint64_t points = 0;        // the points of the path, as an interpreter counts them
};

// The program of a glyph of `outline` and advance `width` (font units),
// its left side bearing the outline's leftmost x (0 without outline). Its
// Subrs, if any, are numbered from `first_subr` on.
GlyphProgram glyph_program(const Outline& outline, std::int32_t width, std::size_t first_subr);

// Subrs 0 to 3 as every Type 1 font has them (for flex and hint
// replacement, which these glyphs do not use).
std::vector<std::string> standard_subrs();

}  // namespace vardek

#endif  // VARDEK_TYPE1_CHARSTRING_H_
