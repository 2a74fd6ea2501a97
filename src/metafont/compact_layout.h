// The text of the compact output, which METAFONT compiles fast even for
// big drawings:
//
// - A path is one statement, draw p0--p1--...--pn; with at most
//   kMaxPathPoints points (METAFONT's rounding table overflows on long
//   paths); a longer path goes on in the next statement from its last
//   point. A statement may span lines; no line is longer than
//   kMaxLineChars characters for numbers of sane size.
// - Culls come between statements as cull_policy.h says.
// - A filled area is a group
//     begingroup interim autorounding:=0; interim turningcheck:=0;
//     fill p0--p1--...--cycle; (one for each contour) endgroup;
//   with its contours made ready to print (geometry/polygon_fill.h): holes turn
//   clockwise and subtract, every pixel whose centre is inside is black.
//   An area of more than kMaxFillPoints points, or whose edges rise and
//   fall more than the cull budget in all, is cut into bands with a cull
//   between them, as long as halving helps (print_contours); no cull
//   comes between the contours of a band. A band that many edges cross
//   at some height is written left to right, its contours of level and
//   upright edges cut into pieces closed along its left side
//   (print_contours), which METAFONT sorts fast and fills with the same
//   pixels. The fill's edges count
//   towards the next cull like lines.
// - The ink of the paths (store/path_sink.h): a pen is picked up,
//     pickup pencircle scaled <width>mm;
//   before a statement drawn with a pen (a draw, an undraw, a shade) when
//   its width as printed differs from the pen in hand. Erasing ink writes
//   undraw for draw and unfill for fill, with a cull where the ink turns
//   from drawing to erasing and back (cull_policy.h). A fill in a tone
//   between 0 and 1 is shaded: a group
//     begingroup % shade
//     draw p0--p1; (one for each line, a cull between them as due) endgroup;
//   of lines at 45 degrees (shade_text.h). A fill in a pattern's tone is
//   drawn the same way, in the directions of its PCL cross-hatch pattern,
//   kPatternPens pen widths apart. Shades draw at most kMaxShadeLines
//   lines in a character (each counted as the most lines that can cross
//   its box): beyond, they are filled solid.
// - Numbers: coordinates stored in whole plotter units (the classic
//   reading's) come out exactly as in the classic output (numbers.h);
//   others are scaled in double precision and rounded to thousandths.

#ifndef VARDEK_METAFONT_COMPACT_LAYOUT_H_
#define VARDEK_METAFONT_COMPACT_LAYOUT_H_

#include <cstddef>
#include <cstdint>

namespace vardek {

inline constexpr std::size_t kMaxPathPoints = 100;
inline constexpr std::size_t kMaxFillPoints = 5000;
inline constexpr std::size_t kMaxLineChars = 100;
// The most shade lines in a character, each shade counted as the most
// lines that can cross its box: about as much text as the most ink the
// standard reading draws, and no more than 32 MB of lines on their way
// out.
inline constexpr std::uint64_t kMaxShadeLines = 1000000;
// Fill bands are not cut lower than this (thousandths of a millimetre):
// about a pixel at 600 dpi, below which METAFONT's memory gains nothing.
inline constexpr std::int64_t kMinBandThousandths = 42;

}  // namespace vardek

#endif  // VARDEK_METAFONT_COMPACT_LAYOUT_H_
