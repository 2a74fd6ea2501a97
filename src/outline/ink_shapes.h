// The ground of each item of a character's ink as Clipper polygons, on
// the grid the outline is worked out on. Seen only by the outline's own
// files: Clipper stays inside this folder.

#ifndef VARDEK_OUTLINE_INK_SHAPES_H_
#define VARDEK_OUTLINE_INK_SHAPES_H_

#include <polyclipping/clipper.hpp>

#include <cstdint>

#include "outline/glyph_ink.h"
#include "outline/outline.h"

namespace vardek {

// An axis-parallel box on the grid, low <= high in both axes.
struct GridBox {
  ClipperLib::cInt left = 0, bottom = 0, right = -1, top = -1;
  bool empty() const { return right < left || top < bottom; }
  bool overlaps(const GridBox& o) const {
    return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
  }
  bool inside(const GridBox& o) const {
    return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
  }
  void add(const GridBox& o);
};

// The grid: `per_mm` steps to the millimetre (the font's units times
// kSubunits), and how finely pens are drawn on it.
class InkGrid {
 public:
  InkGrid(double per_mm, Arcs arcs);
  ClipperLib::IntPoint to_grid(Point p) const;
  // How far beyond its points an item's ground may reach: half the pen and
  // the growth of a stroke, nothing for an area.
  ClipperLib::cInt reach(const GlyphInk::Item& item) const;
  // The box an item's ground lies in.
  GridBox box(const GlyphInk& ink, const GlyphInk::Item& item) const;
  // An item's ground, as polygons that fill it under the positive rule
  // (each point covered once).
  ClipperLib::Paths shape(const GlyphInk& ink, const GlyphInk::Item& item) const;

 private:
  double per_mm_;
  double grow_;  // kStrokeGrowMm on the grid, at least one step
  Arcs arcs_;
};

// The box of polygons; empty when they hold no point.
GridBox box_of(const ClipperLib::Paths& paths);

}  // namespace vardek

#endif  // VARDEK_OUTLINE_INK_SHAPES_H_
