// Charstrings: numbers in their shortest forms, a glyph's commands byte by
// byte, long steps cut, long glyphs cut into Subrs, and the standard
// Subrs.

#include "type1/charstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "type1/encryption.h"
#include "type1/font_reading.h"

namespace vardek {
namespace {

std::vector<int> bytes_of(const std::string& s) {
  std::vector<int> v;
  for (const char c : s) v.push_back(static_cast<unsigned char>(c));
  return v;
}

TEST(CharstringText, WritesEachNumberInItsShortestForm) {
  // v + 139 for |v| <= 107; two bytes up to 1131, as (v - 108) = 256 (b0 -
  // 247) + b1, or its negative with b0 from 251; else 255 and four bytes,
  // big-endian, in two's complement.
  const struct {
    std::int32_t value;
    std::vector<int> bytes;
  } cases[] = {
      {0, {139}},
      {107, {246}},
      {-107, {32}},
      {108, {247, 0}},
      {364, {248, 0}},
      {1131, {250, 255}},
      {-108, {251, 0}},
      {-1131, {254, 255}},
      {1132, {255, 0, 0, 4, 108}},
      {-1132, {255, 255, 255, 251, 148}},
      {32000, {255, 0, 0, 125, 0}},
  };
  for (const auto& c : cases) {
    CharstringText text;
    text.number(c.value);
    EXPECT_EQ(bytes_of(text.bytes()), c.bytes) << c.value;
  }
  CharstringText commands;
  commands.command(Command::kHsbw).command(Command::kSetcurrentpoint);
  EXPECT_EQ(bytes_of(commands.bytes()), (std::vector<int>{13, 12, 33}));
}

TEST(GlyphProgram, WritesASquareCommandByCommand) {
  // A square from (10, 20) to (110, 120), 500 wide: 10 500 hsbw; from the
  // side bearing point (10, 0) up 20 to the first corner (vmoveto); then
  // 100 right, 100 up, 100 left, and closepath draws the last edge.
  Outline outline;
  outline.contours.push_back({{10, 20}, {110, 20}, {110, 120}, {10, 120}});
  const GlyphProgram program = glyph_program(outline, 500, 4);
  EXPECT_TRUE(program.subrs.empty());
  EXPECT_EQ(program.points, 4u);
  EXPECT_EQ(bytes_of(program.charstring), (std::vector<int>{149, 248, 136, 13,  // 10 500 hsbw
                                                            159, 4,             // 20 vmoveto
                                                            239, 6,             // 100 hlineto
                                                            239, 7,             // 100 vlineto
                                                            39, 6,              // -100 hlineto
                                                            9, 14}));           // closepath endchar
}

TEST(GlyphProgram, MovesFromTheLastCornerOfTheContourBefore) {
  // closepath leaves the current point at the last corner, (0, 10): the
  // second contour's move starts from there.
  Outline outline;
  outline.contours.push_back({{0, 0}, {10, 0}, {0, 10}});
  outline.contours.push_back({{20, 20}, {30, 20}, {20, 30}});
  const GlyphProgram program = glyph_program(outline, 40, 4);
  const test::Drawn drawn = test::run_charstring(program.charstring, {});
  ASSERT_TRUE(drawn.ok) << drawn.why;
  EXPECT_EQ(drawn.contours, outline.contours);
  const std::vector<int> bytes = bytes_of(program.charstring);
  const std::vector<int> second_move = {159, 149, 21};  // 20 10 rmoveto, from (0, 10)
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), second_move.begin(), second_move.end()), bytes.end());
  EXPECT_EQ(drawn.side_bearing, 0);
  EXPECT_EQ(drawn.width, 40);
}

TEST(GlyphProgram, CutsStepsLongerThanTheInterpretersHold) {
  // From -31000 to 31000 and back: 62000 units, two steps each way, and
  // a point in the middle of each long edge.
  Outline outline;
  outline.contours.push_back({{-31000, -100}, {31000, -100}, {31000, 30000}, {-31000, 30000}});
  const GlyphProgram program = glyph_program(outline, 100, 4);
  EXPECT_EQ(program.points, 6u);
  const test::Drawn drawn = test::run_charstring(program.charstring, {});
  ASSERT_TRUE(drawn.ok) << drawn.why;
  EXPECT_LE(drawn.largest_operand, kMaxStep);
  ASSERT_EQ(drawn.contours.size(), 1u);
  EXPECT_EQ(drawn.contours[0],
            (Contour{{-31000, -100}, {0, -100}, {31000, -100}, {31000, 30000}, {0, 30000}, {-31000, 30000}}));
}

TEST(GlyphProgram, PutsALongGlyphIntoSubrsOfAtMost60000Bytes) {
  // A comb of 30,000 teeth: 60,000 corners, two or three bytes each.
  Outline outline;
  Contour comb;
  for (std::int32_t i = 0; i < 30000; ++i) {
    comb.push_back({i, (i % 2) * 500});
    comb.push_back({i, (i % 2) * 500 + 3});
  }
  comb.push_back({29999, -1000});
  comb.push_back({0, -1000});
  outline.contours.push_back(comb);
  outline.contours.push_back({{0, 2000}, {10, 2000}, {10, 2010}});

  const GlyphProgram program = glyph_program(outline, 30000, 4);
  ASSERT_GE(program.subrs.size(), 3u);
  EXPECT_LE(program.charstring.size() + kLenIV, 100u);
  for (const std::string& subr : program.subrs) {
    EXPECT_LE(encrypt_charstring(subr).size(), kMaxCharstringBytes);
    EXPECT_EQ(subr.back(), static_cast<char>(Command::kReturn));
  }
  std::vector<std::string> subrs(4);
  subrs.insert(subrs.end(), program.subrs.begin(), program.subrs.end());
  const test::Drawn drawn = test::run_charstring(program.charstring, subrs);
  ASSERT_TRUE(drawn.ok) << drawn.why;
  EXPECT_EQ(drawn.calls, program.subrs.size());
  EXPECT_EQ(drawn.contours, outline.contours);
  EXPECT_EQ(program.points, outline.points());
}

TEST(GlyphProgram, OfNoOutlineIsItsWidthAlone) {
  const GlyphProgram program = glyph_program(Outline{}, 700, 4);
  EXPECT_EQ(bytes_of(program.charstring), (std::vector<int>{139, 249, 80, 13, 14}));  // 0 700 hsbw endchar
  EXPECT_EQ(program.points, 0u);
}

TEST(StandardSubrs, AreTheFourEveryFontHas) {
  const std::vector<std::string> subrs = standard_subrs();
  ASSERT_EQ(subrs.size(), 4u);
  // 3 0 callothersubr pop pop setcurrentpoint return; 0 1 callothersubr
  // return; 0 2 callothersubr return; return.
  EXPECT_EQ(bytes_of(subrs[0]), (std::vector<int>{142, 139, 12, 16, 12, 17, 12, 17, 12, 33, 11}));
  EXPECT_EQ(bytes_of(subrs[1]), (std::vector<int>{139, 140, 12, 16, 11}));
  EXPECT_EQ(bytes_of(subrs[2]), (std::vector<int>{139, 141, 12, 16, 11}));
  EXPECT_EQ(bytes_of(subrs[3]), (std::vector<int>{11}));
}

}  // namespace
}  // namespace vardek
