// Fonts of several drawings as the program makes them: --append adds a
// character or replaces the one of its code and keeps the rest byte for
// byte, refuses files that are no font of vardek's, and leaves the old font
// as it was whenever a run fails or is interrupted; METAFONT makes a font
// of three characters whose metrics are the boxes asked for.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/program_test.h"
#include "support/test_support.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

namespace fs = std::filesystem;

// A rectangle twice as wide as high, and a triangle as wide as high.
const std::string kWide = "IN;SP1;PU0,0;PD200,0;PA200,100,0,100,0,0;PU;";
const std::string kTriangle = "IN;SP1;PU0,0;PD100,0;PA50,100,0,0;PU;";

std::string converts(const std::string& drawing, const std::string& metafont) {
  return kBanner + reading(drawing) + writing(metafont) + "\n";
}

// Runs vardek with `args` in `dir`; it must convert.
void convert(const ScratchDir& dir, const std::vector<std::string>& args) {
  const RunResult r = vardek(args, {.cwd = dir.path()});
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(r.output, converts(args[args.size() - 3], args[args.size() - 2]));
}

// The character of `code` in a font: from its beginchar line to its
// endchar line.
std::string character_of(const std::string& font, const std::string& code) {
  const std::size_t begin = font.find("beginchar(" + code + ",");
  if (begin == std::string::npos) return "";
  return font.substr(begin, font.find("endchar;\n", begin) + 9 - begin);
}

TEST(Font, AppendAddsCharactersAndReplacesOneInPlace) {
  ScratchDir dir;
  write_file(dir / "square.plt", kSquare);
  write_file(dir / "wide.plt", kWide);
  write_file(dir / "triangle.plt", kTriangle);

  convert(dir, {"--standard", "-c", "A", "square.plt", "f.mf", "10"});
  const std::string first = read_file(dir / "f.mf");
  convert(dir, {"--standard", "-a", "-c", "B", "-d", "2", "wide.plt", "f.mf", "20"});
  const std::string second = read_file(dir / "f.mf");
  // The classic reading and writer, with options: a font too.
  convert(dir, {"--append", "-c", "67", "triangle.plt", "f.mf", "5"});
  const std::string third = read_file(dir / "f.mf");

  // Each run keeps what was there before its end and adds one character.
  const std::string end = "end;\n";
  ASSERT_TRUE(first.ends_with(end));
  EXPECT_EQ(second.substr(0, first.size() - end.size()), first.substr(0, first.size() - end.size()));
  EXPECT_EQ(third.substr(0, second.size() - end.size()), second.substr(0, second.size() - end.size()));
  EXPECT_TRUE(third.ends_with("endchar;\nend;\n"));
  EXPECT_EQ(occurrences(third, "beginchar("), 3u);
  EXPECT_EQ(occurrences(third, "\nendchar;\n"), 3u);
  EXPECT_EQ(occurrences(third, "\nend;\n"), 1u);
  EXPECT_EQ(occurrences(third, "font_size "), 1u);
  EXPECT_NE(character_of(third, "\"B\"").find("beginchar(\"B\",40.000mm#,18.000mm#,2.000mm#);"), std::string::npos)
      << third;

  // B again, by its number: in B's place, the rest byte for byte.
  convert(dir, {"-s", "-a", "-c", "66", "square.plt", "f.mf", "10"});
  const std::string replaced = read_file(dir / "f.mf");
  const std::string old_b = character_of(third, "\"B\"");
  const std::string new_b = character_of(replaced, "66");
  ASSERT_FALSE(new_b.empty()) << replaced;
  std::string expected = third;
  expected.replace(expected.find(old_b), old_b.size(), new_b);
  EXPECT_EQ(replaced, expected);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"f.mf", "square.plt", "triangle.plt", "wide.plt"}));
}

TEST(Font, AppendToNothingMakesTheFontAsWithout) {
  ScratchDir dir;
  write_file(dir / "square.plt", kSquare);
  convert(dir, {"-s", "-c", "A", "square.plt", "plain.mf", "10"});
  convert(dir, {"-s", "-a", "-c", "A", "square.plt", "appended.mf", "10"});
  std::string plain = read_file(dir / "plain.mf");
  plain.replace(plain.find("plain.mf"), 8, "appended.mf");
  EXPECT_EQ(read_file(dir / "appended.mf"), plain);
}

// A font made by an earlier run, which every failed run must leave as it was.
const std::string kOldFont =
    "% METAFONT-Quelltext f.mf, erzeugt aus a.plt\n% vardek-Zeichensatz\nmode_setup;\nfont_size 10.000mm#;\n"
    "beginchar(\"A\",10.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
    "draw (0.000mm,0.000mm)--(10.000mm,10.000mm);\nendchar;\nend;\n";

// The old font with its character A named house.
const std::string kNamedFont = [] {
  std::string font = kOldFont;
  font.insert(font.find("pickup"), "% vardek-Name house\n");
  return font;
}();
// The usage's lines after the first, which a problem with an option ends
// with.
const std::string kOptionsUsage =
    "        VARDEK [Optionen] [HPGL-Datei] [METAFONT-Datei] [Zeichnungshoehe in mm]\nHilfe:  VARDEK --help\n";

// The old font with `line` added to its character A.
std::string damaged(const std::string& line) {
  std::string font = kOldFont;
  font.insert(font.find("endchar;\n"), line + "\n");
  return font;
}

std::vector<CommandLineCase> refused_and_failed_runs() {
  const std::string refused = "\" ist kein vardek-Zeichensatz, bleibt unveraendert\n";
  const std::string classic =
      "% METAFONT-Quelltext f.mf, erzeugt aus a.plt\nmode_setup;\n"
      "beginchar(\"Z\",10.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
      "draw (0.000mm,0.000mm)--(10.000mm,10.000mm);\nendchar;\nend;\n";
  const Entry drawing = given_file("in.plt", kSquare);
  return {
      {"a classic output is refused",
       {drawing, given_file("f.mf", classic)},
       {"-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      {"another program's file is refused",
       {drawing, given_file("f.mf", "% cmr10\nmode_setup;\nend\n")},
       {"-s", "--append", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      {"a binary file is refused",
       {drawing, given_file("f.mf", std::string("\x89PNG\r\n\x1a\n\0\0", 10))},
       {"-s", "-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      // Damage METAFONT would stumble on is refused as well.
      {"a NUL inside a character is refused",
       {drawing, given_file("f.mf", damaged(std::string("draw (0.000mm,0.000mm);\0", 24)))},
       {"-s", "-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      {"a control character inside a character is refused",
       {drawing, given_file("f.mf", damaged("draw (0.000mm,\x1b"
                                            "0.000mm);"))},
       {"-s", "-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      {"end inside a character is refused",
       {drawing, given_file("f.mf", damaged("end;"))},
       {"-s", "-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      {"endinput inside a character is refused",
       {drawing, given_file("f.mf", damaged("draw (0.000mm,0.000mm); endinput"))},
       {"-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      {"an extra endgroup is refused",
       {drawing, given_file("f.mf", damaged("endgroup;"))},
       {"-s", "-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      {"an unclosed begingroup is refused",
       {drawing, given_file("f.mf", damaged("begingroup interim autorounding:=0;"))},
       {"-s", "-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- METAFONT-Datei \"f.mf" + refused},
      {"a directory is refused",
       {drawing, given_directory("f.mf")},
       {"-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- Fehler beim Lesen der METAFONT-Datei \"f.mf\"\n"},
      // Reading a process's memory at offset 0 fails with an I/O error.
      {"a drawing that cannot be read keeps the old font",
       {given_file("f.mf", kOldFont)},
       {"-s", "-a", "/proc/self/mem", "f.mf", "10"},
       1,
       kBanner + reading("/proc/self/mem") + "\n- Fehler beim Lesen der HPGL-Datei \"/proc/self/mem\"\n"},
      {"a drawing without height keeps the old font",
       {given_file("in.plt", "PU0,5;PD100,5;"), given_file("f.mf", kOldFont)},
       {"-a", "in.plt", "f.mf", "10"},
       1,
       kBanner + reading("in.plt") + "\n\n- Zeichnung hat keine Hoehe\n"},
      // A name or a code point that the option refuses, and a name
      // another character of the font has, before any work.
      {"a name with a digit",
       {drawing, given_file("f.mf", kOldFont)},
       {"-a", "-c", "B", "-n", "house2", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- Name ungueltig: \"house2\" (1 bis 64 Buchstaben A-Z und a-z, der Name des LaTeX-Befehls)\n" +
           kUsage + kOptionsUsage},
      {"a code point that is a surrogate",
       {drawing, given_file("f.mf", kOldFont)},
       {"-a", "-c", "B", "--unicode=U+D800", "in.plt", "f.mf", "10"},
       1,
       kBanner +
           "- Unicode-Zeichen ungueltig: \"U+D800\" (U+ und bis zu sechs Hexadezimalziffern, U+0020 bis "
           "U+10FFFF, ohne Steuerzeichen und Surrogate)\n" +
           kUsage + kOptionsUsage},
      {"a code point that is a control character",
       {drawing, given_file("f.mf", kOldFont)},
       {"-a", "-c", "B", "-u", "U+0007", "in.plt", "f.mf", "10"},
       1,
       kBanner +
           "- Unicode-Zeichen ungueltig: \"U+0007\" (U+ und bis zu sechs Hexadezimalziffern, U+0020 bis "
           "U+10FFFF, ohne Steuerzeichen und Surrogate)\n" +
           kUsage + kOptionsUsage},
      {"a name another character has",
       {drawing, given_file("f.mf", kNamedFont)},
       {"-s", "-a", "-c", "B", "-n", "house", "in.plt", "f.mf", "10"},
       1,
       kBanner + "- Name \\house gehoert schon einem anderen Zeichen in \"f.mf\", METAFONT-Datei bleibt "
                 "unveraendert\n"},
      {"a depth deeper than the character",
       {drawing, given_file("f.mf", kOldFont)},
       {"-a", "-d", "10.5", "in.plt", "f.mf", "10"},
       1,
       kBanner +
           "- Unterlaenge ungueltig: \"10.5\" (Millimeter von 0 bis zur Zeichnungshoehe, hoechstens drei "
           "Nachkommastellen)\n" +
           kUsage + kOptionsUsage},
  };
}

class Refused : public testing::TestWithParam<CommandLineCase> {};
TEST_P(Refused, OldFontStaysByteForByte) { expect_run(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Font, Refused, testing::ValuesIn(refused_and_failed_runs()),
                         [](const testing::TestParamInfo<CommandLineCase>& info) {
                           return test_name(info.param.name);
                         });

// The program is held in its writing pass by a console pipe the test stops
// reading, then gets a signal: the old font stays, and nothing else.
TEST(Font, AnInterruptedAppendKeepsTheOldFont) {
  ScratchDir dir;
  write_file(dir / "in.plt", polylines(400000));
  write_file(dir / "f.mf", kOldFont);
  RunningProgram run(VARDEK_BINARY, {VARDEK_BINARY, "-a", "-c", "B", "in.plt", "f.mf", "25"}, {.cwd = dir.path()});
  ASSERT_TRUE(run.read_until(writing("f.mf")));
  auto written = [&] {
    for (const std::string& name : dir.list()) {
      if (name.starts_with(".f.mf.") && file_size(dir / name) > static_cast<long long>(kOldFont.size()))
        return true;
    }
    return false;
  };
  for (int i = 0; i < 60000 && !written(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(written()) << "the new font has the old one's head and characters";
  run.send(SIGTERM);
  EXPECT_EQ(run.wait().signal, SIGTERM);
  EXPECT_EQ(read_file(dir / "f.mf"), kOldFont);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"f.mf", "in.plt"}));
}

// A font in a directory that takes no new file from the user could only be
// written where it is, which would empty it before it is read: refused.
TEST(Font, AFontThatCouldOnlyBeWrittenInPlaceIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  SharedDir d(VARDEK_BINARY, "fixed", 0755);
  const std::string font = d.sub + "/f.mf";
  write_file(font, kOldFont);
  ASSERT_EQ(::chmod(font.c_str(), 0666), 0);
  write_file(d.dir / "in.plt", kSquare);
  ::chmod((d.dir / "in.plt").c_str(), 0644);
  const RunResult r = d.run({"-a", "-c", "B", "in.plt", font, "10"}, d.dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, kBanner + reading("in.plt") + writing(font) + "- Fehler beim Erzeugen der METAFONT-Datei \"" +
                          font + "\"\n");
  EXPECT_EQ(read_file(font), kOldFont);
  EXPECT_EQ(list_dir(d.sub), std::vector<std::string>{"f.mf"});
}

// Runs that append to one font at the same moment take turns: started
// together, round after round, onto a font whose copying takes a while
// (and every other round where no font is yet, so that both would make
// it), both end well, the font holds both characters (in either order)
// and the old one unchanged, and METAFONT compiles it.
TEST(Font, RunsAppendingAtOnceTakeTurns) {
  ScratchDir dir;
  write_file(dir / "big.plt", polylines(300000));
  write_file(dir / "b.plt", polylines(20000, 2));
  write_file(dir / "c.plt", polylines(20000, 3));
  const RunResult made = vardek({"-s", "-c", "A", "big.plt", "base.mf", "1"}, {.cwd = dir.path()});
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string base = read_file(dir / "base.mf");
  const std::string old_a = character_of(base, "\"A\"");
  ASSERT_FALSE(old_a.empty());
  std::string font;
  for (int round = 0; round < 30; ++round) {
    const bool made_anew = round % 2 == 1;
    SCOPED_TRACE("round " + std::to_string(round) + (made_anew ? ", no font yet" : ""));
    if (made_anew) {
      std::remove((dir / "f.mf").c_str());
    } else {
      write_file(dir / "f.mf", base);
    }
    RunningProgram b(VARDEK_BINARY, {VARDEK_BINARY, "-s", "-a", "-c", "B", "b.plt", "f.mf", "1"},
                     {.cwd = dir.path()});
    RunningProgram c(VARDEK_BINARY, {VARDEK_BINARY, "-s", "-a", "-c", "C", "c.plt", "f.mf", "1"},
                     {.cwd = dir.path()});
    b.read_to_end();
    c.read_to_end();
    const RunResult rb = b.wait(), rc = c.wait();
    EXPECT_EQ(rb.status, 0) << rb.output;
    EXPECT_EQ(rc.status, 0) << rc.output;
    const std::string now = read_file(dir / "f.mf");
    EXPECT_EQ(character_of(now, "\"A\""), made_anew ? "" : old_a);
    EXPECT_FALSE(character_of(now, "\"B\"").empty());
    EXPECT_FALSE(character_of(now, "\"C\"").empty());
    EXPECT_EQ(occurrences(now, "beginchar("), made_anew ? 2u : 3u);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"b.plt", "base.mf", "big.plt", "c.plt", "f.mf"}));
    if (HasFailure()) break;
    if (!made_anew) font = now;
  }
  REQUIRE_TOOLS("mf");
  write_file(dir / "abc.mf", font);
  const RunResult mf =
      run_program("/usr/bin/env", {"env", "mf", "\\mode=ljfour; batchmode; input abc"}, {.cwd = dir.path()});
  EXPECT_EQ(mf.status, 0) << read_file(dir / "abc.log");
  EXPECT_NE(read_file(dir / "abc.log").find("(3 characters"), std::string::npos);
}

// The lock of a font held as another run of vardek's holds it.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0) << path;
  }
  ~HeldLock() { ::close(fd_); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  int fd_;
};

const std::string kWaits = "- Warte auf die METAFONT-Datei \"f.mf\": ein anderer Lauf schreibt sie gerade\n";

// A run that finds the font locked waits, says so after a moment, has
// made nothing while it waits, and goes on once the lock is free.
TEST(Font, ARunWaitsForTheFontsLockAndSaysSo) {
  ScratchDir dir;
  write_file(dir / "in.plt", kSquare);
  write_file(dir / "f.mf", kOldFont);
  auto held = std::make_unique<HeldLock>(dir / "f.mf");
  RunningProgram run(VARDEK_BINARY, {VARDEK_BINARY, "-a", "-c", "B", "in.plt", "f.mf", "10"}, {.cwd = dir.path()});
  ASSERT_TRUE(run.read_until(kWaits)) << run.output();
  EXPECT_EQ(read_file(dir / "f.mf"), kOldFont);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"f.mf", "in.plt"}));
  held.reset();
  run.read_to_end();
  const RunResult r = run.wait();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, kBanner + reading("in.plt") + writing("f.mf") + kWaits + "\n");
  const std::string font = read_file(dir / "f.mf");
  EXPECT_EQ(character_of(font, "\"A\""), character_of(kOldFont, "\"A\""));
  EXPECT_FALSE(character_of(font, "\"B\"").empty()) << font;
}

// A run that waits for the lock and is ended leaves the font as it was
// and nothing else.
TEST(Font, ARunEndedWhileItWaitsLeavesNothing) {
  ScratchDir dir;
  write_file(dir / "in.plt", kSquare);
  write_file(dir / "f.mf", kOldFont);
  HeldLock held(dir / "f.mf");
  for (int signal : {SIGINT, SIGTERM}) {
    RunningProgram run(VARDEK_BINARY, {VARDEK_BINARY, "-s", "-a", "-c", "B", "in.plt", "f.mf", "10"},
                       {.cwd = dir.path()});
    ASSERT_TRUE(run.read_until(kWaits)) << run.output();
    run.send(signal);
    EXPECT_EQ(run.wait().signal, signal);
    EXPECT_EQ(read_file(dir / "f.mf"), kOldFont);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"f.mf", "in.plt"}));
  }
}

// Only --append takes the lock: the classic call and a run with options
// but without --append replace a locked font without waiting.
TEST(Font, RunsWithoutAppendTakeNoLock) {
  ScratchDir dir;
  write_file(dir / "in.plt", kSquare);
  write_file(dir / "f.mf", kOldFont);
  HeldLock held(dir / "f.mf");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"in.plt", "f.mf", "10"}, std::vector<std::string>{"-s", "in.plt", "f.mf", "10"}}) {
    const RunResult r = vardek(args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, converts("in.plt", "f.mf"));
  }
}

// Every font vardek has written, all kinds of character in it, is added
// to: the fonts the fixtures make the standard way (lines, fills, shades,
// pens, erasing ink, labels; and these fonts as earlier versions wrote
// them pass the same check), and a font of characters with a depth, a
// pen, the classic reading's compact output, a fill, a shade and the
// white pen. METAFONT compiles the last.
TEST(Font, EveryKindOfFontVardekWritesIsAddedTo) {
  ScratchDir dir;
  write_file(dir / "square.plt", kSquare);
  for (const auto& entry :
       fs::directory_iterator(std::string(VARDEK_SOURCE_DIR) + "/tests/data/expected-standard")) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string old = read_file(entry.path());
    write_file(dir / "f.mf", old);
    convert(dir, {"-s", "-a", "-c", "A", "square.plt", "f.mf", "10"});
    const std::string font = read_file(dir / "f.mf");
    EXPECT_EQ(font.substr(0, old.size() - 5), old.substr(0, old.size() - 5));
    EXPECT_EQ(occurrences(font, "beginchar("), 2u);
  }
  const struct {
    std::string drawing;
    std::vector<std::string> options;
  } characters[] = {
      {kSquare, {"-s", "-d", "2.5"}},
      {kSquare, {"-p", "0.8"}},
      {kTriangle, {"-k"}},
      {"IN;SP1;PU0,0;" +
           polygon(5,
                   [](int i) {
                     return std::pair{i % 2 * 400 + i * 50, i * 100};
                   }) +
           "FP;",
       {"-s"}},
      {"IN;SP1;FT10,30;PU200,200;RA800,800;", {"-s"}},
      {"IN;SP1;PW1;PU0,400;PD800,400;SP0;PU200,200;RR400,400;SP1;PU400,0;PD400,800;", {"-s"}},
      {"IN;SP1;PU0,0;LBvardek\x03;", {"-s"}},
  };
  std::remove((dir / "f.mf").c_str());
  int code = 65;
  for (const auto& c : characters) {
    write_file(dir / "in.plt", c.drawing);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-a", "-c", std::to_string(code++), "in.plt", "f.mf", "10"});
    const RunResult r = vardek(args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0) << c.drawing << "\n" << r.output;
  }
  EXPECT_EQ(occurrences(read_file(dir / "f.mf"), "beginchar("), 7u);
  REQUIRE_TOOLS("mf");
  const RunResult mf =
      run_program("/usr/bin/env", {"env", "mf", "\\mode=ljfour; batchmode; input f"}, {.cwd = dir.path()});
  EXPECT_EQ(mf.status, 0) << read_file(dir / "f.log");
  EXPECT_NE(read_file(dir / "f.log").find("(7 characters"), std::string::npos) << read_file(dir / "f.log");
}

// METAFONT compiles a font of three drawings; tftopl shows the design size
// (the first character's height), the codes, and each box in design sizes.
TEST(Font, MetafontMakesAFontOfThreeCharacters) {
  REQUIRE_TOOLS("mf", "tftopl");
  ScratchDir dir;
  write_file(dir / "square.plt", kSquare);
  write_file(dir / "wide.plt", kWide);
  write_file(dir / "triangle.plt", kTriangle);
  convert(dir, {"-s", "-c", "A", "square.plt", "three.mf", "10"});
  convert(dir, {"-s", "-a", "-c", "B", "-d", "2.5", "wide.plt", "three.mf", "20"});
  convert(dir, {"-a", "-c", "67", "triangle.plt", "three.mf", "5"});
  const RunResult mf =
      run_program("/usr/bin/env", {"env", "mf", "\\mode=ljfour; batchmode; input three"}, {.cwd = dir.path()});
  ASSERT_EQ(mf.status, 0) << read_file(dir / "three.log");
  const RunResult pl = run_program("/usr/bin/env", {"env", "tftopl", "three.tfm"}, {.cwd = dir.path()});
  ASSERT_EQ(pl.status, 0) << pl.errors;
  const std::string& text = pl.output;
  // 10 mm in plain METAFONT's points (mm# is 2.84528 pt).
  EXPECT_NEAR(number_after(text, "(DESIGNSIZE R "), 28.4528, 1e-4);
  EXPECT_NEAR(number_after(text, "(QUAD R "), 1.0, 1e-5);
  EXPECT_NEAR(number_after(text, "(SPACE R "), 1.0 / 3, 1e-4);
  const struct {
    const char* code;
    double width, height, depth;  // in design sizes
  } cases[] = {
      {"A", 1.0, 1.0, 0},      // the square, 10 mm
      {"B", 4.0, 1.75, 0.25},  // twice as wide as 20 mm, 2.5 mm of it below the baseline
      {"C", 0.5, 0.5, 0},      // the triangle, 5 mm
  };
  for (const auto& c : cases) {
    const std::size_t at = text.find(std::string("(CHARACTER C ") + c.code + "\n");
    ASSERT_NE(at, std::string::npos) << c.code << "\n" << text;
    const std::size_t end = text.find("\n   )", at);
    const std::string box = text.substr(at, end - at);
    EXPECT_NEAR(number_after(box, "(CHARWD R "), c.width, 1e-5) << c.code;
    EXPECT_NEAR(number_after(box, "(CHARHT R "), c.height, 1e-5) << c.code;
    if (c.depth == 0) {
      EXPECT_EQ(box.find("CHARDP"), std::string::npos) << c.code;
    } else {
      EXPECT_NEAR(number_after(box, "(CHARDP R "), c.depth, 1e-5) << c.code;
    }
  }
}

}  // namespace
}  // namespace vardek::test
