// Filled areas and hatching worked out with Clipper, and contours cut into
// bands for printing; tested in tests/geometry/polygon_fill_test.cc.

#include "geometry/polygon_fill.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>

namespace vardek {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// The integer grid of the reading side: points relative to the centre of
// the polygon's bounding box, times a power of two that keeps every
// coordinate within 2^28 (hatch lines reach a little beyond the box, and
// Clipper's arithmetic is fastest within 2^30).
struct Grid {
  double cx = 0;
  double cy = 0;
  double scale = 1;
  IntPoint to_grid(Point p) const {
    return IntPoint(static_cast<cInt>(std::llround((p.x - cx) * scale)),
                    static_cast<cInt>(std::llround((p.y - cy) * scale)));
  }
  Point from_grid(const IntPoint& q) const {
    return {cx + static_cast<double>(q.X) / scale, cy + static_cast<double>(q.Y) / scale};
  }
};

// The bounding box of the rings' points; false when there is none.
bool bounds(const std::vector<Ring>& rings, Rect& box) {
  box = {{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
         {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}};
  for (const Ring& ring : rings) {
    if (ring.size() < 3) continue;
    for (const Point& p : ring) {
      box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
      box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
    }
  }
  return box.low.x < box.high.x && box.low.y < box.high.y;
}

Grid grid_for(const Rect& box) {
  Grid g;
  g.cx = box.low.x / 2 + box.high.x / 2;
  g.cy = box.low.y / 2 + box.high.y / 2;
  const double half = std::max(box.high.x - box.low.x, box.high.y - box.low.y) / 2;
  g.scale = std::exp2(std::floor(std::log2(static_cast<double>(1 << 28) / half)));
  return g;
}

// Whether Clipper's sweep over the edges of `paths` would run away: more
// than kMaxFillWork visits of an edge at a vertex height, or more than
// kMaxFillCrossings crossings. Counts them as the sweep would meet them:
// between two neighbouring vertex heights every edge that spans the band
// is straight, so two of them cross there exactly when their order along
// x at the band's bottom and at its top differ.
bool too_complex(const Paths& paths, std::uint64_t& spent) {
  struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    double x_at(double y) const { return y >= y1 ? x1 : x0 + (x1 - x0) * ((y - y0) / (y1 - y0)); }
  };
  std::vector<Edge> edges;
  std::vector<cInt> heights;
  for (const Path& path : paths) {
    for (std::size_t i = 0; i < path.size(); ++i) {
      const IntPoint& a = path[i];
      const IntPoint& b = path[(i + 1) % path.size()];
      heights.push_back(a.Y);
      if (a.Y == b.Y) continue;
      const IntPoint& low = a.Y < b.Y ? a : b;
      const IntPoint& high = a.Y < b.Y ? b : a;
      edges.push_back({static_cast<double>(low.X), static_cast<double>(low.Y), static_cast<double>(high.X),
                       static_cast<double>(high.Y)});
    }
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  std::uint64_t work = 0;
  spent += heights.size() + edges.size();
  for (const Edge& e : edges) {
    const auto from = std::lower_bound(heights.begin(), heights.end(), static_cast<cInt>(e.y0));
    const auto to = std::lower_bound(from, heights.end(), static_cast<cInt>(e.y1));
    work += static_cast<std::uint64_t>(to - from);
    if (work > kMaxFillWork) return true;
  }
  spent += work;

  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  struct Active {
    const Edge* edge;
    double x;  // at the current height
  };
  std::vector<Active> active, incoming, merged;
  std::size_t next = 0;
  std::uint64_t crossings = 0;
  for (std::size_t h = 0; h + 1 < heights.size(); ++h) {
    const double y = static_cast<double>(heights[h]);
    const double y_next = static_cast<double>(heights[h + 1]);
    // Edges that end here leave; those that start here join in order.
    std::erase_if(active, [y](const Active& a) { return a.edge->y1 <= y; });
    incoming.clear();
    for (; next < edges.size() && edges[next].y0 <= y; ++next) incoming.push_back({&edges[next], edges[next].x0});
    std::sort(incoming.begin(), incoming.end(), [y_next](const Active& a, const Active& b) {
      return a.x < b.x || (a.x == b.x && a.edge->x_at(y_next) < b.edge->x_at(y_next));
    });
    merged.clear();
    std::merge(active.begin(), active.end(), incoming.begin(), incoming.end(), std::back_inserter(merged),
               [](const Active& a, const Active& b) { return a.x < b.x; });
    active.swap(merged);
    // Up to the next height: every swap of the insertion sort is a crossing.
    for (Active& a : active) a.x = a.edge->x_at(y_next);
    for (std::size_t i = 1; i < active.size(); ++i) {
      const Active moving = active[i];
      std::size_t j = i;
      for (; j > 0 && active[j - 1].x > moving.x; --j) active[j] = active[j - 1];
      active[j] = moving;
      crossings += i - j;
      if (crossings > kMaxFillCrossings) {
        spent += crossings * kCrossingWork;
        return true;
      }
    }
  }
  // Clipper's sweep costs about as much again.
  spent += work + crossings * kCrossingWork;
  return false;
}

// The area of `rings` under `rule`, inside `window`, on `grid`; false when
// the polygon is too complex.
bool area_on_grid(const std::vector<Ring>& rings, FillRule rule, const Rect* window, const Rect& box,
                  const Grid& grid, Paths& area, std::uint64_t& spent) {
  Paths paths;
  for (const Ring& ring : rings) {
    if (ring.size() < 3) continue;
    Path path;
    path.reserve(ring.size());
    for (const Point& p : ring) path.push_back(grid.to_grid(p));
    paths.push_back(std::move(path));
  }
  if (too_complex(paths, spent)) return false;
  const ClipperLib::PolyFillType fill =
      rule == FillRule::kEvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
  ClipperLib::Clipper clipper;
  clipper.AddPaths(paths, ClipperLib::ptSubject, true);
  if (window == nullptr) {
    clipper.Execute(ClipperLib::ctUnion, area, fill, fill);
    return true;
  }
  // The window, cut to the polygon's box so that it stays on the grid.
  const Rect w{{std::max(window->low.x, box.low.x), std::max(window->low.y, box.low.y)},
               {std::min(window->high.x, box.high.x), std::min(window->high.y, box.high.y)}};
  if (!(w.low.x < w.high.x && w.low.y < w.high.y)) return true;  // nothing of it shows
  const Path frame = {grid.to_grid(w.low), grid.to_grid({w.high.x, w.low.y}), grid.to_grid(w.high),
                      grid.to_grid({w.low.x, w.high.y})};
  clipper.AddPath(frame, ClipperLib::ptClip, true);
  clipper.Execute(ClipperLib::ctIntersection, area, fill, ClipperLib::pftNonZero);
  return true;
}

// The area of `rings` and the grid it is on, with the work it cost added
// to `work`.
struct GridArea {
  Rect box;
  Grid grid;
  Paths area;
};
enum class AreaResult { kNone, kTooComplex, kWorkedOut };
AreaResult work_out_area(const std::vector<Ring>& rings, FillRule rule, const Rect* window, std::uint64_t* work,
                         GridArea& out) {
  std::uint64_t spent = 0;
  for (const Ring& ring : rings) spent += ring.size();
  AreaResult result = AreaResult::kNone;
  if (bounds(rings, out.box)) {
    out.grid = grid_for(out.box);
    result = area_on_grid(rings, rule, window, out.box, out.grid, out.area, spent) ? AreaResult::kWorkedOut
                                                                                   : AreaResult::kTooComplex;
  }
  if (work != nullptr) *work += spent;
  return result;
}

}  // namespace

bool fill_area(const std::vector<Ring>& rings, FillRule rule, const Rect* window, std::vector<Ring>& contours,
               std::uint64_t* work) {
  GridArea g;
  const AreaResult result = work_out_area(rings, rule, window, work, g);
  if (result == AreaResult::kTooComplex) return false;
  for (const Path& path : g.area) {
    if (path.size() < 3) continue;
    Ring ring;
    ring.reserve(path.size());
    for (const IntPoint& q : path) ring.push_back(g.grid.from_grid(q));
    contours.push_back(std::move(ring));
  }
  return true;
}

Hatching hatch_area(const std::vector<Ring>& rings, FillRule rule, const Rect* window, double spacing,
                    double angle_degrees, std::vector<Point>& lines, std::uint64_t* work) {
  GridArea g;
  const AreaResult result = work_out_area(rings, rule, window, work, g);
  if (result == AreaResult::kTooComplex) return Hatching::kTooComplex;
  if (result == AreaResult::kNone || g.area.empty()) return Hatching::kDrawn;
  const Rect& box = g.box;
  const Grid& grid = g.grid;
  const Paths& area = g.area;
  const double angle = angle_degrees * (std::numbers::pi / 180);
  Point along{std::cos(angle), std::sin(angle)};
  if (std::fmod(angle_degrees, 90) == 0 && std::fabs(angle_degrees) < 1e15) {
    // Upright and level lines exactly so.
    const long q = (std::lround(angle_degrees / 90) % 4 + 4) % 4;
    along = q == 0 ? Point{1, 0} : q == 1 ? Point{0, 1} : q == 2 ? Point{-1, 0} : Point{0, -1};
  }
  const Point across{-along.y, along.x};
  // The box's corners measured across the lines.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const Point& c : {box.low, Point{box.high.x, box.low.y}, box.high, Point{box.low.x, box.high.y}}) {
    low = std::min(low, c.x * across.x + c.y * across.y);
    high = std::max(high, c.x * across.x + c.y * across.y);
  }
  const double j0 = std::ceil(low / spacing), j1 = std::floor(high / spacing);
  // Line numbers count exactly only below 2^52: beyond, the spacing is too
  // fine for the area's place to tell one line from the next.
  constexpr double kExact = 4503599627370496.0;
  if (!(std::fabs(j0) < kExact && std::fabs(j1) < kExact)) return Hatching::kTooDense;
  if (!(j1 - j0 < static_cast<double>(kMaxHatchLines))) return Hatching::kTooDense;
  if (j1 < j0) return Hatching::kDrawn;
  const auto line_count = static_cast<std::uint64_t>(j1 - j0) + 1;
  // The area's edges measured along and across the lines; each line is
  // then a scanline: where it crosses the edges, it goes in and out of the
  // area in turn (the contours wind once round it and never cross).
  struct Edge {
    double s0, c0, s1, c1;  // c0 < c1
  };
  std::vector<Edge> edges;
  for (const Path& path : area) {
    for (std::size_t i = 0; i < path.size(); ++i) {
      const Point a = grid.from_grid(path[i]), b = grid.from_grid(path[(i + 1) % path.size()]);
      Edge e{a.x * along.x + a.y * along.y, a.x * across.x + a.y * across.y, b.x * along.x + b.y * along.y,
             b.x * across.x + b.y * across.y};
      if (e.c0 == e.c1) continue;
      if (e.c0 > e.c1) e = {e.s1, e.c1, e.s0, e.c0};
      edges.push_back(e);
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.c0 < b.c0; });
  std::vector<const Edge*> active;
  std::vector<double> crossings;
  std::size_t next = 0;
  std::uint64_t visits = 0;
  for (std::uint64_t k = 0; k < line_count; ++k) {
    const double c = (j0 + static_cast<double>(k)) * spacing;
    // An edge meets the line when c0 <= c < c1.
    for (; next < edges.size() && edges[next].c0 <= c; ++next) active.push_back(&edges[next]);
    std::erase_if(active, [c](const Edge* e) { return e->c1 <= c; });
    crossings.clear();
    for (const Edge* e : active) crossings.push_back(e->s0 + (e->s1 - e->s0) * ((c - e->c0) / (e->c1 - e->c0)));
    visits += active.size();
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      if (!(crossings[k] < crossings[k + 1])) continue;
      lines.push_back({along.x * crossings[k] + across.x * c, along.y * crossings[k] + across.y * c});
      lines.push_back({along.x * crossings[k + 1] + across.x * c, along.y * crossings[k + 1] + across.y * c});
    }
  }
  if (work != nullptr) *work += line_count + visits + edges.size();
  return Hatching::kDrawn;
}

namespace {

// The most edges of `band` that a level line crosses (an edge from y0 to
// y1 crosses the lines from the lower up to, not at, the upper).
std::size_t most_crossings(const std::vector<GridRing>& band) {
  std::vector<std::pair<std::int64_t, int>> ends;  // a height, and +1 where an edge begins or -1 where it ends
  for (const GridRing& ring : band) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const std::int64_t y0 = ring[i].y, y1 = ring[(i + 1) % ring.size()].y;
      if (y0 == y1) continue;
      ends.emplace_back(std::min(y0, y1), 1);
      ends.emplace_back(std::max(y0, y1), -1);
    }
  }
  std::sort(ends.begin(), ends.end());  // at one height, ends before beginnings
  std::size_t most = 0, now = 0;
  for (const auto& [y, step] : ends) {
    now = step > 0 ? now + 1 : now - 1;
    most = std::max(most, now);
  }
  return most;
}

// Whether every edge of `ring` is level or upright.
bool rectilinear(const GridRing& ring) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const GridPoint& a = ring[i];
    const GridPoint& b = ring[(i + 1) % ring.size()];
    if (a.x != b.x && a.y != b.y) return false;
  }
  return true;
}

// Where `ring` is cut into pieces (see print_contours): the indices of the
// points that begin them, the first 0.
std::vector<std::size_t> piece_starts(const GridRing& ring) {
  std::vector<std::size_t> starts = {0};
  if (ring.size() <= kPieceEdges || !rectilinear(ring)) return starts;
  std::vector<std::int64_t> heights;
  heights.reserve(ring.size());
  for (const GridPoint& p : ring) heights.push_back(p.y);
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  const std::int64_t target = *middle;
  for (std::size_t start = 0; ring.size() - start > kPieceEdges;) {
    std::size_t best = start + kPieceEdges;
    for (std::size_t i = start + kPieceEdges / 2; i < start + kPieceEdges; ++i) {
      if (std::llabs(ring[i].y - target) < std::llabs(ring[best].y - target)) best = i;
    }
    // The nearest, and of those the first.
    for (std::size_t i = start + kPieceEdges / 2; i < best; ++i) {
      if (std::llabs(ring[i].y - target) == std::llabs(ring[best].y - target)) {
        best = i;
        break;
      }
    }
    starts.push_back(best);
    start = best;
  }
  return starts;
}

// Writes `band` left to right when it is crowded (see print_contours), as
// long as `spare` lasts for the closing points of the pieces.
void order_band(std::vector<GridRing>& band, std::size_t& spare) {
  if (most_crossings(band) <= kCrowdedEdges) return;
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  for (const GridRing& ring : band) {
    for (const GridPoint& p : ring) left = std::min(left, p.x);
  }
  struct Placed {
    std::int64_t least_x;
    GridRing ring;
  };
  std::vector<Placed> placed;
  auto least_x = [](auto first, auto last) {
    return std::min_element(first, last, [](const GridPoint& a, const GridPoint& b) { return a.x < b.x; })->x;
  };
  for (GridRing& ring : band) {
    const std::vector<std::size_t> starts = piece_starts(ring);
    if (starts.size() == 1 || 2 * starts.size() > spare) {
      placed.push_back({least_x(ring.begin(), ring.end()), std::move(ring)});
      continue;
    }
    spare -= 2 * starts.size();
    const std::size_t n = ring.size();
    for (std::size_t k = 0; k < starts.size(); ++k) {
      const std::size_t from = starts[k], to = k + 1 < starts.size() ? starts[k + 1] : n;
      GridRing piece;
      piece.reserve(to - from + 3);
      for (std::size_t i = from; i <= to; ++i) piece.push_back(ring[i % n]);
      const std::int64_t x = least_x(piece.begin(), piece.end());
      // Closed along the left side: level, up or down, level back.
      for (const GridPoint& p : {GridPoint{left, ring[to % n].y}, GridPoint{left, ring[from].y}}) {
        if (!(p == piece.back())) piece.push_back(p);
      }
      if (piece.back() == piece.front()) piece.pop_back();
      placed.push_back({x, std::move(piece)});
    }
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.least_x < b.least_x; });
  band.clear();
  for (Placed& p : placed) band.push_back(std::move(p.ring));
}

// Cuts `area` into bands (see print_contours). `spare` is how many points
// the cuts may still add to the whole fill.
void bands(const Paths& area, const BandLimits& limits, std::size_t& spare,
           const std::function<void(const std::vector<GridRing>&)>& band) {
  if (area.empty()) return;
  std::size_t points = 0;
  std::int64_t rows = 0;
  cInt low = std::numeric_limits<cInt>::max(), high = std::numeric_limits<cInt>::min();
  cInt left = low, right = high;
  for (const Path& path : area) {
    points += path.size();
    for (std::size_t i = 0; i < path.size(); ++i) {
      const IntPoint& a = path[i];
      const IntPoint& b = path[(i + 1) % path.size()];
      rows = std::min<std::int64_t>(rows + std::llabs(a.Y - b.Y), std::numeric_limits<std::int64_t>::max() / 2);
      low = std::min(low, a.Y);
      high = std::max(high, a.Y);
      left = std::min(left, a.X);
      right = std::max(right, a.X);
    }
  }
  const cInt middle = low + (high - low) / 2;
  bool cut = (points > limits.max_points || rows > limits.max_rows) && high - low >= 2 * limits.min_height;
  if (cut) {
    // Each edge the cut crosses gives each half a point, and a corner
    // where the cut meets the frame: halving helps only while it adds
    // less than half of what the band has, and while the fill's spare
    // lasts. A band that many edges cross from top to bottom (a comb, a
    // dense zigzag) stays whole: cutting it ever finer would only repeat
    // its edges in every band.
    std::size_t crossed = 0;
    for (const Path& path : area) {
      for (std::size_t i = 0; i < path.size(); ++i) {
        const cInt y0 = path[i].Y, y1 = path[(i + 1) % path.size()].Y;
        if (std::min(y0, y1) <= middle && std::max(y0, y1) >= middle) ++crossed;
      }
    }
    const std::size_t added = 2 * crossed;
    cut = added <= points / 2 && added <= spare;
    if (cut) spare -= added;
  }
  if (!cut) {
    std::vector<GridRing> out;
    out.reserve(area.size());
    for (const Path& path : area) {
      GridRing ring;
      ring.reserve(path.size());
      for (const IntPoint& q : path) ring.push_back({q.X, q.Y});
      out.push_back(std::move(ring));
    }
    order_band(out, spare);
    band(out);
    return;
  }
  // Halves, cut along a line both share.
  for (const auto& [from, to] : {std::pair{low, middle}, std::pair{middle, high}}) {
    const Path frame = {{left - 1, from}, {right + 1, from}, {right + 1, to}, {left - 1, to}};
    ClipperLib::Clipper clipper;
    clipper.AddPaths(area, ClipperLib::ptSubject, true);
    clipper.AddPath(frame, ClipperLib::ptClip, true);
    Paths half;
    clipper.Execute(ClipperLib::ctIntersection, half, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    bands(half, limits, spare, band);
  }
}

}  // namespace

void print_contours(const std::vector<GridRing>& rings, const BandLimits& limits,
                    const std::function<void(const std::vector<GridRing>&)>& band) {
  Paths paths;
  for (const GridRing& ring : rings) {
    if (ring.size() < 3) continue;
    Path path;
    path.reserve(ring.size());
    for (const GridPoint& p : ring) path.push_back(IntPoint(p.x, p.y));
    paths.push_back(std::move(path));
  }
  Paths area;
  try {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, area, ClipperLib::pftPositive, ClipperLib::pftPositive);
    // The cuts add at most as many points as the area has.
    std::size_t spare = 0;
    for (const Path& path : area) spare += path.size();
    bands(area, limits, spare, band);
  } catch (const ClipperLib::clipperException&) {
    // Coordinates beyond Clipper's range (a drawing hundreds of times
    // wider than the Earth at its height): the contours as they are.
    std::vector<GridRing> out;
    for (const GridRing& ring : rings) {
      if (ring.size() >= 3) out.push_back(ring);
    }
    if (!out.empty()) band(out);
  }
}

}  // namespace vardek
