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
