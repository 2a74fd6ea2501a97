// The ink of the standard reading: every line the pen draws, in paper
// units, clipped to the soft-clip window and handed to a PathSink as
// paths, in batches (flush() hands on the rest). A path goes on while the
// pen draws on from where it got to; a lift, a move without drawing and
// the window's edge end it. Filled areas go the same way, as contours.
// The ink they are drawn with (set_ink) is handed on before the first line
// or fill it applies to, and only when it changes.
//
// A drawing may put at most kMaxInkPoints points on the paper. METAFONT
// compiles that many in a minute or two; far beyond, a few bytes of line
// types, hatching or repeated statements would make files of gigabytes
// that no one can use. Lines that the window hides cost no points but take
// time all the same: at most kMaxInkLines lines may be offered in all.
// Once a line or a fill would go beyond either, the ink is exhausted:
// nothing more is drawn, and the run is refused.

#ifndef VARDEK_STANDARD_INK_H_
#define VARDEK_STANDARD_INK_H_

#include <cstdint>

#include "geometry/polygon_fill.h"
#include "standard/coordinates.h"
#include "store/path_sink.h"

namespace vardek {

inline constexpr std::uint64_t kMaxInkPoints = 10000000;
inline constexpr std::uint64_t kMaxInkLines = 100000000;

class Ink {
 public:
  explicit Ink(PathSink& sink, std::uint64_t max_points = kMaxInkPoints) : sink_(sink), points_left_(max_points) {}

  // Only ink inside `window` is drawn from now on; nullptr for none.
  void set_window(const Rect* window);
  // The window, or nullptr.
  const Rect* window() const { return has_window_ ? &window_ : nullptr; }

  // The ink of what is drawn from now on (PathSink::set_ink); a change
  // ends the path under way.
  void set_ink(double width, InkTone tone) {
    if (width == width_ && tone == tone_) return;
    width_ = width;
    tone_ = tone;
    ink_due_ = !sent_ || width != sent_width_ || tone != sent_tone_;
    open_ = false;
  }
  // A line the pen draws from `from` to `to`; a dot when they are the same.
  void line(Point from, Point to) {
    if (lines_left_ == 0) {
      exhausted_ = true;
      return;
    }
    --lines_left_;
    if (has_window_) {
      clipped_line(from, to);
    } else {
      visible_line(from, to, false);
    }
  }
  // Lines from `from` through `count` points in turn: the same as line()
  // for each, faster.
  void polyline(Point from, const Point* points, std::size_t count);
  // The part of a line from `from` to `to` inside the window: from `t0` to
  // `t1` of the way (0 and 1 when there is no window). False when no part
  // is inside.
  bool visible_part(Point from, Point to, double& t0, double& t1) const;
  // A filled area, as the contours of fill_area (already inside the
  // window); the next line starts a new path.
  void fill(const std::vector<Ring>& contours);
  // True once a line or a fill did not fit in the points left; nothing
  // has been drawn since.
  bool exhausted() const { return exhausted_; }
  // The pen leaves the paper: the next line starts a new path.
  void lift() { open_ = false; }
  // Hands on what is held back; the sink has all the ink drawn so far.
  void flush() {
    sink_.add_points(points_, count_);
    count_ = 0;
  }

 private:
  // The part of a line inside the window.
  void clipped_line(Point from, Point to);
  // A line that is all on the paper; `cut_end` when the window cut it.
  void visible_line(Point a, Point b, bool cut_end) {
    const bool starts = !open_ || a != last_;
    if (!starts && a == b) return;  // a dot where the path already is
    const bool ink = starts && ink_due_;
    if (exhausted_ || points_left_ < (starts ? 2u : 1u) + ink) {
      exhausted_ = true;
      open_ = false;
      return;
    }
    if (ink) add_ink();
    if (starts) add(PathKind::kStart, a);
    add(PathKind::kLine, b);
    last_ = b;
    open_ = !cut_end;
  }
  void add(PathKind kind, Point p) {
    --points_left_;
    if (count_ == kBatch) flush();
    points_[count_++] = {kind, p.x, p.y};
  }
  void add_ink() {
    add(PathKind::kInk, {width_, tone_.record()});
    sent_width_ = width_;
    sent_tone_ = tone_;
    sent_ = true;
    ink_due_ = false;
  }

  PathSink& sink_;
  // Points are handed on in batches.
  static constexpr std::size_t kBatch = 512;
  PathPoint points_[kBatch];
  std::size_t count_ = 0;
  bool has_window_ = false;
  Rect window_;
  bool open_ = false;  // a path is under way, and ends at last_
  Point last_;
  double width_ = 0;  // of the ink
  InkTone tone_;
  bool ink_due_ = true;    // the ink is to be handed on before what it draws
  double sent_width_ = 0;  // the ink handed on last
  InkTone sent_tone_;
  bool sent_ = false;
  std::uint64_t points_left_;
  std::uint64_t lines_left_ = kMaxInkLines;
  bool exhausted_ = false;
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_INK_H_
