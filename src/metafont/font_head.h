// The head of a font vardek writes (every output but the classic call's):
// the comment line vardek knows its own fonts by, and, after mode_setup,
// the design size and the parameters TeX reads from a font.
//
// The design size is the character's whole height, so that TeX sets the
// character as high as it was asked for and "at 12pt" makes it 12 pt
// high. A font's design size must lie from 1 pt up to below 2048 pt, so it
// is the height's absolute value in whole millimetres, at least 1 and at
// most 719 (2045.7 pt); the character keeps its own height either way.
// The parameters are those of a font of symbols set in text: no slant, a
// quad of the design size, word space, stretch, shrink and extra space in
// Computer Modern's shares of its quad (1/3, 1/6, 1/9, 1/9), and an
// x-height of the part of the character above the baseline, so that "1ex"
// is the height of the symbol as it stands on the line.

#ifndef VARDEK_METAFONT_FONT_HEAD_H_
#define VARDEK_METAFONT_FONT_HEAD_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vardek {

// The second line of every font vardek writes; a classic output has none.
inline constexpr std::string_view kFontMark = "% vardek-Zeichensatz";

// The design size in whole millimetres for a character `height_mm` high.
std::int32_t design_size_mm(float height_mm);

// The lines after mode_setup: font_size, the parameters, the coding scheme
// and the identifier, for a character `height_mm` high of which
// `depth_thousandths` of a millimetre lie below the baseline.
std::string font_parameters(float height_mm, std::int32_t depth_thousandths);

}  // namespace vardek

#endif  // VARDEK_METAFONT_FONT_HEAD_H_
