// The polygon buffer and polygon mode; tested in tests/standard/polygon_buffer_test.cc.

#include "standard/polygon_buffer.h"

namespace vardek {

void PolygonBuffer::add(Point paper, bool starts, bool down) {
  // A point dropped here changes neither version_ nor added_.
  if (points_.size() == kMaxPolygonPoints) return;  // the buffer is full
  // Keeps the index of the subpolygon's first point, which close_subpolygon goes back to.
  if (starts) subpolygon_ = points_.size();
  points_.push_back({paper, starts, down});
  // Each stored point bumps the version, so a cached fill or outline keyed on it no longer
  // matches.
  ++version_;
  ++added_;
}

// The version changes even if the buffer was already empty; added_ is kept.
void PolygonBuffer::clear() {
  points_.clear();
  ++version_;
}

void PolygonBuffer::close_subpolygon(bool down) {
  // The subpolygon must have at least two points, which means one edge. A lone starting point gets
  // no closing edge.
  if (points_.size() < subpolygon_ + 2) return;  // no edge to close
  const Point first = points_[subpolygon_].point;
  // The closing point starts nothing and carries the pen state given by the caller.
  if (points_.back().point != first) add(first, false, down);
}

void PolygonBuffer::begin(Point pen) {
  // The pen's place before PM0 is the first point.
  clear();
  collecting_ = true;
  new_subpolygon_ = false;
  // The first point starts a subpolygon with the pen up, so no edge leads to it.
  add(pen, true, false);
}

void PolygonBuffer::next_subpolygon(bool down) {
  if (!collecting_) return;
  close_subpolygon(down);
  // The next move() starts the new subpolygon.
  new_subpolygon_ = true;
}

void PolygonBuffer::end(bool down) {
  if (!collecting_) return;
  close_subpolygon(down);
  collecting_ = false;
}

void PolygonBuffer::reset() {
  collecting_ = false;
  clear();
}

void PolygonBuffer::add_ring(const std::vector<Point>& ring, bool down) {
  close_subpolygon(down);
  // Each ring point is stored pen-down, and its first point starts a subpolygon of its own.
  for (std::size_t i = 0; i < ring.size(); ++i) add(ring[i], i == 0, true);
  new_subpolygon_ = true;
}

void PolygonBuffer::replace(const std::vector<Point>& ring) {
  clear();
  // collecting_ is left as it was.
  for (std::size_t i = 0; i < ring.size(); ++i) add(ring[i], i == 0, true);
}

std::vector<Ring> PolygonBuffer::rings() const {
  std::vector<Ring> rings;
  for (const PolygonPoint& p : points_) {
    // Each starting point opens a new ring, and a first point without the flag still opens one.
    if (p.starts || rings.empty()) rings.emplace_back();
    rings.back().push_back(p.point);
  }
  return rings;
}

}  // namespace vardek
