// Runs the built program in scratch directories and checks what a user
// sees: the console, the exit status, the METAFONT file, and that nothing
// else is left behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace vardek::test {
namespace {


RunResult vardek(const std::vector<std::string>& args, const RunOptions& options) {
  return run_with_args(VARDEK_BINARY, args, options);
}


std::string character(const std::string& comment, const std::string& beginchar,
                      const std::string& draws) {
  return "% METAFONT-Quelltext " + comment + "\nmode_setup;\nbeginchar(\"Z\"," + beginchar +
         ",0);\npickup pencircle scaled 0.3mm;\n" + draws + "endchar;\nend;\n";
}

const std::string kSquareDraws =
    "draw (0.000mm,0.000mm)--(10.000mm,0.000mm);\n"
    "draw (10.000mm,0.000mm)--(10.000mm,10.000mm);\n"
    "draw (10.000mm,10.000mm)--(0.000mm,10.000mm);\n"
    "draw (0.000mm,10.000mm)--(0.000mm,0.000mm);\n";

// One conversion of in.plt in a scratch directory.
struct CliCase {
  const char* name;
  std::string hpgl;
  std::vector<std::string> args;
  int status;
  std::string console;                 // everything after the banner
  std::optional<std::string> metafont;  // out.mf afterwards, if it exists
};

std::vector<CliCase> cli_cases() {
  std::string ten_segments = "PU0,0;PD;PA1,1,2,0,3,1,4,0,5,1,6,0,7,1,8,0,9,1,10,0;";
  std::string ten_draws;
  for (int i = 0; i < 10; ++i) {
    auto x = [](int v) { return std::to_string(v) + ".000mm"; };
    ten_draws += "draw (" + x(i) + "," + x(i % 2) + ")--(" + x(i + 1) + "," + x((i + 1) % 2) + ");\n";
  }
  return {
      {"worked example", kSquare, {"in.plt", "out.mf", "10"}, 0,
       reading("in.plt") + writing("out.mf") + "\n",
       character("out.mf, erzeugt aus in.plt", "10.000mm#,10.000mm#", kSquareDraws)},
      {"one segment", "PU100,100;PD200,300;", {"in.plt", "out.mf", "10"}, 0,
       reading("in.plt") + writing("out.mf") + "\n",
       character("out.mf, erzeugt aus in.plt", "5.000mm#,10.000mm#",
                 "draw (0.000mm,0.000mm)--(5.000mm,10.000mm);\n")},
      {"a dot per ten segments in each pass", ten_segments, {"in.plt", "out.mf", "1"}, 0,
       reading("in.plt") + "." + writing("out.mf") + ".\n",
       character("out.mf, erzeugt aus in.plt", "10.000mm#,1.000mm#", ten_draws)},
      {"DOS line ends and Ctrl-Z", "IN;\r\nSP1;\r\nPU100,100;PD200,100;\r\nPA200,200,100,200,100,100;\r\n\x1APU;PA0,0;",
       {"in.plt", "out.mf", "10"}, 0, reading("in.plt") + writing("out.mf") + "\n",
       character("out.mf, erzeugt aus in.plt", "10.000mm#,10.000mm#", kSquareDraws)},
      {"empty drawing", "", {"in.plt", "out.mf", "25mm"}, 0, reading("in.plt") + writing("out.mf") + "\n",
       character("out.mf, erzeugt aus in.plt", "25.000mm#,25.000mm#", "")},
      {"height with sign and blanks", "PU0,0;PD400,0;PR0,300,-400,0;", {"in.plt", "out.mf", " +25"}, 0,
       reading("in.plt") + writing("out.mf") + "\n",
       character("out.mf, erzeugt aus in.plt", "33.333mm#,25.000mm#",
                 "draw (0.000mm,0.000mm)--(33.333mm,0.000mm);\n"
                 "draw (33.333mm,0.000mm)--(33.333mm,25.000mm);\n"
                 "draw (33.333mm,25.000mm)--(0.000mm,25.000mm);\n")},
      {"long statement with long tokens", "PU0,0;PD;PA" + std::string(300, '0') + "10," +
           std::string(300, '0') + "20,-,5;PA--5,5;",
       {"in.plt", "out.mf", "10"}, 0, reading("in.plt") + writing("out.mf") + "\n",
       character("out.mf, erzeugt aus in.plt", "5.000mm#,10.000mm#",
                 "draw (0.000mm,0.000mm)--(5.000mm,10.000mm);\n")},
      {"height out of range", kSquare, {"in.plt", "out.mf", "32768"}, 1, "- Zeichnungshoehe ungueltig\n",
       std::nullopt},
      {"missing drawing", "", {"plot.plt", "out.mf", "25"}, 1,
       "- Fehler beim Oeffnen der HPGL-Datei \"plot.plt\"\n", std::nullopt},
      {"drawing is a directory", "", {".", "out.mf", "25"}, 1,
       "- Fehler beim Oeffnen der HPGL-Datei \".\"\n", std::nullopt},
      {"drawing at negative coordinates fills the height", "PU-500,-400;PD-100,-200;",
       {"in.plt", "out.mf", "10"}, 0, reading("in.plt") + writing("out.mf") + "\n",
       character("out.mf, erzeugt aus in.plt", "20.000mm#,10.000mm#",
                 "draw (0.000mm,0.000mm)--(20.000mm,10.000mm);\n")},
      {"span of 65535 units", "PU-32768,0;PD32767,65;", {"in.plt", "out.mf", "1"}, 0,
       reading("in.plt") + writing("out.mf") + "\n",
       character("out.mf, erzeugt aus in.plt", "1008.231mm#,1.000mm#",
                 "draw (0.000mm,0.000mm)--(1008.231mm,1.000mm);\n")},
      {"drawing without height", "PU0,5;PD100,5;PD300,5;", {"in.plt", "out.mf", "25"}, 1,
       reading("in.plt") + "\n\n- Zeichnung hat keine Hoehe\n", std::nullopt},
      {"METAFONT directory missing", kSquare, {"in.plt", "no/out.mf", "10"}, 1,
       reading("in.plt") + writing("no/out.mf") + "- Fehler beim Erzeugen der METAFONT-Datei \"no/out.mf\"\n",
       std::nullopt},
      {"METAFONT file is the drawing", kSquare, {"in.plt", "./in.plt", "10"}, 1,
       "- METAFONT-Datei \"./in.plt\" wuerde die HPGL-Datei ueberschreiben\n", std::nullopt},
      {"a label needs its font", "IN;SP1;PU0,0;PD400,300;LBHi\x03", {"-s", "-f", "nosuch", "in.plt", "out.mf", "10"},
       1, reading("in.plt") + "\n- Schriftdatei \"/usr/share/hershey-fonts/nosuch.jhf\" nicht lesbar\n",
       std::nullopt},
      {"a font file named by its path", "IN;SP1;PU0,0;LBHi\x03", {"--standard", "--font=./f.jhf", "in.plt", "out.mf", "10"},
       1, reading("in.plt") + "\n- Schriftdatei \"./f.jhf\" nicht lesbar\n", std::nullopt},
      {"a drawing without labels needs no font", "IN;SP1;PU0,0;PD400,300;LB\x03",
       {"-s", "-f", "nosuch", "in.plt", "out.mf", "10"}, 0, reading("in.plt") + writing("out.mf") + "\n",
       "% METAFONT-Quelltext out.mf, erzeugt aus in.plt\nmode_setup;\nbeginchar(\"Z\",13.333mm#,10.000mm#,0);\n"
       "pickup pencircle scaled 0.3mm;\ndraw (0.000mm,0.000mm)--(13.333mm,10.000mm);\nendchar;\nend;\n"},
  };
}

TEST(Cli, Conversions) {
  for (const CliCase& c : cli_cases()) {
    ScratchDir dir;
    write_file(dir / "in.plt", c.hpgl);
    RunResult r = vardek(c.args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.output, kBanner + c.console) << c.name;
    EXPECT_EQ(r.errors, "") << c.name;
    std::vector<std::string> expected_files = {"in.plt"};
    if (c.metafont) {
      EXPECT_EQ(read_file(dir / "out.mf"), *c.metafont) << c.name;
      expected_files.push_back("out.mf");
    }
    EXPECT_EQ(dir.list(), expected_files) << c.name << ": nothing else may be left behind";
    EXPECT_EQ(read_file(dir / "in.plt"), c.hpgl) << c.name;
  }
}

TEST(Cli, AFontThatIsNoRegularFileIsRefusedAtOnce) {
  // Opening a FIFO nobody writes to would wait for ever; a device or a
  // directory holds no font either. The run ends with the font message and
  // leaves the old METAFONT file alone.
  const struct {
    const char* name;
    std::vector<std::string> font;  // the options that name the font
    std::string path;               // as the message names it
  } cases[] = {
      {"a FIFO", {"--font=./fifo"}, "./fifo"},
      {"a FIFO by -f", {"-f", "fifo.jhf"}, "fifo.jhf"},
      {"a device", {"--font", "/dev/zero"}, "/dev/zero"},
      {"a directory", {"-f", "./fonts"}, "./fonts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.jhf").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir / "fonts").c_str(), 0755), 0);
    write_file(dir / "in.plt", "IN;SP1;PU0,0;PD400,300;LBA\x03");
    write_file(dir / "out.mf", "old\n");
    std::vector<std::string> args = {"--standard"};
    args.insert(args.end(), c.font.begin(), c.font.end());
    args.insert(args.end(), {"in.plt", "out.mf", "10"});
    RunResult r = vardek(args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, kBanner + reading("in.plt") + "\n- Schriftdatei \"" + c.path + "\" nicht lesbar\n");
    EXPECT_EQ(read_file(dir / "out.mf"), "old\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"fifo", "fifo.jhf", "fonts", "in.plt", "out.mf"}));
  }
}

// A drawing of many blocks and chunks is read and written with helper
// threads on a machine with several processors, and without any on one
// processor: the files and the console must not differ.
TEST(Cli, SameResultOnOneProcessorAsOnMany) {
  std::string hpgl = "IN;SP1;PU0,0;PD;";
  std::uint32_t state = 12345;
  for (int line = 0; line < 6000; ++line) {
    hpgl += line % 7 == 0 ? "PU;PR" : "PD;PA";
    for (int pair = 0; pair < 20; ++pair) {
      state = state * 1103515245u + 12345u;
      const int x = static_cast<int>(state >> 8) % 16000, y = static_cast<int>(state >> 4) % 11000;
      if (pair > 0) hpgl += ',';
      hpgl += std::to_string(line % 7 == 0 ? x % 200 - 100 : x);
      hpgl += ',';
      hpgl += std::to_string(line % 7 == 0 ? y % 200 - 100 : y);
    }
    hpgl += line % 500 == 0 ? ";\r\n" : ";\n";
  }
  ScratchDir many, one;
  write_file(many / "in.plt", hpgl);
  write_file(one / "in.plt", hpgl);
  RunResult on_many = vardek({"in.plt", "out.mf", "25"}, {.cwd = many.path()});
  RunResult on_one = vardek({"in.plt", "out.mf", "25"}, {.cwd = one.path(), .one_processor = true});
  ASSERT_EQ(on_many.status, 0);
  ASSERT_EQ(on_one.status, 0);
  EXPECT_EQ(on_one.output, on_many.output);
  const std::string text = read_file(many / "out.mf");
  EXPECT_GT(text.size(), 4u << 20) << "big enough for many blocks and chunks";
  EXPECT_TRUE(read_file(one / "out.mf") == text) << "the METAFONT files differ";
}

TEST(Cli, CommandLineProblemsAreNamedWithTheUsage) {
  const std::string usage = kUsage +
                            "        VARDEK [Optionen] [HPGL-Datei] [METAFONT-Datei] [Zeichnungshoehe in mm]\n"
                            "Hilfe:  VARDEK --help\n";
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"in.plt", "out.mf"}, "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 2 angegeben\n"},
      {{"in.plt", "out.mf", "25", "x"},
       "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 4 angegeben\n"},
      {{}, "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 0 angegeben\n"},
      {{"--bogus", "in.plt", "out.mf", "25"}, "- Unbekannte Option \"--bogus\"\n"},
      {{"-c", "AB", "in.plt", "out.mf", "25"},
       "- Zeichen ungueltig: \"AB\" (ein druckbares ASCII-Zeichen ausser \", oder ein Code von 0 bis 255 mit "
       "zwei oder drei Ziffern)\n"},
      {{"--pen=11", "in.plt", "out.mf", "25"}, "- Stiftbreite ungueltig: \"11\" (Millimeter, groesser als 0 und hoechstens 10)\n"},
      {{"-k", "-p"}, "- Option \"-p\" braucht einen Wert\n"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    write_file(dir / "in.plt", kSquare);
    RunResult r = vardek(c.args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 1) << c.problem;
    EXPECT_EQ(r.output, kBanner + c.problem + usage);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"in.plt"}) << "nothing may be written";
  }
}

TEST(Cli, HelpAndVersionGoToStandardOutput) {
  ScratchDir dir;
  for (const char* option : {"-h", "--help"}) {
    RunResult r = vardek({option}, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_TRUE(r.output.starts_with("vardek ")) << r.output;
    for (const char* named : {"--standard", "--compact", "--char=C", "--pen=MM", "--font=NAME", "--help", "--version", "Beispiel:"}) {
      EXPECT_NE(r.output.find(named), std::string::npos) << named;
    }
  }
  RunResult v = vardek({"--version"}, {.cwd = dir.path()});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.output, "vardek " VARDEK_VERSION "\n");
  EXPECT_TRUE(dir.list().empty());
}

TEST(Cli, ThreeArgumentsAreTheClassicCallWhateverTheyLookLike) {
  // A drawing named -k is a drawing; with four arguments, -k is the option
  // and "--" lets a file name start with a dash.
  ScratchDir dir;
  write_file(dir / "-k", kSquare);
  RunResult classic = vardek({"-k", "out.mf", "10"}, {.cwd = dir.path()});
  EXPECT_EQ(classic.status, 0);
  EXPECT_EQ(classic.output, kBanner + reading("-k") + writing("out.mf") + "\n");
  EXPECT_EQ(read_file(dir / "out.mf"), character("out.mf, erzeugt aus -k", "10.000mm#,10.000mm#", kSquareDraws));
  RunResult dashed = vardek({"--", "-k", "dashed.mf", "10"}, {.cwd = dir.path()});
  EXPECT_EQ(dashed.status, 0);
  EXPECT_EQ(read_file(dir / "dashed.mf"),
            character("dashed.mf, erzeugt aus -k", "10.000mm#,10.000mm#", kSquareDraws));
}

TEST(Cli, CharacterAndPenReachTheClassicOutput) {
  ScratchDir dir;
  write_file(dir / "in.plt", kSquare);
  RunResult r = vardek({"-c", "065", "--pen=0,50", "in.plt", "out.mf", "10"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, kBanner + reading("in.plt") + writing("out.mf") + "\n");
  std::string expected = character("out.mf, erzeugt aus in.plt", "10.000mm#,10.000mm#", kSquareDraws);
  expected.replace(expected.find("beginchar(\"Z\","), 14, "beginchar(65,");
  expected.replace(expected.find("scaled 0.3mm"), 12, "scaled 0.5mm");
  EXPECT_EQ(read_file(dir / "out.mf"), expected);
}

TEST(Cli, FileNamesAreUsedWhole) {
  ScratchDir dir;
  std::string deep = "a directory with a rather long name/and another one below it";
  ASSERT_EQ(::mkdir((dir / "a directory with a rather long name").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir / deep).c_str(), 0700), 0);
  write_file(dir / "my drawing.plt", kSquare);
  std::string out = deep + "/my character.mf";
  RunResult r = vardek({"my drawing.plt", out, "10"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, kBanner + reading("my drawing.plt") + writing(out) + "\n");
  EXPECT_EQ(read_file(dir / out),
            character(out + ", erzeugt aus my drawing.plt", "10.000mm#,10.000mm#", kSquareDraws));
}

TEST(Cli, RefusesToOverwriteTheDrawingThroughALink) {
  ScratchDir dir;
  write_file(dir / "in.plt", kSquare);
  ASSERT_EQ(::symlink("in.plt", (dir / "out.mf").c_str()), 0);
  RunResult r = vardek({"in.plt", "out.mf", "10"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, kBanner + "- METAFONT-Datei \"out.mf\" wuerde die HPGL-Datei ueberschreiben\n");
  EXPECT_EQ(read_file(dir / "in.plt"), kSquare);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "out.mf"}));
}

TEST(Cli, ControlBytesInNamesStayOutOfTheCommentLine) {
  ScratchDir dir;
  write_file(dir / "in\tx.plt", kSquare);
  RunResult r = vardek({"in\tx.plt", "out\n.mf", "10"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, kBanner + reading("in\tx.plt") + writing("out\n.mf") + "\n");
  EXPECT_EQ(read_file(dir / "out\n.mf"),
            character("out?.mf, erzeugt aus in?x.plt", "10.000mm#,10.000mm#", kSquareDraws));
}

TEST(Cli, SpoolFileThatCannotBeCreated) {
  // The working directory is deleted before the program starts, so no file
  // can be created in it.
  ScratchDir dir;
  write_file(dir / "in.plt", kSquare);
  ASSERT_EQ(::mkdir((dir / "gone").c_str(), 0700), 0);
  RunResult r = vardek({dir / "in.plt", dir / "out.mf", "10"}, {.cwd = dir / "gone", .remove_cwd = true});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, kBanner + "- Fehler beim Erzeugen der Temporaerdatei \"VARDEK-XXXXXX.TMP\"\n");
  EXPECT_EQ(dir.list(), std::vector<std::string>{"in.plt"});
}

TEST(Cli, SpoolFileLeavesOtherFilesAlone) {
  ScratchDir dir;
  write_file(dir / "in.plt", kSquare);
  write_file(dir / "VARDEK.TMP", "old spool");
  write_file(dir / "precious", "mine");
  ASSERT_EQ(::symlink("precious", (dir / "VARDEK-aaaaaa.TMP").c_str()), 0);
  RunResult r = vardek({"in.plt", "out.mf", "10"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(dir / "VARDEK.TMP"), "old spool");
  EXPECT_EQ(read_file(dir / "precious"), "mine");
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"VARDEK-aaaaaa.TMP", "VARDEK.TMP", "in.plt", "out.mf", "precious"}));
}

std::string many_segments(int n) {
  std::string text = "PU0,0;PD;PA";
  for (int i = 1; i <= n; ++i) text += std::to_string(i % 1000) + "," + std::to_string(i % 700) + ",";
  return text + ";";
}

TEST(Cli, FailuresAreReportedAndLeaveNothingBehind) {
  {
    // The disk fills while the spool is written.
    ScratchDir dir;
    write_file(dir / "in.plt", many_segments(200000));
    RunResult r = vardek({"in.plt", "out.mf", "10"}, {.cwd = dir.path(), .file_size_limit = 100000});
    EXPECT_EQ(r.status, 1);
    const std::string head = kBanner + reading("in.plt");
    const std::string message = "\n- Fehler beim Schreiben der Temporaerdatei \"VARDEK-";
    std::size_t at = r.output.find(message);
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.substr(0, head.size()), head);
    EXPECT_GT(at, head.size()) << "the dots of the reading pass come first";
    EXPECT_EQ(r.output.find_first_not_of('.', head.size()), at);
    std::string name = r.output.substr(at + message.size() - 7);
    ASSERT_EQ(name.size(), std::string("VARDEK-abcdef.TMP\"\n").size()) << name;
    EXPECT_EQ(name.substr(13), ".TMP\"\n");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"in.plt"});
  }
  {
    // The disk fills while the METAFONT file is written: the spool (8 bytes
    // a segment) fits under the limit, the METAFONT file does not.
    ScratchDir dir;
    write_file(dir / "in.plt", many_segments(2000));
    RunResult r = vardek({"in.plt", "out.mf", "10"}, {.cwd = dir.path(), .file_size_limit = 20000});
    EXPECT_EQ(r.status, 1);
    std::string message = "\n- Fehler beim Schreiben der METAFONT-Datei \"out.mf\"\n";
    ASSERT_GE(r.output.size(), message.size());
    EXPECT_EQ(r.output.substr(r.output.size() - message.size()), message);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"in.plt"});
  }
  {
    ScratchDir dir;
    write_file(dir / "in.plt", kSquare);
    RunResult r = vardek({"in.plt", "/dev/full", "10"}, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, kBanner + reading("in.plt") + writing("/dev/full") +
                            "\n- Fehler beim Schreiben der METAFONT-Datei \"/dev/full\"\n");
    EXPECT_TRUE(file_exists("/dev/full"));
    EXPECT_EQ(dir.list(), std::vector<std::string>{"in.plt"});
  }
  {
    // Reading a process's memory at offset 0 fails with an I/O error.
    ScratchDir dir;
    RunResult r = vardek({"/proc/self/mem", "out.mf", "10"}, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, kBanner + reading("/proc/self/mem") +
                            "\n- Fehler beim Lesen der HPGL-Datei \"/proc/self/mem\"\n");
    EXPECT_TRUE(dir.list().empty());
  }
}

}  // namespace
}  // namespace vardek::test
