// The tone of ink: its kinds, and the number an ink record keeps.

#include "store/ink_tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vardek {
namespace {

using Kind = InkTone::Kind;

// Each factory result is checked through all five accessors. shade clamps its share: 1 and above
// turn into plain drawing, while 0, negatives and NaN stay shades of share 0 that are blank.
// Patterns 1 and 6 are kept; 0 and 7 fall back to solid drawing.
TEST(InkTone, SaysWhatItDoesToThePaper) {
  const struct {
    const char* name;
    InkTone tone;
    Kind kind;
    // share is 1 for drawing and patterns and 0 for erasing.
    double share;
    int pattern;
    bool erases;
    bool blank;
  } cases[] = {
      {"black by default", InkTone(), Kind::kDraw, 1, 0, false, false},
      {"erasing", InkTone::erase(), Kind::kErase, 0, 0, true, false},
      {"a shade", InkTone::shade(0.3), Kind::kShade, 0.3, 0, false, false},
      {"a full shade is black", InkTone::shade(1), Kind::kDraw, 1, 0, false, false},
      {"... and more than full too", InkTone::shade(1.5), Kind::kDraw, 1, 0, false, false},
      {"a shade of nothing is blank", InkTone::shade(0), Kind::kShade, 0, 0, false, true},
      {"... and so is one below nothing", InkTone::shade(-0.2), Kind::kShade, 0, 0, false, true},
      {"... and one of no number", InkTone::shade(std::numeric_limits<double>::quiet_NaN()), Kind::kShade, 0, 0,
       false, true},
      {"pattern 1", InkTone::pattern(1), Kind::kPattern, 1, 1, false, false},
      {"pattern 6", InkTone::pattern(6), Kind::kPattern, 1, 6, false, false},
      {"no pattern 7: solid", InkTone::pattern(7), Kind::kDraw, 1, 0, false, false},
      {"no pattern 0: solid", InkTone::pattern(0), Kind::kDraw, 1, 0, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.tone.kind(), c.kind) << c.name;
    // Shares are compared exactly, so shade(0.3) must keep 0.3 as given, unrounded.
    EXPECT_EQ(c.tone.share(), c.share) << c.name;
    EXPECT_EQ(c.tone.pattern_number(), c.pattern) << c.name;
    EXPECT_EQ(c.tone.erases(), c.erases) << c.name;
    EXPECT_EQ(c.tone.blank(), c.blank) << c.name;
  }
  // draw() equals shade(2), so equality compares the tone after clamping, not the argument it was
  // made from.
  EXPECT_EQ(InkTone::draw(), InkTone::shade(2));
  EXPECT_NE(InkTone::shade(0.5), InkTone::shade(0.25));
  EXPECT_NE(InkTone::pattern(3), InkTone::pattern(4));
}

// Numbers near the pattern range show its edges: 10 and 17 draw, and only 11 to 16 are patterns 1
// to 6; -0.5 is a shade clamped to 0.
TEST(InkTone, AnInkRecordKeepsItAsOneNumber) {
  // -1 erases, a share below 1 shades, 10 + n is pattern n, the rest draws.
  const struct {
    double record;
    InkTone tone;
  } cases[] = {
      {-1, InkTone::erase()},    {1, InkTone::draw()},      {0.3, InkTone::shade(0.3)}, {0, InkTone::shade(0)},
      {-0.5, InkTone::shade(0)}, {11, InkTone::pattern(1)}, {13, InkTone::pattern(3)},  {16, InkTone::pattern(6)},
      {17, InkTone::draw()},     {10, InkTone::draw()},     {5, InkTone::draw()},       {1e300, InkTone::draw()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InkTone::from_record(c.record), c.tone) << c.record;
  }
  // NaN is checked through blank() alone, not by comparing tones.
  EXPECT_TRUE(InkTone::from_record(std::numeric_limits<double>::quiet_NaN()).blank());
  // A round trip through record() and from_record gives back the same tone for each kind.
  for (const InkTone tone : {InkTone::draw(), InkTone::erase(), InkTone::shade(0.3), InkTone::shade(0),
                             InkTone::pattern(1), InkTone::pattern(5)}) {
    EXPECT_EQ(InkTone::from_record(tone.record()), tone) << tone.record();
  }
  // Exact values: erase is -1, pattern 4 is 10 + 4 = 14, a shade is its share, and drawing is 1.
  EXPECT_EQ(InkTone::erase().record(), -1);
  EXPECT_EQ(InkTone::pattern(4).record(), 14);
  EXPECT_EQ(InkTone::shade(0.75).record(), 0.75);
  EXPECT_EQ(InkTone::draw().record(), 1);
}

}  // namespace
}  // namespace vardek
