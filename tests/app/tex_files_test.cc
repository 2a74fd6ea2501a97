// The names of the TeX files beside a METAFONT file, and which outputs
// --tex refuses; the files themselves are tested with the real engines in
// tests/program/tex_test.cc.

#include "app/tex_files.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace vardek {
namespace {

TEST(TexNames, TakeTheMetafontFileNameWithoutItsEnding) {
  const struct {
    const char* metafont;
    bool ok;
    const char* font;
    const char* stem;
  } cases[] = {
      {"icons.mf", true, "icons", "icons"}, {"dir/sub/icons.mf", true, "icons", "dir/sub/icons"},
      {"icons", true, "icons", "icons"},    {"icons.txt", true, "icons.txt", "icons.txt"},
      {".mf", true, ".mf", ".mf"},  // no name before the ending: the name is the whole
      {"a b.mf", false, "a b", "a b"},      {"a(1).mf", false, "a(1)", "a(1)"},
      {"dir/", false, "", "dir/"},
  };
  for (const auto& c : cases) {
    TexNames names;
    EXPECT_EQ(tex_names(c.metafont, names), c.ok) << c.metafont;
    EXPECT_EQ(names.metafont, c.metafont);
    EXPECT_EQ(names.font, c.font) << c.metafont;
    EXPECT_EQ(names.tfm, std::string(c.stem) + ".tfm") << c.metafont;
    EXPECT_EQ(names.pfb, std::string(c.stem) + ".pfb") << c.metafont;
    EXPECT_EQ(names.map, std::string(c.stem) + ".map") << c.metafont;
  }
}

TEST(TexNames, AnOutputThatIsNoRegularFileIsNamed) {
  test::ScratchDir dir;
  TexNames names;
  ASSERT_TRUE(tex_names(dir / "f.mf", names));
  EXPECT_EQ(irregular_output(names), "");
  test::write_file(dir / "f.mf", "old");
  test::write_file(dir / "f.tfm", "old");
  EXPECT_EQ(irregular_output(names), "");
  ASSERT_EQ(::symlink("/dev/null", (dir / "f.map").c_str()), 0);
  EXPECT_EQ(irregular_output(names), dir / "f.map");
  ASSERT_TRUE(tex_names("/dev/null", names));
  EXPECT_EQ(irregular_output(names), "/dev/null");
}

}  // namespace
}  // namespace vardek
