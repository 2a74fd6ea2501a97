// The tiles a character's outline is worked out in: a grid of boxes over
// the ink, each taking the items that reach into it, in their order, and
// keeping the ground they leave inside it. Items that put ink down wait
// in a batch and are added together (one union of many small polygons
// costs far less than many unions, and far less than one of all the
// ink); an item that erases is cut out of the tiles it reaches into only,
// and only where they hold ink. Seen only by the outline's own files.

#ifndef VARDEK_OUTLINE_TILES_H_
#define VARDEK_OUTLINE_TILES_H_

#include <polyclipping/clipper.hpp>

#include <cstddef>

#include "outline/glyph_ink.h"
#include "outline/ink_shapes.h"

namespace vardek {

// Items added or erased together, at most.
inline constexpr std::size_t kTileBatch = 48;
// About this many items reach into a tile, on average.
inline constexpr std::size_t kItemsPerTile = 24;
// The most tiles across or up.
inline constexpr int kMaxTilesAcross = 256;
// The columns of tiles are shared out among helper threads in this many
// stripes, at most.
inline constexpr int kStripes = 16;

// Columns and rows of equal tiles over `area`, their sides multiples of
// kSubunits, so that their edges stay on whole font units.
struct TileGrid {
  GridBox area;
  ClipperLib::cInt width = 1;
  ClipperLib::cInt height = 1;
  int columns = 1;
  int rows = 1;
};

// Tiles over `area` for `items` items: about kItemsPerTile items to a tile,
// as square as the area allows, but no side shorter than twice
// `typical_item` (the side of an item's box, on the grid), so that an item
// reaches into a few tiles only.
TileGrid choose_tiles(const GridBox& area, std::size_t items, ClipperLib::cInt typical_item);

// Works out the tiles of columns [first, last): the ground the ink leaves
// in each, clipped to the tile, is appended to `ground`.
void ink_tiles(const GlyphInk& ink, const InkGrid& grid, const TileGrid& tiles, int first, int last,
               ClipperLib::Paths& ground);

}  // namespace vardek

#endif  // VARDEK_OUTLINE_TILES_H_
