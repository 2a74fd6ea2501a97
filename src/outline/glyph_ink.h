// The ink of one character as its METAFONT text puts it down, in the
// file's order, for outline.h to turn into an outline: strokes of a round
// pen along straight lines, and areas bounded by contours, each item
// putting ink on the paper or erasing it.
//
// Millimetres, y upward, the character's reference point at (0, 0).
//
// A stroke is the ground a round pen of `pen_mm` diameter covers along
// its points (one point: a dot). An area is what its contours fill
// together: the winding numbers of the contours added up (a
// counterclockwise contour counts +1 inside, a clockwise one -1, with y
// upward), the area is where the sum is positive. That is what METAFONT
// fills for the fill statements of one band (turningcheck 0, so that a
// clockwise hole subtracts) before the next cull.
//
// Items that put ink down add their ground to the character; items that
// erase take theirs away from whatever ink came before them. That is what
// METAFONT draws for the text vardek writes, which culls wherever the ink
// turns from drawing to erasing and back (cull_policy.h).

#ifndef VARDEK_OUTLINE_GLYPH_INK_H_
#define VARDEK_OUTLINE_GLYPH_INK_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/point.h"

namespace vardek {

struct GlyphInk {
  struct Item {
    bool area = false;    // an area; otherwise a stroke
    bool erases = false;  // takes ink away; otherwise puts it down
    double pen_mm = 0;    // a stroke's pen diameter
    // A stroke's points: points[begin, end); an area's contours:
    // contours[begin, end).
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };
  std::vector<Item> items;
  std::vector<Point> points;
  // Each contour as a range of `points`, its closing edge implied.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> contours;

  bool empty() const { return items.empty(); }
};

// The box the ink of `ink` may reach (a stroke's points and half its pen
// all round, an area's contours); false when there is no ink.
bool ink_extent(const GlyphInk& ink, Rect& box);

}  // namespace vardek

#endif  // VARDEK_OUTLINE_GLYPH_INK_H_
