// A plain model of the pen, for the interpreter fuzz target: each cleaned
// statement is carried out straight from its text, token by token, the
// way the rules of the drawing language read. The interpreter must draw
// exactly what this model draws.

#ifndef VARDEK_FUZZ_REFERENCE_PEN_H_
#define VARDEK_FUZZ_REFERENCE_PEN_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "classic/interpreter.h"
#include "geometry/plot_types.h"

namespace vardek::fuzz {

class ReferencePen {
 public:
  std::vector<Segment> segments;
  PenState pen;

  void statement(std::string_view s) {
    if (s.size() < 2 || s[0] != 'P') return;
    switch (s[1]) {
      case 'A': coordinate_list(s, true); break;
      case 'R': coordinate_list(s, false); break;
      case 'D': pen_statement(s, true); break;
      case 'U': pen_statement(s, false); break;
      default: break;
    }
  }

 private:
  void move_to(std::int32_t x, std::int32_t y) {
    PlotPoint to{static_cast<PlotCoord>(x), static_cast<PlotCoord>(y)};
    if (pen.down) segments.push_back({pen.position.x, pen.position.y, to.x, to.y});
    pen.position = to;
  }

  void coordinate_list(std::string_view s, bool absolute) {
    const char* p = s.data() + 2;
    const char* end = s.data() + s.size();
    bool expect_x = true;
    std::int32_t pending_x = 0;
    while (p < end) {
      char c = *p;
      if (is_number_char(c)) {
        std::int32_t v;
        if (!scan_int16(p, end, false, v)) return;
        while (p != end && is_number_char(*p)) ++p;
        std::int32_t coord = absolute ? v : (expect_x ? pen.position.x : pen.position.y) + v;
        if (coord < kMinCoord || coord > kMaxCoord) return;
        if (expect_x) {
          pending_x = coord;
        } else {
          move_to(pending_x, coord);
        }
        expect_x = !expect_x;
      } else if (c == 'P') {
        if (end - p < 2 || (p[1] != 'D' && p[1] != 'U')) return;
        pen.down = p[1] == 'D';
        p += 2;
      } else if (c == ',') {
        ++p;
      } else {
        return;
      }
    }
  }

  void pen_statement(std::string_view s, bool down) {
    pen.down = down;
    if (s.size() <= 2) return;
    const char* p = s.data() + 2;
    const char* end = s.data() + s.size();
    std::int32_t x, y;
    if (!scan_int16(p, end, true, x) || p == end) return;
    ++p;
    if (!scan_int16(p, end, true, y)) return;
    move_to(x, y);
  }
};

}  // namespace vardek::fuzz

#endif  // VARDEK_FUZZ_REFERENCE_PEN_H_
