// Glyphs beyond ASCII composed from Hershey glyphs: accents over and under
// letters, letters turned, raised, dotless, signs from other fonts and
// strokes of vardek's own, and their margins; from glyphs simple enough
// to work the result out by hand.

#include "standard/composed_glyphs.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace vardek {
namespace {

// A source of pieces: boxes and lines, each asked-for piece recorded.
struct FakePieces : GlyphPieces {
  std::map<std::pair<GlyphSource, unsigned char>, HersheyGlyph> glyphs;
  std::vector<std::pair<GlyphSource, unsigned char>> asked;
  const HersheyGlyph* piece(GlyphSource source, unsigned char code) override {
    asked.emplace_back(source, code);
    const auto at = glyphs.find({source, code});
    return at == glyphs.end() ? nullptr : &at->second;
  }
  void add(GlyphSource source, unsigned char code, std::vector<std::vector<HersheyGlyph::Vertex>> strokes, int left,
           int right) {
    HersheyGlyph g;
    g.strokes = std::move(strokes);
    g.left = static_cast<std::int8_t>(left);
    g.right = static_cast<std::int8_t>(right);
    glyphs[{source, code}] = g;
  }
};

using Stroke = std::vector<Point>;

FakePieces fonts() {
  FakePieces f;
  const auto label = GlyphSource::kLabel;
  // Small letters: boxes from the x-height to the baseline.
  for (const char small : {'c', 'e', 'o', 's'}) {
    f.add(label, small, {{{-6, -5}, {6, -5}, {6, 9}, {-6, 9}, {-6, -5}}}, -9, 9);
  }
  // A capital, not centred on x = 0.
  f.add(label, 'E', {{{-6, -12}, {7, -12}, {7, 9}, {-6, 9}, {-6, -12}}}, -10, 9);
  // An i: its stem, and its dot above the x-height.
  f.add(label, 'i', {{{0, -5}, {0, 9}}, {{0, -12}, {0, -10}}}, -4, 4);
  f.add(label, '!', {{{0, -12}, {0, 2}}, {{0, 7}, {0, 9}}}, -5, 6);
  f.add(label, '2', {{{-6, -12}, {6, 9}}}, -10, 10);
  f.add(GlyphSource::kMath, '!', {{{-8, 0}, {8, 0}}}, -13, 13);
  f.add(GlyphSource::kGreek, 'm', {{{-4, -5}, {4, 16}}}, -8, 9);
  return f;
}

TEST(ComposedGlyphs, AccentsGoOverTheLettersTop) {
  const struct {
    const char* name;
    char32_t character;
    Stroke accent;  // the last stroke
    double left, right;
  } cases[] = {
      // The top of e is -5, its centre 0: the accent stands from y = -7.
      {"é: an acute over e", U'é', {{-1, -7}, {2, -10}}, -9, 9},
      {"è: a grave", U'è', {{1, -7}, {-2, -10}}, -9, 9},
      {"ê: a circumflex", U'ê', {{-3, -7}, {0, -10}, {3, -7}}, -9, 9},
      // E's top is -12 and its upper third spans x -6 to 7: centre 0.5.
      {"Ê: over a capital's top, centred on it", U'Ê', {{-2.5, -14}, {0.5, -17}, {3.5, -14}}, -10, 9},
      {"š: a caron", 0x161, {{-3, -10}, {0, -7}, {3, -10}}, -9, 9},
      {"ç: a cedilla under the middle of the letter, from the baseline",
       U'ç',
       {{0, 9}, {0, 11}, {1, 11}, {2, 12}, {2, 13}, {1, 14}, {-2, 14}},
       -9,
       9},
      {"ø: a slash across the letter", U'ø', {{-7, 10}, {7, -6}}, -9, 9},
      {"ì: a dotless i with its accent", U'ì', {{1, -7}, {-2, -10}}, -4, 4},
      {"´ alone: at the x-height, in a room of its own", U'´', {{-1, -7}, {2, -10}}, -5, 5},
  };
  for (const auto& c : cases) {
    FakePieces f = fonts();
    LabelGlyph g;
    ASSERT_TRUE(compose_glyph(c.character, f, g)) << c.name;
    ASSERT_FALSE(g.strokes.empty()) << c.name;
    const Stroke& last = g.strokes.back();
    ASSERT_EQ(last.size(), c.accent.size()) << c.name;
    for (std::size_t i = 0; i < last.size(); ++i) {
      EXPECT_DOUBLE_EQ(last[i].x, c.accent[i].x) << c.name << ", point " << i;
      EXPECT_DOUBLE_EQ(last[i].y, c.accent[i].y) << c.name << ", point " << i;
    }
    EXPECT_EQ(g.left, c.left) << c.name;
    EXPECT_EQ(g.right, c.right) << c.name;
  }
}

TEST(ComposedGlyphs, LettersTurnedRaisedAndDotless) {
  FakePieces f = fonts();
  LabelGlyph g;
  // ¡: ! turned about (0, 2), from the x-height down; its margins mirrored.
  ASSERT_TRUE(compose_glyph(U'¡', f, g));
  ASSERT_EQ(g.strokes.size(), 2u);
  EXPECT_EQ(g.strokes[0], (Stroke{{0, 16}, {0, 2}}));
  EXPECT_EQ(g.strokes[1], (Stroke{{0, -3}, {0, -5}}));
  EXPECT_EQ(g.left, -6);
  EXPECT_EQ(g.right, 5);
  // ²: 2 at 0.6 about its baseline point, raised by 9.
  ASSERT_TRUE(compose_glyph(U'²', f, g));
  ASSERT_EQ(g.strokes.size(), 1u);
  EXPECT_NEAR(g.strokes[0][0].x, -3.6, 1e-6);
  EXPECT_NEAR(g.strokes[0][0].y, -12.6, 1e-6);
  EXPECT_NEAR(g.strokes[0][1].y, 0, 1e-6);
  EXPECT_NEAR(g.left, -6, 1e-6);
  EXPECT_NEAR(g.right, 6, 1e-6);
  // ı: the i without its dot.
  ASSERT_TRUE(compose_glyph(0x131, f, g));
  ASSERT_EQ(g.strokes.size(), 1u);
  EXPECT_EQ(g.strokes[0], (Stroke{{0, -5}, {0, 9}}));
}

TEST(ComposedGlyphs, SignsComeFromTheFontsThatHaveThem) {
  const struct {
    char32_t character;
    GlyphSource source;
    unsigned char code;
  } cases[] = {
      {U'±', GlyphSource::kMath, '!'},     {U'°', GlyphSource::kMath, '`'},  {U'×', GlyphSource::kMath, '#'},
      {U'µ', GlyphSource::kGreek, 'm'},    {U'ß', GlyphSource::kGreek, 'b'}, {U'§', GlyphSource::kSymbolic, 'i'},
      {U'■', GlyphSource::kSymbolic, 'Q'}, {U'Ç', GlyphSource::kLabel, 'C'},
  };
  for (const auto& c : cases) {
    FakePieces f;
    LabelGlyph g;
    compose_glyph(c.character, f, g);
    ASSERT_EQ(f.asked.size(), 1u) << static_cast<int>(c.character);
    EXPECT_EQ(f.asked[0], std::make_pair(c.source, c.code)) << static_cast<int>(c.character);
  }
  FakePieces f = fonts();
  LabelGlyph g;
  ASSERT_TRUE(compose_glyph(U'±', f, g));
  EXPECT_EQ(g.strokes, (std::vector<Stroke>{{{-8, 0}, {8, 0}}}));
  EXPECT_EQ(g.left, -13);
  EXPECT_EQ(g.right, 13);
}

TEST(ComposedGlyphs, OwnStrokesKeepTheirOwnRoom) {
  FakePieces f;
  LabelGlyph g;
  ASSERT_TRUE(compose_glyph(U'£', f, g));
  EXPECT_TRUE(f.asked.empty()) << "no font needed";
  EXPECT_EQ(g.strokes.size(), 2u);
  EXPECT_EQ(g.left, -9);
  EXPECT_EQ(g.right, 10);
  ASSERT_TRUE(compose_glyph(U'—', f, g));
  EXPECT_EQ(g.strokes, (std::vector<Stroke>{{{-15, 0}, {15, 0}}}));
  EXPECT_EQ(g.right - g.left, 32) << "an em dash: the height of the font's body";
}

TEST(ComposedGlyphs, NothingWithoutARecipeOrAPiece) {
  FakePieces f;
  LabelGlyph g;
  EXPECT_FALSE(compose_glyph(U'é', f, g)) << "no e to put the accent on";
  for (const char32_t none : {U'─', U'█', U'░', U'₧', U'⌠', U'ŀ'}) {
    EXPECT_FALSE(composable(none)) << static_cast<int>(none);
    EXPECT_FALSE(compose_glyph(none, f, g)) << static_cast<int>(none);
  }
  EXPECT_TRUE(composable(U'é'));
  EXPECT_TRUE(composable(U'€'));
}

}  // namespace
}  // namespace vardek
