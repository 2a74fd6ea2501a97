// A Hershey stroke font in the .jhf format of Debian's hershey-fonts-data
// (/usr/share/hershey-fonts/NAME.jhf), read by a reader of our own.
//
// A .jhf file holds one record per glyph, the glyph for ASCII 32 + k in
// record k: a 5-character glyph number, a 3-character count of coordinate
// pairs, then the pairs, two characters each, a record running on over
// line breaks until its pairs are complete. Each value is its byte minus
// 'R'; the first pair holds the left and right margins, and the pair " R"
// lifts the pen. Hershey units: y grows downward, the capitals stand from
// y = -12 to the baseline at y = 9, x = 0 is the glyph's centre.

#ifndef VARDEK_GEOMETRY_HERSHEY_FONT_H_
#define VARDEK_GEOMETRY_HERSHEY_FONT_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vardek {

// A glyph: its strokes, each a polyline of (x, y) in Hershey units, and
// its margins: the glyph takes the room from x = left to x = right.
struct HersheyGlyph {
  struct Vertex {
    std::int8_t x;
    std::int8_t y;
  };
  std::vector<std::vector<Vertex>> strokes;
  std::int8_t left = 0, right = 0;
};

// Reads the pairs of one record (after its glyph number and count): the
// margins, then the strokes. False when a pair is incomplete.
bool parse_hershey_pairs(std::string_view pairs, HersheyGlyph& glyph);

// Where Debian's hershey-fonts-data puts its fonts.
inline constexpr char kHersheyFontDirectory[] = "/usr/share/hershey-fonts";

class HersheyFont {
 public:
  // Where a font named on the command line is found: a name with a '/' or
  // ending in ".jhf" is a path, any other NAME is NAME.jhf in `directory`.
  static std::string path_of(const std::string& name, const std::string& directory = kHersheyFontDirectory);

  // Reads a font file; false when it cannot be read, holds no glyph or is
  // not a regular file (a FIFO, a device or a directory is refused at once,
  // without waiting for a writer or reading on).
  bool load(const std::string& path);
  // Reads the text of a .jhf file; false when it holds no glyph.
  bool parse(std::string_view text);

  // The glyph of a printable ASCII character (33 to 126), or nullptr when
  // the font has none.
  const HersheyGlyph* glyph(unsigned char c) const;
  // The record of the space (its margins alone), or nullptr when the font
  // has none.
  const HersheyGlyph* space() const { return present_[0] ? &glyphs_[0] : nullptr; }

 private:
  std::array<HersheyGlyph, 95> glyphs_;  // ASCII 32 to 126
  std::array<bool, 95> present_{};
};

}  // namespace vardek

#endif  // VARDEK_GEOMETRY_HERSHEY_FONT_H_
