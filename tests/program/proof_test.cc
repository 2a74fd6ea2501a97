// The proof command, vardek-proof, as a user runs it: a character rendered
// into a PNG picture of its size, whatever its code and at every
// resolution METAFONT can draw it; a font of several as a table of them
// all, or one of them alone with --char; the picture written only whole,
// never over the METAFONT file; its limits of time and size; a signal that
// ends it ending METAFONT too; and the messages of what it cannot do,
// which leave everything as it was.
//
// Without METAFONT, TeX or dvipng these tests are skipped; when CI is set
// they fail instead.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/program_test.h"
#include "support/test_support.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

namespace fs = std::filesystem;

// The classic output of the example house, a file of one character.
const std::string kHouseMf = std::string(VARDEK_SOURCE_DIR) + "/tests/data/expected/house.mf";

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
  fs::copy_file(kHouseMf, dir / "house.mf");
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
  // The three glyphs stand side by side on one line, 4 mm between their
  // inks (each a pixel more or less than its width), with a row of codes
  // under them.
  const PngSize size = png_size(read_file(dir / "font.png"));
  const double pen = 0.3;
  const double width_mm = house_width_mm(15) + house_width_mm(20) + house_width_mm(25) + 2 * (pen + 4) + pen;
  EXPECT_NEAR(size.width, width_mm / 25.4 * 100, 3 + 1.0);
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
      "Aufruf: vardek-proof [-c ZEICHEN] [-t SEKUNDEN] [-m MILLIONEN] [METAFONT-Datei] [PNG-Datei] [Aufloesung in "
      "dpi, Vorgabe 300]\n";
  const std::string time_limit = " (eine ganze Zahl von Sekunden, 1 bis 99999)\n";
  const std::string size_limit = " (eine ganze Zahl von Millionen Bildpunkten, 1 bis 2000)\n";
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
      // What the console repeats is shown with its control bytes escaped,
      // and bytes that are no UTF-8, as vardek shows them.
      {{"-c", "\x80", "house.mf", "out.png"}, "- Zeichen ungueltig: \"\\200\"" + invalid},
      {{"-c", "\x1b[2J", "house.mf", "out.png"}, "- Zeichen ungueltig: \"\\033[2J\"" + invalid},
      {{"house.mf", "out.png", "3\n00"}, "- Aufloesung ungueltig: \"3\\01200\" (eine ganze Zahl von 1 bis 9999)\n"},
      {{"-t", "\xc2\x9b"
              "5m",
        "house.mf", "out.png"},
       "- Zeitgrenze ungueltig: \"\\302\\2335m\"" + time_limit},
      {{"x\x1b]0;t\x07\xc3\xa4.mf", "out.png"},
       "- Fehler beim Oeffnen der METAFONT-Datei \"x\\033]0;t\\007\xc3\xa4.mf\"\n"},
      {{"-x", "house.mf", "out.png"}, usage},
      {{"house.mf", "out.png", "-c", "A"}, usage},
      {{"-c"}, usage},
      {{"-c", "A", "house.mf"}, usage},
      {{"-t"}, usage},
      {{"--megapixels"}, usage},
      {{"-t", "0", "house.mf", "out.png"}, "- Zeitgrenze ungueltig: \"0\"" + time_limit},
      {{"--time-limit=1.5", "house.mf", "out.png"}, "- Zeitgrenze ungueltig: \"1.5\"" + time_limit},
      {{"-t", "100000", "house.mf", "out.png"}, "- Zeitgrenze ungueltig: \"100000\"" + time_limit},
      {{"-m", "0", "house.mf", "out.png"}, "- Bildgrenze ungueltig: \"0\"" + size_limit},
      {{"--megapixels=2001", "house.mf", "out.png"}, "- Bildgrenze ungueltig: \"2001\"" + size_limit},
      {{"--megapixels", "", "house.mf", "out.png"}, "- Bildgrenze ungueltig: \"\"" + size_limit},
      {{"house.mf", "out.png", "10000"}, "- Aufloesung ungueltig: \"10000\" (eine ganze Zahl von 1 bis 9999)\n"},
      {{"house.mf", "out.png", "0300"}, "- Aufloesung ungueltig: \"0300\" (eine ganze Zahl von 1 bis 9999)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    ScratchDir dir;
    fs::copy_file(kHouseMf, dir / "house.mf");
    std::vector<std::string> args = {kProof};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run_program(kProof, args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"house.mf"});
  }
}

// The proof command run in `dir`, its scratch directories made under `tmp`.
RunResult proof(const std::vector<std::string>& args, const ScratchDir& dir, const ScratchDir& tmp) {
  std::vector<std::string> argv = {"env", "TMPDIR=" + tmp.path(), kProof};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program("/usr/bin/env", argv, {.cwd = dir.path()});
}

// The processes working in a directory under `tmp` (the proof command's
// tools work in its scratch directory): their ids.
std::vector<std::string> processes_under(const ScratchDir& tmp) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    const std::string cwd = fs::read_symlink(entry.path() / "cwd", error);
    if (!error && cwd.starts_with(tmp.path() + "/")) found.push_back(pid);
  }
  return found;
}

// The name of process `pid` ("mf"), or "" when it is gone.
std::string process_name(const std::string& pid) {
  try {
    std::string name = read_file("/proc/" + pid + "/comm");
    return name.substr(0, name.find('\n'));
  } catch (const std::exception&) {
    return "";
  }
}

const std::string kOldPicture = "the old picture";

// What a picture name may not be: the METAFONT file by any name, or a
// directory. Each is refused before anything happens, and everything
// stays as it was.
TEST(Proof, RefusesAPictureNameThatIsTheFontOrADirectory) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  const std::string font = read_file(kHouseMf);
  const std::string over = " wuerde die METAFONT-Datei ueberschreiben\n";
  const struct {
    const char* what;
    std::vector<Entry> given;
    std::string png;
    std::string errors;
    bool hard_link = false;  // font.png is made a second name of font.mf
  } cases[] = {
      {"the font itself", {}, "font.mf", "- PNG-Datei \"font.mf\"" + over},
      {"the font by another path", {given_directory("d")}, "d/../font.mf", "- PNG-Datei \"d/../font.mf\"" + over},
      {"a link to the font", {given_link("font.png", "font.mf")}, "font.png", "- PNG-Datei \"font.png\"" + over},
      {"a link to a link to the font",
       {given_link("a.png", "font.mf"), given_link("font.png", "a.png")},
       "font.png",
       "- PNG-Datei \"font.png\"" + over},
      {"a second name of the font", {}, "font.png", "- PNG-Datei \"font.png\"" + over, true},
      {"a directory", {given_directory("pictures")}, "pictures", "- PNG-Datei \"pictures\" ist ein Verzeichnis\n"},
      {"a link to a directory",
       {given_directory("pictures"), given_link("pics", "pictures")},
       "pics",
       "- PNG-Datei \"pics\" ist ein Verzeichnis\n"},
      {"a directory's name that is not there", {}, "new/", "- PNG-Datei \"new/\" ist ein Verzeichnis\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ScratchDir tmp;
    write_file(dir / "font.mf", font);
    make_given(dir, c.given);
    if (c.hard_link) {
      ASSERT_EQ(::link((dir / "font.mf").c_str(), (dir / "font.png").c_str()), 0);
    }
    const std::vector<std::string> before = dir.list();
    RunResult r = proof({"font.mf", c.png, "100"}, dir, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(read_file(dir / "font.mf"), font);
    EXPECT_EQ(dir.list(), before);
    EXPECT_TRUE(tmp.list().empty());
    for (const Entry& e : c.given) {
      if (e.kind == Entry::kLink) {
        EXPECT_EQ(fs::read_symlink(dir / e.name), e.text) << e.name;
      } else if (e.kind == Entry::kDirectory) {
        EXPECT_TRUE(list_dir(dir / e.name).empty()) << e.name;
      }
    }
  }
}

// A picture replaces the file its name leads to, whole: a link is
// followed and stays a link, the old file's permissions stay, and no
// other file is left beside it.
TEST(Proof, ReplacesTheFileALinkLeadsToAndNothingElse) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  ScratchDir tmp;
  fs::copy_file(kHouseMf, dir / "house.mf");
  ASSERT_EQ(::mkdir((dir / "pictures").c_str(), 0755), 0);
  write_file(dir / "pictures/house.png", kOldPicture);
  ASSERT_EQ(::chmod((dir / "pictures/house.png").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("pictures/house.png", (dir / "latest.png").c_str()), 0);
  RunResult r = proof({"house.mf", "latest.png", "300"}, dir, tmp);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.output, "- PNG-Datei \"latest.png\" geschrieben (300 dpi)\n");
  EXPECT_EQ(fs::read_symlink(dir / "latest.png"), "pictures/house.png");
  expect_house_picture(dir / "pictures/house.png");
  struct stat st;
  ASSERT_EQ(::stat((dir / "pictures/house.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"house.mf", "latest.png", "pictures"}));
  EXPECT_EQ(list_dir(dir / "pictures"), std::vector<std::string>{"house.png"});
  EXPECT_TRUE(tmp.list().empty());
}

// Names at the edges: a link whose target ends in a line feed (which a
// shell's command substitution would cut off, leading to the METAFONT file
// of that name without it), the longest name a file may have, whose new
// file beside it must be named within the same limit, and a name that
// would drive the terminal, which the console shows escaped.
TEST(Proof, WritesWhereAnOddNameLeads) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  const std::string longest(255, 'p');
  const struct {
    const char* what;
    std::vector<Entry> given;
    std::string png;
    std::string written;  // the file that gets the picture
    std::string shown;    // the PNG's name on the console
  } cases[] = {
      {"a link to a name ending in a line feed",
       {given_link("house.png", "house.mf\n")},
       "house.png",
       "house.mf\n",
       "house.png"},
      {"the longest name", {}, longest, longest, longest},
      {"a name of control bytes and UTF-8",
       {},
       "\x1b[31m\xc3\xa4\n.png",
       "\x1b[31m\xc3\xa4\n.png",
       "\\033[31m\xc3\xa4\\012.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ScratchDir tmp;
    fs::copy_file(kHouseMf, dir / "house.mf");
    make_given(dir, c.given);
    RunResult r = proof({"house.mf", c.png, "300"}, dir, tmp);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output, "- PNG-Datei \"" + c.shown + "\" geschrieben (300 dpi)\n");
    EXPECT_EQ(read_file(dir / "house.mf"), read_file(kHouseMf)) << "the METAFONT file must stay";
    expect_house_picture(dir / c.written);
    std::vector<std::string> names = {"house.mf", c.written};
    for (const Entry& e : c.given) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(dir.list(), names);
    EXPECT_TRUE(tmp.list().empty());
  }
}

// A METAFONT file that never ends: its run is stopped at the time limit,
// METAFONT with it, and nothing is left but what was there.
TEST(Proof, StopsMetafontAtTheTimeLimit) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  for (const std::vector<std::string>& limit : {std::vector<std::string>{"-t", "1"}, {"--time-limit=1"}}) {
    SCOPED_TRACE(limit.front());
    ScratchDir dir;
    ScratchDir tmp;
    write_file(dir / "loop.mf", "mode_setup;\nforever: endfor\nend\n");
    write_file(dir / "loop.png", kOldPicture);
    std::vector<std::string> args = limit;
    args.insert(args.end(), {"loop.mf", "loop.png"});
    RunResult r = proof(args, dir, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "- Zeitgrenze von 1 s ueberschritten, abgebrochen (mehr Zeit mit -t SEKUNDEN)\n");
    EXPECT_TRUE(read_file(dir / "loop.png") == kOldPicture) << "the old picture must stay";
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"loop.mf", "loop.png"}));
    EXPECT_TRUE(tmp.list().empty());
    EXPECT_TRUE(processes_under(tmp).empty());
  }
}

// A tool that ignores SIGTERM (here a METAFONT that does) is killed a
// second after the time limit, with everything it started; the user reads
// the message of the limit and nothing of how the tool ended.
TEST(Proof, KillsAToolThatIgnoresTheEndOfItsTime) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  ScratchDir tmp;
  ScratchDir bin;
  write_file(bin / "mf", "#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 1; done\n");
  ASSERT_EQ(::chmod((bin / "mf").c_str(), 0755), 0);
  fs::copy_file(kHouseMf, dir / "house.mf");
  const char* path = std::getenv("PATH");
  RunResult r = run_program("/usr/bin/env",
                            {"env", "TMPDIR=" + tmp.path(), "PATH=" + bin.path() + ":" + (path ? path : ""), kProof,
                             "-t", "1", "house.mf", "house.png"},
                            {.cwd = dir.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, "- Zeitgrenze von 1 s ueberschritten, abgebrochen (mehr Zeit mit -t SEKUNDEN)\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"house.mf"});
  EXPECT_TRUE(tmp.list().empty());
  EXPECT_TRUE(processes_under(tmp).empty());
}

// A signal that ends the proof command while METAFONT loops ends
// METAFONT too, removes the scratch directory and leaves the old picture;
// the command then ends as the signal would have ended it (SIGQUIT, which
// bash itself ignores, with status 128 + 3). METAFONT reads its loop
// through a FIFO, so that the test knows it is running.
TEST(Proof, ASignalEndsMetafontWithTheCommand) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  const struct {
    int signal;
    int status;  // when the command exits instead of ending by the signal
  } cases[] = {{SIGTERM, -1}, {SIGINT, -1},  {SIGHUP, -1},       {SIGQUIT, 128 + SIGQUIT},
               {SIGPWR, -1},  {SIGIO, -1},   {SIGRTMIN + 3, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    // A test run in the background of a shell may have been started with
    // SIGINT and SIGQUIT ignored, which the command would rightly keep
    // ignoring: it starts with the signal's default here.
    struct sigaction by_default = {};
    struct sigaction before = {};
    by_default.sa_handler = SIG_DFL;
    ::sigaction(c.signal, &by_default, &before);
    ScratchDir dir;
    ScratchDir tmp;
    ASSERT_EQ(::mkfifo((dir / "gate.mf").c_str(), 0600), 0);
    write_file(dir / "loop.mf", "mode_setup;\ninput " + (dir / "gate.mf") + "\nend\n");
    write_file(dir / "loop.png", kOldPicture);
    RunningProgram run("/usr/bin/env", {"env", "TMPDIR=" + tmp.path(), kProof, "loop.mf", "loop.png"},
                       {.cwd = dir.path()});
    // The gate opens once METAFONT opens it to read.
    int gate = -1;
    for (int tries = 0; gate < 0 && tries < 6000; ++tries) {
      gate = ::open((dir / "gate.mf").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (gate < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(gate, 0) << "METAFONT never read its input";
    const std::string loop = "forever: endfor\n";
    ASSERT_EQ(::write(gate, loop.data(), loop.size()), static_cast<ssize_t>(loop.size()));
    ::close(gate);
    const std::vector<std::string> working = processes_under(tmp);
    bool metafont = false;
    for (const std::string& pid : working) metafont = metafont || process_name(pid) == "mf";
    ASSERT_TRUE(metafont) << "METAFONT is not running";

    run.send(c.signal);
    RunResult r = run.wait();
    if (c.status < 0) {
      EXPECT_EQ(r.signal, c.signal);
    } else {
      EXPECT_EQ(r.status, c.status);
    }
    EXPECT_EQ(r.output, "");
    for (const std::string& pid : working) EXPECT_EQ(process_name(pid), "") << pid << " still runs";
    EXPECT_TRUE(processes_under(tmp).empty());
    EXPECT_TRUE(tmp.list().empty());
    EXPECT_TRUE(read_file(dir / "loop.png") == kOldPicture) << "the old picture must stay";
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"gate.mf", "loop.mf", "loop.png"}));
    ::sigaction(c.signal, &before, nullptr);
  }
}

// A square of 2 mm filled by METAFONT at `dpi`: 2 / 25.4 * dpi pixels a
// side, the pixels whose centres lie inside it.
const char* const kSquare =
    "mode_setup;\nbeginchar(\"A\",2mm#,2mm#,0);\nfill unitsquare scaled 2mm;\nendchar;\nend\n";

// Every resolution from 1 to 9999 dpi: METAFONT takes no number of 4096
// or more in its input, which the magnification is written around; what
// it cannot draw is a character reaching 4096 pixels or more from its
// origin, which the message explains.
TEST(Proof, RendersAtEveryResolutionMetafontCanDraw) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  for (const char* dpi : {"4095", "4096", "5000", "9999"}) {
    SCOPED_TRACE(dpi);
    ScratchDir dir;
    ScratchDir tmp;
    write_file(dir / "square.mf", kSquare);
    RunResult r = proof({"square.mf", "square.png", dpi}, dir, tmp);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output, "- PNG-Datei \"square.png\" geschrieben (" + std::string(dpi) + " dpi)\n");
    const double side = 2 / 25.4 * std::atoi(dpi);
    const PngSize size = png_size(read_file(dir / "square.png"));
    EXPECT_NEAR(size.width, side, 1.0);
    EXPECT_NEAR(size.height, side, 1.0);
  }

  // The house, 25.3 mm high with its pen, reaches 9962 pixels up at 9999
  // dpi; 4095 pixels are 10.4 mm there.
  ScratchDir dir;
  ScratchDir tmp;
  fs::copy_file(kHouseMf, dir / "house.mf");
  write_file(dir / "house.png", kOldPicture);
  RunResult r = proof({"house.mf", "house.png", "9999"}, dir, tmp);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(r.errors.starts_with("- METAFONT meldet Fehler in \"house.mf\":\n! Value is too large")) << r.errors;
  EXPECT_TRUE(
      r.errors.ends_with("- METAFONT zeichnet hoechstens 4095 Bildpunkte weit vom Ursprung eines Zeichens, "
                         "bei 9999 dpi also 10.4 mm (niedrigere Aufloesung)\n"))
      << r.errors;
  EXPECT_TRUE(read_file(dir / "house.png") == kOldPicture) << "the old picture must stay";
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"house.mf", "house.png"}));
  EXPECT_TRUE(tmp.list().empty());
}

// A file that draws no character says so, with METAFONT's log.
TEST(Proof, SaysWhyMetafontMadeNoCharacter) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  ScratchDir tmp;
  write_file(dir / "none.mf", "mode_setup;\nif false: beginchar(\"A\",2mm#,2mm#,0); endchar; fi\nend\n");
  write_file(dir / "none.png", kOldPicture);
  RunResult r = proof({"none.mf", "none.png"}, dir, tmp);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(r.errors.starts_with(
      "- METAFONT hat kein Zeichen erzeugt: \"none.mf\" gibt kein Zeichen aus (kein endchar)\nThis is METAFONT"))
      << r.errors;
  EXPECT_NE(r.errors.find("(proofglyph.mf )"), std::string::npos) << r.errors;
  EXPECT_TRUE(read_file(dir / "none.png") == kOldPicture) << "the old picture must stay";
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"none.mf", "none.png"}));
}

// A METAFONT file of the characters "A", "B", ... each drawn by the
// statement of `draws`.
std::string font_of(const std::vector<std::string>& draws) {
  std::string font = "mode_setup;\n";
  char c = 'A';
  for (const std::string& draw : draws) {
    font += std::string("beginchar(\"") + c++ + "\",1mm#,1mm#,0);\n" + draw + "\nendchar;\n";
  }
  return font + "end\n";
}

// The size limit: the characters dvipng holds and the picture it draws
// may each have at most the limit's pixels, and the page no more than TeX
// can set; each is counted before TeX and dvipng start.
TEST(Proof, RefusesCharactersOrAPictureBeyondTheSizeLimit) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  const std::string square = "fill unitsquare scaled 4000;";
  const std::string across = "fill (-4000,0)--(4000,0)--(4000,1)--(-4000,1)--cycle;";
  const std::string half_across = "fill (0,0)--(4000,0)--(4000,1)--(0,1)--cycle;";
  const std::string up = "fill (0,-4000)--(1,-4000)--(1,4000)--(0,4000)--cycle;";
  const std::string hint = " (mehr mit -m MILLIONEN oder niedrigere Aufloesung)\n";
  const struct {
    const char* what;
    std::string font;
    std::vector<std::string> args;
    std::string message;  // the refusal up to the number it names
    double low, high;     // that number
    std::string rest;     // how the refusal ends
  } cases[] = {
      // (21.739 + 0.3) by (25 + 0.3) mm at 1200 dpi.
      {"the house at 1200 dpi, limited to a million pixels",
       read_file(kHouseMf),
       {"-m", "1", "font.mf", "font.png", "1200"},
       "- Zeichen zu gross: ",
       1040.0 * 1194,
       1044.0 * 1198,
       " Bildpunkte, hoechstens 1000000" + hint},
      {"eleven characters of 4000 by 4000 pixels",
       font_of(std::vector<std::string>(11, square)),
       {"font.mf", "font.png", "100"},
       "- Zeichen zu gross: ",
       11 * 16e6,
       11 * 16e6,
       " Bildpunkte, hoechstens 100000000" + hint},
      // Eight lines of a pixel, 8000 pixels wide, in the first row of the
      // table, and one as high in the second: a picture of at least 64,000
      // by 8000 pixels from 72,000 pixels of ink.
      {"lines of a pixel spread over a table",
       font_of({across, across, across, across, across, across, across, across, up}),
       {"--megapixels=100", "font.mf", "font.png", "100"},
       "- Bild zu gross: ",
       8 * 8000.0 * 8000,
       8 * 8100.0 * 8200,
       " Bildpunkte, hoechstens 100000000" + hint},
      // Eight lines of 4000 pixels side by side are 32,000 pixels wide: at
      // 100 dpi, 23,130 pt, where TeX sets at most 16383 pt (22,669
      // pixels).
      {"a row wider than TeX can set",
       font_of(std::vector<std::string>(8, half_across)),
       {"font.mf", "font.png", "100"},
       "- Bild zu gross fuer TeX: ",
       8 * 4000.0,
       8 * 4000.0 + 7 * 16 + 2,
       " Bildpunkte, hoechstens 22669 in jeder Richtung (16383 pt)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ScratchDir tmp;
    write_file(dir / "font.mf", c.font);
    write_file(dir / "font.png", kOldPicture);
    RunResult r = proof(c.args, dir, tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    ASSERT_TRUE(r.errors.starts_with(c.message)) << r.errors;
    EXPECT_TRUE(r.errors.ends_with(c.rest)) << r.errors;
    const double named = std::strtod(r.errors.c_str() + c.message.size(), nullptr);
    EXPECT_GE(named, c.low);
    EXPECT_LE(named, c.high);
    EXPECT_TRUE(read_file(dir / "font.png") == kOldPicture) << "the old picture must stay";
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"font.mf", "font.png"}));
    EXPECT_TRUE(tmp.list().empty());
  }
}

// The table is spaced by the ink METAFONT made, not by what the file says
// of its pens: a pen of 300 mm picked up in code that never runs spreads
// nothing. Eleven characters of a 15.3 mm stroke (15 mm with a 0.3 mm
// pen) stand 4 mm apart, eight in the first row; each glyph's ink is a
// whole number of pixels, a pixel more or less than its width in mm.
TEST(Proof, SpacesATableByTheInkMetafontMade) {
  REQUIRE_TOOLS("mf", "gftopk", "tex", "dvipng");
  ScratchDir dir;
  ScratchDir tmp;
  std::string font = "mode_setup;\nif false:\npickup pencircle scaled 300mm;\nfi\n";
  for (char c = 'A'; c <= 'K'; ++c) {
    font += std::string("beginchar(\"") + c +
            "\",15mm#,15mm#,0);\npickup pencircle scaled 0.3mm;\ndraw (0,0)--(15mm,15mm);\nendchar;\n";
  }
  write_file(dir / "font.mf", font + "end\n");
  RunResult r = proof({"font.mf", "font.png", "100"}, dir, tmp);
  ASSERT_EQ(r.status, 0) << r.errors;
  const PngSize size = png_size(read_file(dir / "font.png"));
  EXPECT_NEAR(size.width, (8 * 15.3 + 7 * 4) / 25.4 * 100, 8 + 1.0);
  // Two rows of glyphs, each 2 mm above its codes (a line of 6.11 pt
  // digits and quotes, 2.16 mm), 4 mm between the rows.
  EXPECT_NEAR(size.height, (2 * (15.3 + 2 + 2.16) + 4) / 25.4 * 100, 2 + 2.0);
}

}  // namespace
}  // namespace vardek::test
