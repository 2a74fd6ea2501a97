// The proof command, vardek-proof, as a user runs it: a character rendered
// into a PNG picture of its size, whatever its code; a font of several as
// a table of them all, or one of them alone with --char; and the messages
// of what it cannot do, which leave no picture behind.
//
// Without METAFONT, TeX or dvipng these tests are skipped; when CI is set
// they fail instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_test.h"
#include "support/test_support.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

namespace fs = std::filesystem;

struct PngSize {
  unsigned width = 0, height = 0;
};

PngSize png_size(const std::string& png) {
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
  };
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return {};
  return {be32(16), be32(20)};
}

// The house of the examples, 21.739 mm by 25 mm, drawn with the 0.3 mm pen
// at 300 dots per inch: the picture at `path` has its size.
void expect_house_picture(const std::string& path) {
  const PngSize size = png_size(read_file(path));
  EXPECT_NEAR(size.width, (21.739 + 0.3) / 25.4 * 300, 2.0);
  EXPECT_NEAR(size.height, (25.0 + 0.3) / 25.4 * 300, 2.0);
}

const std::string kProof = std::string(VARDEK_BUILD_DIR) + "/vardek-proof";

TEST(Proof, RendersAFixtureToAPngOfTheCharactersSize) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  ScratchDir tmp;
  fs::copy_file(std::string(VARDEK_SOURCE_DIR) + "/tests/data/expected/house.mf", dir / "house.mf");
  const std::string env_tmp = "TMPDIR=" + tmp.path();
  RunResult r = run_program("/usr/bin/env", {"env", env_tmp, kProof, "house.mf", "house.png", "300"},
                            {.cwd = dir.path()});
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(r.output, "- PNG-Datei \"house.png\" geschrieben (300 dpi)\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"house.mf", "house.png"}));
  EXPECT_TRUE(tmp.list().empty()) << "the scratch directory must be gone";
  expect_house_picture(dir / "house.png");
}

TEST(Proof, RendersTheCharacterOfAnyCode) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  fs::copy_file(std::string(VARDEK_SOURCE_DIR) + "/examples/house.plt", dir / "house.plt");
  for (const char* code : {"7", "07", "\\", "255"}) {
    SCOPED_TRACE(code);
    ASSERT_EQ(vardek({"-k", "-c", code, "house.plt", "house.mf", "25"}, {.cwd = dir.path()})
                  .status,
              0);
    RunResult r = run_program(kProof, {kProof, "house.mf", "house.png", "300"}, {.cwd = dir.path()});
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    expect_house_picture(dir / "house.png");
  }
}

TEST(Proof, ShowsMetafontErrorsAndLeavesNoPicture) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  write_file(dir / "bad.mf", "mode_setup;\nbeginchar(\"Z\",10mm#,10mm#,0);\ndraw (0,0)--(foo;\nendchar;\nend;\n");
  RunResult r = run_program(kProof, {kProof, "bad.mf", "bad.png"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("- METAFONT meldet Fehler in \"bad.mf\":\n! "), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("l.3 draw (0,0)--(foo;"), std::string::npos) << r.errors;
  EXPECT_EQ(dir.list(), std::vector<std::string>{"bad.mf"});

  RunResult missing = run_program(kProof, {kProof, "none.mf", "none.png"}, {.cwd = dir.path()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errors, "- Fehler beim Oeffnen der METAFONT-Datei \"none.mf\"\n");
}

// The house of the examples is 4000 by 4600 plotter units: at a height
// of H mm it is H * 4000 / 4600 mm wide.
double house_width_mm(double height_mm) { return height_mm * 4000 / 4600; }

// A font of three houses, 15, 20 and 25 mm high, as characters "A", 66
// and "\\" (92), built with --append in `dir`.
void make_font_of_houses(const ScratchDir& dir) {
  fs::copy_file(std::string(VARDEK_SOURCE_DIR) + "/examples/house.plt", dir / "house.plt");
  ASSERT_EQ(vardek({"-k", "-c", "\\", "house.plt", "font.mf", "25"}, {.cwd = dir.path()}).status, 0);
  ASSERT_EQ(vardek({"-k", "-a", "-c", "66", "house.plt", "font.mf", "20"}, {.cwd = dir.path()}).status, 0);
  ASSERT_EQ(vardek({"-k", "--append", "-c", "A", "house.plt", "font.mf", "15"}, {.cwd = dir.path()}).status, 0);
}

TEST(Proof, RendersAFontAsATableOfItsCharacters) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  make_font_of_houses(dir);
  ASSERT_FALSE(HasFatalFailure());
  RunResult r = run_program(kProof, {kProof, "font.mf", "font.png", "100"}, {.cwd = dir.path()});
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(r.output, "- PNG-Datei \"font.png\" geschrieben (100 dpi)\n");
  // The three glyphs stand side by side on one line, the pen's width
  // plus 4 mm between two of them, with a row of codes under them.
  const PngSize size = png_size(read_file(dir / "font.png"));
  const double pen = 0.3;
  const double width_mm = house_width_mm(15) + house_width_mm(20) + house_width_mm(25) + 2 * (pen + 4) + pen;
  EXPECT_NEAR(size.width, width_mm / 25.4 * 100, 2.0);
  const double glyph_mm = 25 + pen;
  EXPECT_GT(size.height, (glyph_mm + pen / 2 + 2 + 1.5) / 25.4 * 100) << "no row of codes under the glyphs";
  EXPECT_LT(size.height, (glyph_mm + pen / 2 + 2 + 5) / 25.4 * 100);
}

// --char renders one character of a font, the same picture as a file that
// holds that character alone, whichever way the character is named.
TEST(Proof, RendersOneCharacterOfAFont) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  make_font_of_houses(dir);
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    std::vector<std::string> option;
    const char* code;
    const char* height;
  } cases[] = {
      {{"-c", "A"}, "A", "15"},   {{"--char", "065"}, "A", "15"}, {{"--char=B"}, "66", "20"},
      {{"-c", "66"}, "66", "20"}, {{"-c", "\\"}, "92", "25"},     {{"--char=92"}, "\\", "25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option.back());
    ASSERT_EQ(vardek({"-k", "-c", c.code, "house.plt", "alone.mf", c.height}, {.cwd = dir.path()}).status, 0);
    ASSERT_EQ(run_program(kProof, {kProof, "alone.mf", "alone.png"}, {.cwd = dir.path()}).status, 0);
    std::vector<std::string> args = {kProof};
    args.insert(args.end(), c.option.begin(), c.option.end());
    args.insert(args.end(), {"font.mf", "one.png"});
    RunResult r = run_program(kProof, args, {.cwd = dir.path()});
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    EXPECT_TRUE(read_file(dir / "one.png") == read_file(dir / "alone.png")) << "not the character alone";
  }
}

// What the proof command refuses: each case prints its message and leaves
// nothing behind.
TEST(Proof, RefusesACharacterItCannotRender) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  const std::string usage =
      "Aufruf: vardek-proof [-c ZEICHEN] [METAFONT-Datei] [PNG-Datei] [Aufloesung in dpi, Vorgabe 300]\n";
  const std::string invalid = " (ein druckbares ASCII-Zeichen ausser \" oder sein Code von 0 bis 255)\n";
  const struct {
    std::vector<std::string> args;
    std::string errors;
  } cases[] = {
      {{"-c", "A", "house.mf", "out.png"}, "- Zeichen \"A\" (Code 65) fehlt in der METAFONT-Datei \"house.mf\"\n"},
      {{"--char=7", "house.mf", "out.png"}, "- Zeichen \"7\" (Code 55) fehlt in der METAFONT-Datei \"house.mf\"\n"},
      {{"-c", "089", "house.mf", "out.png"},
       "- Zeichen \"089\" (Code 89) fehlt in der METAFONT-Datei \"house.mf\"\n"},
      {{"-c", "256", "house.mf", "out.png"}, "- Zeichen ungueltig: \"256\"" + invalid},
      {{"-c", "\"", "house.mf", "out.png"}, "- Zeichen ungueltig: \"\"\"" + invalid},
      {{"-c", "AB", "house.mf", "out.png"}, "- Zeichen ungueltig: \"AB\"" + invalid},
      {{"--char=", "house.mf", "out.png"}, "- Zeichen ungueltig: \"\"" + invalid},
      {{"-c", "\x80", "house.mf", "out.png"}, "- Zeichen ungueltig: \"\x80\"" + invalid},
      {{"-x", "house.mf", "out.png"}, usage},
      {{"house.mf", "out.png", "-c", "A"}, usage},
      {{"-c"}, usage},
      {{"-c", "A", "house.mf"}, usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    ScratchDir dir;
    fs::copy_file(std::string(VARDEK_SOURCE_DIR) + "/tests/data/expected/house.mf", dir / "house.mf");
    std::vector<std::string> args = {kProof};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run_program(kProof, args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"house.mf"});
  }
}

}  // namespace
}  // namespace vardek::test
