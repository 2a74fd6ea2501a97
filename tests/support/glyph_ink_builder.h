// GlyphInks put together item by item, for the tests and the benchmark of
// outlines and Type 1 fonts: a stroke along its points, an area of its
// contours, each drawing or erasing.

#ifndef VARDEK_TESTS_SUPPORT_GLYPH_INK_BUILDER_H_
#define VARDEK_TESTS_SUPPORT_GLYPH_INK_BUILDER_H_

#include <cstdint>
#include <vector>

#include "geometry/point.h"
#include "outline/glyph_ink.h"

namespace vardek::test {

inline void add_stroke(GlyphInk& ink, const std::vector<Point>& points, double pen_mm, bool erases = false) {
  GlyphInk::Item item;
  item.erases = erases;
  item.pen_mm = pen_mm;
  item.begin = static_cast<std::uint32_t>(ink.points.size());
  ink.points.insert(ink.points.end(), points.begin(), points.end());
  item.end = static_cast<std::uint32_t>(ink.points.size());
  ink.items.push_back(item);
}

inline void add_area(GlyphInk& ink, const std::vector<std::vector<Point>>& contours, bool erases = false) {
  GlyphInk::Item item;
  item.area = true;
  item.erases = erases;
  item.begin = static_cast<std::uint32_t>(ink.contours.size());
  for (const std::vector<Point>& contour : contours) {
    const auto first = static_cast<std::uint32_t>(ink.points.size());
    ink.points.insert(ink.points.end(), contour.begin(), contour.end());
    ink.contours.emplace_back(first, static_cast<std::uint32_t>(ink.points.size()));
  }
  item.end = static_cast<std::uint32_t>(ink.contours.size());
  ink.items.push_back(item);
}

}  // namespace vardek::test

#endif  // VARDEK_TESTS_SUPPORT_GLYPH_INK_BUILDER_H_
