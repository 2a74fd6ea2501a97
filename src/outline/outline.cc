// A character's outline from its ink: the tiles shared out among helper
// threads, then joined and rounded to whole font units; tested in
// tests/outline/outline_test.cc.

#include "outline/outline.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "outline/ink_shapes.h"
#include "outline/tiles.h"
#include "platform/ordered_pool.h"

namespace vardek {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

std::uint64_t Outline::points() const {
  std::uint64_t n = 0;
  for (const Contour& c : contours) n += c.size();
  return n;
}

namespace {

// `value` on the grid, rounded to whole units.
cInt to_units(cInt value) {
  const cInt half = kSubunits / 2;
  return value >= 0 ? (value + half) / kSubunits : -((-value + half - 1) / kSubunits);
}

// The box of the ink that is put down (only there can an outline be), and
// the median side of the items' boxes.
GridBox drawn_box(const GlyphInk& ink, const InkGrid& grid, cInt& typical_item) {
  GridBox box;
  std::vector<cInt> sides;
  sides.reserve(ink.items.size());
  for (const GlyphInk::Item& item : ink.items) {
    const GridBox item_box = grid.box(ink, item);
    if (item_box.empty()) continue;
    sides.push_back(std::max(item_box.right - item_box.left, item_box.top - item_box.bottom));
    if (!item.erases) box.add(item_box);
  }
  typical_item = 1;
  if (!sides.empty()) {
    std::nth_element(sides.begin(), sides.begin() + sides.size() / 2, sides.end());
    typical_item = sides[sides.size() / 2];
  }
  return box;
}

// A stripe of tile columns, worked out on a helper thread.
struct Stripe {
  int first = 0;
  int last = 0;
  Paths ground;
};

}  // namespace

Outline outline_glyph(const GlyphInk& ink, double units_per_mm, unsigned helpers, Arcs arcs) {
  Outline outline;
  const InkGrid grid(units_per_mm * kSubunits, arcs);
  cInt typical_item = 1;
  const GridBox area = drawn_box(ink, grid, typical_item);
  if (area.empty()) return outline;
  const TileGrid tiles = choose_tiles(area, ink.items.size(), typical_item);

  // The columns in stripes, a few for each thread, so that a slow stripe
  // does not keep the others waiting. As many stripes however many
  // helpers there are: the pieces then come in the same order, and the
  // outline is the same whatever the machine.
  const int stripes = std::min(tiles.columns, kStripes);
  Paths ground;
  {
    OrderedPool<Stripe> pool(std::min<unsigned>(helpers, static_cast<unsigned>(stripes - 1)), 4,
                             [&](Stripe& s) { ink_tiles(ink, grid, tiles, s.first, s.last, s.ground); });
    auto take_oldest = [&] {
      Stripe& done = pool.oldest();
      ground.insert(ground.end(), std::make_move_iterator(done.ground.begin()),
                    std::make_move_iterator(done.ground.end()));
      done.ground.clear();
      pool.release();
    };
    for (int s = 0; s < stripes; ++s) {
      if (pool.full()) take_oldest();
      Stripe& job = pool.next();
      job.first = tiles.columns * s / stripes;
      job.last = tiles.columns * (s + 1) / stripes;
      pool.submit();
    }
    while (!pool.empty()) take_oldest();
  }

  // The tiles joined, on whole units: their edges meet exactly. Where
  // rounding turned a sliver inside out, its winding is negative and it
  // goes, under the positive rule.
  for (Path& path : ground) {
    for (IntPoint& p : path) p = IntPoint(to_units(p.X), to_units(p.Y));
  }
  Paths joined;
  ClipperLib::Clipper clipper;
  clipper.AddPaths(ground, ClipperLib::ptSubject, true);
  ground.clear();
  clipper.Execute(ClipperLib::ctUnion, joined, ClipperLib::pftPositive, ClipperLib::pftPositive);
  outline.contours.reserve(joined.size());
  for (const Path& path : joined) {
    if (path.size() < 3) continue;
    Contour& contour = outline.contours.emplace_back();
    contour.reserve(path.size());
    for (const IntPoint& p : path)
      contour.push_back({static_cast<std::int32_t>(p.X), static_cast<std::int32_t>(p.Y)});
  }
  return outline;
}

}  // namespace vardek
