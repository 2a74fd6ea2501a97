// The tiles of a character's outline and the ink worked out in them;
// tested in tests/outline/outline_test.cc.

#include "outline/tiles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "outline/outline.h"

namespace vardek {

using ClipperLib::cInt;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// `length` cut into `count` parts, each a multiple of kSubunits.
cInt part(cInt length, int count) {
  const cInt raw = (length + count - 1) / count;
  return (raw + kSubunits - 1) / kSubunits * kSubunits;
}

// Where `value` lies among `count` parts of `size` from `origin`, clamped.
int slot(cInt value, cInt origin, cInt size, int count) {
  const cInt at = (value - origin) / size;
  return static_cast<int>(std::clamp<cInt>(value < origin ? -1 : at, 0, count - 1));
}

using Shape = std::shared_ptr<const Paths>;

struct PendingShape {
  Shape shape;
  GridBox box;
};

class Tile {
 public:
  explicit Tile(const GridBox& box) : box_(box) {}

  // An item reaching into the tile: it waits in the batch, which is
  // worked out first when the item turns from drawing to erasing or back,
  // or when it is full. An item that erases where the tile holds no ink
  // changes nothing.
  void add(const Shape& shape, const GridBox& box, bool erases) {
    if (!erases && full_ && (pending_.empty() || !pending_erase_)) return;
    if (!pending_.empty() && erases != pending_erase_) flush();
    if (erases && pending_.empty() && !(content_box_.overlaps(box))) return;
    pending_erase_ = erases;
    pending_.push_back({shape, box});
    if (pending_.size() >= kTileBatch) flush();
  }

  // Whether an item that erases over `box` can change the tile.
  bool holds_ink_near(const GridBox& box) const {
    return content_box_.overlaps(box) || (!pending_.empty() && !pending_erase_);
  }

  void flush() {
    if (pending_.empty()) return;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(content_, ClipperLib::ptSubject, true);
    if (pending_erase_) {
      for (const PendingShape& p : pending_) clipper.AddPaths(*p.shape, ClipperLib::ptClip, true);
      clipper.Execute(ClipperLib::ctDifference, content_, ClipperLib::pftPositive, ClipperLib::pftPositive);
    } else {
      bool inside = true;
      for (const PendingShape& p : pending_) {
        clipper.AddPaths(*p.shape, ClipperLib::ptSubject, true);
        inside = inside && p.box.inside(box_);
      }
      if (inside) {
        clipper.Execute(ClipperLib::ctUnion, content_, ClipperLib::pftPositive, ClipperLib::pftPositive);
      } else {
        const Path rect = {
            {box_.left, box_.bottom}, {box_.right, box_.bottom}, {box_.right, box_.top}, {box_.left, box_.top}};
        clipper.AddPath(rect, ClipperLib::ptClip, true);
        clipper.Execute(ClipperLib::ctIntersection, content_, ClipperLib::pftPositive, ClipperLib::pftPositive);
      }
    }
    pending_.clear();
    content_box_ = box_of(content_);
    full_ = content_.size() == 1 && content_[0].size() == 4 &&
            std::all_of(content_[0].begin(), content_[0].end(), [&](const ClipperLib::IntPoint& p) {
              return (p.X == box_.left || p.X == box_.right) && (p.Y == box_.bottom || p.Y == box_.top);
            });
  }

  // The ground left, once the last batch is worked out.
  Paths& ground() {
    flush();
    return content_;
  }

 private:
  GridBox box_;
  Paths content_;
  GridBox content_box_;
  std::vector<PendingShape> pending_;
  bool pending_erase_ = false;
  bool full_ = false;  // the ink covers the whole tile: more ink changes nothing
};

}  // namespace

TileGrid choose_tiles(const GridBox& area, std::size_t items, cInt typical_item) {
  TileGrid grid;
  grid.area = area;
  if (area.empty()) return grid;
  const double width = static_cast<double>(area.right - area.left) + 1;
  const double height = static_cast<double>(area.top - area.bottom) + 1;
  const double tiles = std::max(1.0, static_cast<double>(items) / kItemsPerTile);
  // Square tiles: columns / rows as width / height.
  const double across = std::sqrt(tiles * width / height);
  grid.columns = static_cast<int>(std::clamp(std::round(across), 1.0, static_cast<double>(kMaxTilesAcross)));
  grid.rows =
      static_cast<int>(std::clamp(std::round(tiles / grid.columns), 1.0, static_cast<double>(kMaxTilesAcross)));
  const double side = 2.0 * static_cast<double>(std::max<cInt>(typical_item, 1));
  grid.columns = std::min(grid.columns, std::max(1, static_cast<int>(width / side)));
  grid.rows = std::min(grid.rows, std::max(1, static_cast<int>(height / side)));
  grid.width = part(static_cast<cInt>(width), grid.columns);
  grid.height = part(static_cast<cInt>(height), grid.rows);
  // The area's corner on whole units, so that every tile edge is.
  grid.area.left = (area.left >= 0 ? area.left / kSubunits : (area.left - kSubunits + 1) / kSubunits) * kSubunits;
  grid.area.bottom =
      (area.bottom >= 0 ? area.bottom / kSubunits : (area.bottom - kSubunits + 1) / kSubunits) * kSubunits;
  grid.area.right = grid.area.left + grid.width * grid.columns;
  grid.area.top = grid.area.bottom + grid.height * grid.rows;
  return grid;
}

void ink_tiles(const GlyphInk& ink, const InkGrid& grid, const TileGrid& tiles, int first, int last,
               Paths& ground) {
  if (tiles.area.empty() || first >= last) return;
  const int columns = last - first;
  std::vector<Tile> cells;
  cells.reserve(static_cast<std::size_t>(columns) * tiles.rows);
  for (int row = 0; row < tiles.rows; ++row) {
    for (int c = first; c < last; ++c) {
      const cInt left = tiles.area.left + c * tiles.width, bottom = tiles.area.bottom + row * tiles.height;
      cells.emplace_back(GridBox{left, bottom, left + tiles.width, bottom + tiles.height});
    }
  }
  const GridBox stripe{tiles.area.left + first * tiles.width, tiles.area.bottom,
                       tiles.area.left + last * tiles.width, tiles.area.top};
  for (const GlyphInk::Item& item : ink.items) {
    const GridBox box = grid.box(ink, item);
    if (box.empty() || !box.overlaps(stripe)) continue;
    const int c0 = std::max(first, slot(box.left, tiles.area.left, tiles.width, tiles.columns));
    const int c1 = std::min(last - 1, slot(box.right, tiles.area.left, tiles.width, tiles.columns));
    const int r0 = slot(box.bottom, tiles.area.bottom, tiles.height, tiles.rows);
    const int r1 = slot(box.top, tiles.area.bottom, tiles.height, tiles.rows);
    if (item.erases) {
      // Ink erased where there is none yet is no work at all.
      bool near = false;
      for (int r = r0; r <= r1 && !near; ++r) {
        for (int c = c0; c <= c1 && !near; ++c) near = cells[r * columns + (c - first)].holds_ink_near(box);
      }
      if (!near) continue;
    }
    const Shape shape = std::make_shared<const Paths>(grid.shape(ink, item));
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) cells[r * columns + (c - first)].add(shape, box, item.erases);
    }
  }
  for (Tile& cell : cells) {
    Paths& paths = cell.ground();
    ground.insert(ground.end(), std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
  }
}

}  // namespace vardek
