// Working out fills, the last one kept, within a budget; tested in tests/standard/fills_test.cc.

#include "standard/fill_cache.h"

#include <algorithm>

namespace vardek {

const WorkedFill* FillCache::fill(const FillKey& key, const PolygonBuffer& polygon, const Strokes& strokes,
                                  const FillInk& ink) {
  if (key_ == key && drawn_in_ == ink) {
    if (drawn_whole_ || drawn_with_ == strokes) return nullptr;
  } else if (key_ == key) {
    forget_drawn();
  } else {
    key_ = key;
    drawn_whole_ = false;
    drawn_with_.reset();
    work_out(key, polygon);
  }
  drawn_in_ = ink;
  if (!worked_.outline && !worked_.hatched) {
    drawn_whole_ = true;
  } else if (strokes.line_type.solid()) {
    drawn_whole_ = true;
  } else {
    drawn_with_ = strokes;
  }
  return &worked_;
}

void FillCache::work_out(const FillKey& key, const PolygonBuffer& polygon) {
  worked_.contours.clear();
  worked_.lines.clear();
  worked_.hatched = false;
  // The budget grows with every point the buffer has taken since.
  budget_ = std::min(budget_ + (polygon.added() - budget_points_) * kFillWorkPerPoint, std::uint64_t{1} << 62);
  budget_points_ = polygon.added();
  if (polygon.version() == complex_version_ || budget_ < polygon.points().size()) {
    worked_.outline = true;
    return;
  }
  const std::vector<Ring> rings = polygon.rings();
  const Rect* window = key.window ? &*key.window : nullptr;
  const HatchStyle& h = key.hatching;
  std::uint64_t work = 0;
  Hatching done = Hatching::kTooDense;
  if (h.spacing > 0) {
    done = hatch_area(rings, key.rule, window, h.spacing, h.angle, worked_.lines, &work);
    if (done == Hatching::kDrawn && h.crossed) {
      done = hatch_area(rings, key.rule, window, h.spacing, h.angle + 90, worked_.lines, &work);
    }
  }
  // Hatching too dense to draw line by line looks solid.
  const bool area = done == Hatching::kTooDense || (done == Hatching::kDrawn && key.with_area);
  worked_.outline =
      done == Hatching::kTooComplex || (area && !fill_area(rings, key.rule, window, worked_.contours, &work));
  worked_.hatched = done == Hatching::kDrawn;
  if (!worked_.hatched) worked_.lines.clear();
  if (worked_.outline) complex_version_ = polygon.version();
  budget_ -= std::min(budget_, work);
}

}  // namespace vardek
