// The writing pass of the compact output: the stored paths become draw
// statements that METAFONT compiles fast, even for big drawings.
//
// - A path is one statement, draw p0--p1--...--pn; with at most
//   kMaxPathPoints points (METAFONT's rounding table overflows on long
//   paths); a longer path goes on in the next statement from its last
//   point. A statement may span lines; no line is longer than 100
//   characters for numbers of sane size.
// - After every kCullSegments lines, or sooner once the lines since the
//   last cull span kCullHeights times the character's height vertically
//   (each line counted as its height plus the pen's diameter), at the next
//   statement, cull currentpicture keeping (1,infinity); folds the
//   picture's weights back to 1. Every draw adds positive weight, so this
//   changes no pixel, while METAFONT's picture stays small: each line costs
//   it memory for every pixel row it crosses, and the rows pile up until
//   the next cull.
// - A filled area is a group
//     begingroup interim autorounding:=0; interim turningcheck:=0;
//     fill p0--p1--...--cycle; (one for each contour) endgroup;
//   with its contours made ready to print (polygon_fill.h): holes turn
//   clockwise and subtract, every pixel whose centre is inside is black.
//   An area of more than kMaxFillPoints points, or whose edges rise and
//   fall more than the cull budget in all, is cut into bands with a cull
//   between them, as long as halving helps (print_contours); no cull
//   comes between the contours of a band. The bands are worked out on
//   helper threads and their text written straight into the file. The
//   fill's edges count towards the next cull like lines.
// - Numbers: coordinates stored in whole plotter units (the classic
//   reading's) come out exactly as in the classic output
//   (metafont_file.h); others are scaled in double precision and rounded
//   to thousandths.

#ifndef VARDEK_METAFONT_COMPACT_WRITER_H_
#define VARDEK_METAFONT_COMPACT_WRITER_H_

#include <cstddef>

#include "store/path_store.h"
#include "platform/files.h"
#include "geometry/plot_types.h"
#include "metafont/character.h"
#include "metafont/message_sink.h"

namespace vardek {

inline constexpr std::size_t kMaxPathPoints = 100;
inline constexpr std::size_t kMaxFillPoints = 5000;
inline constexpr std::size_t kMaxLineChars = 100;
inline constexpr std::uint64_t kCullSegments = 1000;
inline constexpr double kCullHeights = 20;
// Fill bands are not cut lower than this (thousandths of a millimetre):
// about a pixel at 600 dpi, below which METAFONT's memory gains nothing.
inline constexpr std::int64_t kMinBandThousandths = 42;

// What METAFONT can take, at 600 dpi (mode ljfour) with TeX Live's default
// main memory: no point may lie 4096 pixels or more from the origin, and
// the fills need about kWordsPerEdgeRow words for every pixel row each of
// their edges crosses (at most one for each pixel across the character in
// a row) and kWordsPerFillPoint for every point of the band being filled.
inline constexpr double kPixelsPerMm = 600 / 25.4;
inline constexpr double kMaxMetafontMm = 4095 / kPixelsPerMm;
inline constexpr std::uint64_t kMetafontMainMemory = 5000000;
inline constexpr double kWordsPerEdgeRow = 1.02;
inline constexpr double kWordsPerFillPoint = 7;

// Runs the writing pass over a store whose reading pass has finished and
// returns the exit status, as write_metafont does (the same messages, the
// same handling of the file). After a file is written, it warns on the
// console (the status stays 0) when METAFONT will not compile the character
// at 600 dpi as it stands: too big with its pen, or fills beyond its memory
// as far as it can be estimated; and when the drawing left no ink. A store in whole plotter units (the classic
// reading's) gives the classic output's numbers. Up
// to `helpers` threads format statements while the calling thread reads
// the spool and writes the file; the file is the same for any number.
int write_compact(const Character& settings, PathStore& store, const FileIdentity& drawing,
                  MessageSink& console, unsigned helpers);

}  // namespace vardek

#endif  // VARDEK_METAFONT_COMPACT_WRITER_H_
