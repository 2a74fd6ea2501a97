// The tone of the ink a reading draws in (store/path_sink.h): what its
// lines and fills do to the paper. Ink draws black, erases (what it draws
// or fills turns white), shades (a fill covers a share of its area with
// ink; a shade of no share puts none) or fills in the lines of a PCL
// cross-hatch pattern. Lines are black whatever the tone, unless it
// erases.
//
// The spool keeps a tone as one number in the y of an ink record
// (PathKind::kInk): -1 erases, a share below 1 shades, 10 + n is pattern
// n, and anything else draws. record() and from_record() are the only
// places that know it.

#ifndef VARDEK_STORE_INK_TONE_H_
#define VARDEK_STORE_INK_TONE_H_

#include <cmath>
#include <cstdint>

namespace vardek {

class InkTone {
 public:
  enum class Kind : std::uint8_t { kDraw, kErase, kShade, kPattern };

  // Black and solid: the output's own ink.
  constexpr InkTone() = default;
  static constexpr InkTone draw() { return InkTone(); }
  static constexpr InkTone erase() { return InkTone(Kind::kErase, 0); }
  // A fill that covers `share` of its area with ink: black from 1 up, no
  // ink at 0 (or below, or NaN).
  static constexpr InkTone shade(double share) {
    return share >= 1 ? draw() : InkTone(Kind::kShade, share > 0 ? share : 0);
  }
  // A fill in the lines of PCL cross-hatch pattern `number` (1 to 6):
  // 1 horizontal, 2 vertical, 3 rising diagonal (45 degrees), 4 falling
  // diagonal (135 degrees), 5 horizontal and vertical, 6 both diagonals.
  // Another number fills solid.
  static constexpr InkTone pattern(int number) {
    return number >= 1 && number <= 6 ? InkTone(Kind::kPattern, number) : draw();
  }

  constexpr Kind kind() const { return kind_; }
  constexpr bool erases() const { return kind_ == Kind::kErase; }
  // A shade of no share: fills in it put no ink on the paper.
  constexpr bool blank() const { return kind_ == Kind::kShade && level_ == 0; }
  // The share of a shade (1 when the ink draws black, 0 when it erases).
  constexpr double share() const { return kind_ == Kind::kShade ? level_ : kind_ == Kind::kErase ? 0 : 1; }
  // The pattern's number; 0 for any other tone.
  constexpr int pattern_number() const { return kind_ == Kind::kPattern ? static_cast<int>(level_) : 0; }

  // The number an ink record keeps.
  constexpr double record() const {
    switch (kind_) {
      case Kind::kErase:
        return kEraseRecord;
      case Kind::kShade:
        return level_;
      case Kind::kPattern:
        return kPatternRecord + level_;
      case Kind::kDraw:
        break;
    }
    return 1;
  }
  // The tone an ink record's number stands for.
  static InkTone from_record(double y) {
    if (y == kEraseRecord) return erase();
    if (y > kPatternRecord)
      return pattern(y < kPatternRecord + 100 ? static_cast<int>(std::lround(y - kPatternRecord)) : 0);
    return shade(y);
  }

  friend constexpr bool operator==(const InkTone&, const InkTone&) = default;

 private:
  static constexpr double kEraseRecord = -1;
  static constexpr double kPatternRecord = 10;

  constexpr InkTone(Kind kind, double level) : kind_(kind), level_(level) {}

  Kind kind_ = Kind::kDraw;
  double level_ = 1;  // a shade's share, a pattern's number
};

}  // namespace vardek

#endif  // VARDEK_STORE_INK_TONE_H_
