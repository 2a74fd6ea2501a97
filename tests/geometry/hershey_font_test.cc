// The Hershey font reader: the .jhf records, their glyphs and strokes, and
// the files it refuses to read.

#include "geometry/hershey_font.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/test_support.h"

namespace vardek {
namespace {

// Two records: a space (margins only), then "!" with two strokes, its
// pairs running on over a line break.
const std::string kFont =
    "12345  1JZ\n"
    "12346  6MWRFRT\n RRYQZR[SZRY\n";

TEST(HersheyFont, ReadsGlyphsInAsciiOrder) {
  HersheyFont font;
  ASSERT_TRUE(font.parse(kFont));
  EXPECT_EQ(font.glyph(' '), nullptr) << "a space is no glyph";
  const HersheyGlyph* bang = font.glyph('!');
  ASSERT_NE(bang, nullptr);
  ASSERT_EQ(bang->strokes.size(), 2u);
  ASSERT_EQ(bang->strokes[0].size(), 2u);
  EXPECT_EQ(bang->strokes[0][0].x, 0);
  EXPECT_EQ(bang->strokes[0][0].y, -12);
  EXPECT_EQ(bang->strokes[0][1].y, 2);
  EXPECT_EQ(bang->strokes[1].size(), 2u);
  // "MW": the margins, 'M' - 'R' and 'W' - 'R'.
  EXPECT_EQ(bang->left, -5);
  EXPECT_EQ(bang->right, 5);
  ASSERT_NE(font.space(), nullptr) << "the space's record keeps its margins";
  EXPECT_EQ(font.space()->left, -8);
  EXPECT_EQ(font.space()->right, 8);
  EXPECT_TRUE(font.space()->strokes.empty());
  EXPECT_EQ(font.glyph('"'), nullptr) << "beyond the records read";
  EXPECT_FALSE(HersheyFont().parse("not a font"));
}

// One record's pairs alone, as vardek's own glyphs are written.
TEST(HersheyFont, ReadsThePairsOfOneRecord) {
  HersheyGlyph g;
  ASSERT_TRUE(parse_hershey_pairs("LXRFRT RNPVV", g));
  EXPECT_EQ(g.left, -6);
  EXPECT_EQ(g.right, 6);
  ASSERT_EQ(g.strokes.size(), 2u);
  EXPECT_EQ(g.strokes[1][0].x, -4);
  EXPECT_EQ(g.strokes[1][1].y, 4);
  EXPECT_FALSE(parse_hershey_pairs("LXR", g)) << "half a pair";
}

TEST(HersheyFont, LoadsRegularFilesOnly) {
  test::ScratchDir dir;
  test::write_file(dir / "two.jhf", kFont);
  test::write_file(dir / "none.jhf", "12345 xx\n");
  ASSERT_EQ(::mkfifo((dir / "fifo.jhf").c_str(), 0600), 0);
  HersheyFont font;
  EXPECT_TRUE(font.load(dir / "two.jhf"));
  EXPECT_NE(font.glyph('!'), nullptr);
  // A FIFO is refused at once, without waiting for a writer.
  for (const std::string& path : {dir / "none.jhf", dir / "fifo.jhf", dir.path(), dir / "missing.jhf",
                                  std::string("/dev/zero")}) {
    EXPECT_FALSE(HersheyFont().load(path)) << path;
  }
  EXPECT_EQ(HersheyFont::path_of("rowmans"), "/usr/share/hershey-fonts/rowmans.jhf");
  EXPECT_EQ(HersheyFont::path_of("my.jhf"), "my.jhf");
  EXPECT_EQ(HersheyFont::path_of("./rowmans"), "./rowmans");
  EXPECT_EQ(HersheyFont::path_of("greek", "/fonts"), "/fonts/greek.jhf") << "a directory of its own";
  EXPECT_EQ(HersheyFont::path_of("my.jhf", "/fonts"), "my.jhf");
}

}  // namespace
}  // namespace vardek
