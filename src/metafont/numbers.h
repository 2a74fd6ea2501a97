// The numbers of a METAFONT file: millimetres with three decimals, and the
// scale that makes a drawing in whole plotter units as high as asked, with
// the classic output's single-precision arithmetic.

#ifndef VARDEK_METAFONT_NUMBERS_H_
#define VARDEK_METAFONT_NUMBERS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/plot_types.h"

namespace vardek {

// The most characters format_millimetres, format_precise_millimetres and
// format_thousandths write for one number: the room a caller keeps.
inline constexpr std::size_t kMaxMillimetresChars = 64;

// Writes `thousandths` as "[-]units.ddd", the '-' when `negative`. Returns
// the end.
char* format_thousandths(char* out, bool negative, std::uint64_t thousandths);

// Writes a signed number of thousandths as format_thousandths does.
// Returns the end.
inline char* format_signed_thousandths(char* out, std::int64_t thousandths) {
  const std::uint64_t magnitude =
      thousandths < 0 ? 0 - static_cast<std::uint64_t>(thousandths) : static_cast<std::uint64_t>(thousandths);
  return format_thousandths(out, thousandths < 0, magnitude);
}

// Writes `value` widened to double as "%4.3f" prints it: the exact value of
// the float rounded to three decimals, halfway cases to even, '-' for any
// negative sign (so -0.000 appears). Returns the end.
char* format_millimetres(char* out, float value);

// Writes `value` with three decimals, rounded to the nearest thousandth;
// for numbers that are not floats' (the standard reading's). Returns the
// end.
char* format_precise_millimetres(char* out, double value);

// `value` as format_millimetres or format_precise_millimetres writes it.
std::string millimetres_text(float value);
std::string precise_millimetres_text(double value);
// `thousandths` as format_signed_thousandths writes it.
std::string thousandths_text(std::int64_t thousandths);

// Copies `text` to `out`; returns the end.
inline char* append_text(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The single-precision values the classic numbers come from: width =
// span_x * height / span_y and scale = height / span_y, formed in double
// precision and rounded to single precision.
struct CharacterScale {
  float width_mm;
  float scale;  // millimetres per plotter unit
};
CharacterScale compute_scale(const DrawingExtent& extent, float height_mm);
// A coordinate offset from the drawing's minimum, scaled and rounded to
// single precision.
float scale_coordinate(std::int32_t offset, float scale);

// A scaled coordinate moved down by `shift_mm` (a character's depth),
// formed in double precision and rounded to single precision: with no
// shift, scale_coordinate's value itself.
inline float shifted_coordinate(std::int32_t offset, float scale, double shift_mm) {
  return static_cast<float>(static_cast<double>(scale_coordinate(offset, scale)) - shift_mm);
}

// Offsets from the drawing's minimum lie in 0..65535 and x and y share one
// scale, so each offset is formatted once and its text reused: big drawings
// repeat the same offsets millions of times. (A character with a depth has
// a second one for y, its numbers shifted down.)
class CoordinateText {
 public:
  // Offsets from 0 to `max_offset` are formatted here, at most 65536 of
  // them, each shifted down by `shift_mm`.
  CoordinateText(float scale, std::int32_t max_offset, double shift_mm = 0);

  // Writes the millimetres of `offset` as format_millimetres does.
  char* append(char* out, std::int32_t offset) const {
    if (static_cast<std::uint32_t>(offset) >= slots_.size()) {
      return format_millimetres(out, shifted_coordinate(offset, scale_, shift_mm_));
    }
    const Slot& slot = slots_[static_cast<std::size_t>(offset)];
    std::memcpy(out, slot.text, sizeof slot.text);  // fixed size: one move
    return out + slot.size;
  }

 private:
  static constexpr std::int32_t kOffsets = 65536;
  struct Slot {
    char text[15];
    unsigned char size;
  };
  float scale_;
  double shift_mm_;
  std::vector<Slot> slots_;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_NUMBERS_H_
