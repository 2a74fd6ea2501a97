// The command line of the built program: one table of command lines run in
// scratch directories (console, exit status, the METAFONT file and every
// other file left), and the runs that need more than a table row: one
// processor against many, and a disk that fills.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/program_test.h"
#include "support/test_support.h"

namespace vardek::test {
namespace {

std::string character(const std::string& comment, const std::string& beginchar,
                      const std::string& draws) {
  return "% METAFONT-Quelltext " + comment + "\nmode_setup;\nbeginchar(\"Z\"," + beginchar +
         ",0);\npickup pencircle scaled 0.3mm;\n" + draws + "endchar;\nend;\n";
}

// The head of a font of a character 10 mm high, which every output but
// the classic call's has after its comment line: vardek's mark, then
// after mode_setup the design size and TeX's parameters (a third, a sixth
// and a ninth of the quad for space, stretch, shrink and extra space).
const std::string kFontMark = "% vardek-Zeichensatz\n";
const std::string kFontParameters10 =
    "font_size 10.000mm#;\nfont_slant 0;\nfont_normal_space 3.333mm#;\nfont_normal_stretch 1.667mm#;\n"
    "font_normal_shrink 1.111mm#;\nfont_x_height 10.000mm#;\nfont_quad 10.000mm#;\nfont_extra_space 1.111mm#;\n"
    "font_coding_scheme \"FONTSPECIFIC\";\nfont_identifier \"VARDEK\";\n";

// `text`, the output of a character 10 mm high, as a font.
std::string as_font(std::string text) {
  text.insert(text.find('\n') + 1, kFontMark);
  const std::string mode = "mode_setup;\n";
  text.insert(text.find(mode) + mode.size(), kFontParameters10);
  return text;
}

const std::string kSquareDraws =
    "draw (0.000mm,0.000mm)--(10.000mm,0.000mm);\n"
    "draw (10.000mm,0.000mm)--(10.000mm,10.000mm);\n"
    "draw (10.000mm,10.000mm)--(0.000mm,10.000mm);\n"
    "draw (0.000mm,10.000mm)--(0.000mm,0.000mm);\n";

// The console of a conversion that goes well.
std::string converts(const std::string& drawing, const std::string& metafont) {
  return kBanner + reading(drawing) + writing(metafont) + "\n";
}

// A conversion of in.plt into out.mf.
Left out_mf(const std::string& beginchar, const std::string& draws) {
  return {"out.mf", character("out.mf, erzeugt aus in.plt", beginchar, draws)};
}

std::vector<CommandLineCase> conversions() {
  std::string ten_segments = "PU0,0;PD;PA1,1,2,0,3,1,4,0,5,1,6,0,7,1,8,0,9,1,10,0;";
  std::string ten_draws;
  for (int i = 0; i < 10; ++i) {
    auto x = [](int v) { return std::to_string(v) + ".000mm"; };
    ten_draws += "draw (" + x(i) + "," + x(i % 2) + ")--(" + x(i + 1) + "," + x((i + 1) % 2) + ");\n";
  }
  const std::vector<Entry> square = {given_file("in.plt", kSquare)};
  auto drawing = [](const std::string& hpgl) { return std::vector<Entry>{given_file("in.plt", hpgl)}; };
  const std::vector<std::string> args = {"in.plt", "out.mf", "10"};
  return {
      {"worked example", square, args, 0, converts("in.plt", "out.mf"), {out_mf("10.000mm#,10.000mm#", kSquareDraws)}},
      {"one segment", drawing("PU100,100;PD200,300;"), args, 0, converts("in.plt", "out.mf"),
       {out_mf("5.000mm#,10.000mm#", "draw (0.000mm,0.000mm)--(5.000mm,10.000mm);\n")}},
      {"a dot per ten segments in each pass", drawing(ten_segments), {"in.plt", "out.mf", "1"}, 0,
       kBanner + reading("in.plt") + "." + writing("out.mf") + ".\n", {out_mf("10.000mm#,1.000mm#", ten_draws)}},
      {"DOS line ends and Ctrl-Z",
       drawing("IN;\r\nSP1;\r\nPU100,100;PD200,100;\r\nPA200,200,100,200,100,100;\r\n\x1APU;PA0,0;"), args, 0,
       converts("in.plt", "out.mf"), {out_mf("10.000mm#,10.000mm#", kSquareDraws)}},
      {"empty drawing", drawing(""), {"in.plt", "out.mf", "25mm"}, 0, converts("in.plt", "out.mf"),
       {out_mf("25.000mm#,25.000mm#", "")}},
      {"height with sign and blanks", drawing("PU0,0;PD400,0;PR0,300,-400,0;"), {"in.plt", "out.mf", " +25"}, 0,
       converts("in.plt", "out.mf"),
       {out_mf("33.333mm#,25.000mm#",
               "draw (0.000mm,0.000mm)--(33.333mm,0.000mm);\n"
               "draw (33.333mm,0.000mm)--(33.333mm,25.000mm);\n"
               "draw (33.333mm,25.000mm)--(0.000mm,25.000mm);\n")}},
      {"long statement with long tokens",
       drawing("PU0,0;PD;PA" + std::string(300, '0') + "10," + std::string(300, '0') + "20,-,5;PA--5,5;"), args, 0,
       converts("in.plt", "out.mf"), {out_mf("5.000mm#,10.000mm#", "draw (0.000mm,0.000mm)--(5.000mm,10.000mm);\n")}},
      {"height out of range", square, {"in.plt", "out.mf", "32768"}, 1, kBanner + "- Zeichnungshoehe ungueltig\n"},
      {"missing drawing", drawing(""), {"plot.plt", "out.mf", "25"}, 1,
       kBanner + "- Fehler beim Oeffnen der HPGL-Datei \"plot.plt\"\n"},
      {"drawing is a directory", drawing(""), {".", "out.mf", "25"}, 1,
       kBanner + "- Fehler beim Oeffnen der HPGL-Datei \".\"\n"},
      {"drawing at negative coordinates fills the height", drawing("PU-500,-400;PD-100,-200;"), args, 0,
       converts("in.plt", "out.mf"),
       {out_mf("20.000mm#,10.000mm#", "draw (0.000mm,0.000mm)--(20.000mm,10.000mm);\n")}},
      {"span of 65535 units", drawing("PU-32768,0;PD32767,65;"), {"in.plt", "out.mf", "1"}, 0,
       converts("in.plt", "out.mf"),
       {out_mf("1008.231mm#,1.000mm#", "draw (0.000mm,0.000mm)--(1008.231mm,1.000mm);\n")}},
      {"drawing without height", drawing("PU0,5;PD100,5;PD300,5;"), {"in.plt", "out.mf", "25"}, 1,
       kBanner + reading("in.plt") + "\n\n- Zeichnung hat keine Hoehe\n"},
      {"METAFONT directory missing", square, {"in.plt", "no/out.mf", "10"}, 1,
       kBanner + reading("in.plt") + writing("no/out.mf") +
           "- Fehler beim Erzeugen der METAFONT-Datei \"no/out.mf\"\n"},
      {"METAFONT file is the drawing", square, {"in.plt", "./in.plt", "10"}, 1,
       kBanner + "- METAFONT-Datei \"./in.plt\" wuerde die HPGL-Datei ueberschreiben\n"},
      {"a label needs its font", drawing("IN;SP1;PU0,0;PD400,300;LBHi\x03"),
       {"-s", "-f", "nosuch", "in.plt", "out.mf", "10"}, 1,
       kBanner + reading("in.plt") + "\n- Schriftdatei \"/usr/share/hershey-fonts/nosuch.jhf\" nicht lesbar\n"},
      {"a font file named by its path", drawing("IN;SP1;PU0,0;LBHi\x03"),
       {"--standard", "--font=./f.jhf", "in.plt", "out.mf", "10"}, 1,
       kBanner + reading("in.plt") + "\n- Schriftdatei \"./f.jhf\" nicht lesbar\n"},
      {"a drawing without labels needs no font", drawing("IN;SP1;PU0,0;PD400,300;LB\x03"),
       {"-s", "-f", "nosuch", "in.plt", "out.mf", "10"}, 0, converts("in.plt", "out.mf"),
       {{"out.mf",
         as_font("% METAFONT-Quelltext out.mf, erzeugt aus in.plt\nmode_setup;\nbeginchar(\"Z\",13.333mm#,10.000mm#,0);\n"
                 "pickup pencircle scaled 0.3mm;\ndraw (0.000mm,0.000mm)--(13.333mm,10.000mm);\nendchar;\nend;\n")}}},
  };
}

// A font that is no regular file is refused at once: opening a FIFO nobody
// writes to would wait for ever; a device or a directory holds no font
// either. The run ends with the font message and leaves the old METAFONT
// file alone.
std::vector<CommandLineCase> fonts_that_are_no_files() {
  const std::vector<Entry> given = {given_fifo("fifo"), given_fifo("fifo.jhf"), given_directory("fonts"),
                                    given_file("in.plt", "IN;SP1;PU0,0;PD400,300;LBA\x03"),
                                    given_file("out.mf", "old\n")};
  auto refused = [](const std::string& path) {
    return kBanner + reading("in.plt") + "\n- Schriftdatei \"" + path + "\" nicht lesbar\n";
  };
  return {
      {"a font that is a FIFO", given, {"--standard", "--font=./fifo", "in.plt", "out.mf", "10"}, 1, refused("./fifo")},
      {"a font that is a FIFO named by -f", given, {"--standard", "-f", "fifo.jhf", "in.plt", "out.mf", "10"}, 1,
       refused("fifo.jhf")},
      {"a font that is a device", given, {"--standard", "--font", "/dev/zero", "in.plt", "out.mf", "10"}, 1,
       refused("/dev/zero")},
      {"a font that is a directory", given, {"--standard", "-f", "./fonts", "in.plt", "out.mf", "10"}, 1,
       refused("./fonts")},
  };
}

// A command line the program cannot take: the problem, then the usage;
// nothing is written.
std::vector<CommandLineCase> command_line_problems() {
  const std::string usage = kUsage +
                            "        VARDEK [Optionen] [HPGL-Datei] [METAFONT-Datei] [Zeichnungshoehe in mm]\n"
                            "Hilfe:  VARDEK --help\n";
  const std::vector<Entry> square = {given_file("in.plt", kSquare)};
  auto problem = [&](const std::string& text) { return kBanner + text + usage; };
  return {
      {"two arguments", square, {"in.plt", "out.mf"}, 1,
       problem("- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 2 angegeben\n")},
      {"four arguments", square, {"in.plt", "out.mf", "25", "x"}, 1,
       problem("- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 4 angegeben\n")},
      {"no arguments", square, {}, 1,
       problem("- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 0 angegeben\n")},
      {"an unknown option", square, {"--bogus", "in.plt", "out.mf", "25"}, 1,
       problem("- Unbekannte Option \"--bogus\"\n")},
      {"a character of two letters", square, {"-c", "AB", "in.plt", "out.mf", "25"}, 1,
       problem("- Zeichen ungueltig: \"AB\" (ein druckbares ASCII-Zeichen ausser \", oder ein Code von 0 bis 255 "
               "mit zwei oder drei Ziffern)\n")},
      {"a pen too wide", square, {"--pen=11", "in.plt", "out.mf", "25"}, 1,
       problem("- Stiftbreite ungueltig: \"11\" (Millimeter, groesser als 0 und hoechstens 10)\n")},
      {"an option without its value", square, {"-k", "-p"}, 1, problem("- Option \"-p\" braucht einen Wert\n")},
      {"a value with a control byte", square, {"-p", "1\x1b[8m", "in.plt", "out.mf", "25"}, 1,
       problem("- Stiftbreite ungueltig: \"1\\033[8m\" (Millimeter, groesser als 0 und hoechstens 10)\n")},
  };
}

// Help and version go to standard output, with no banner.
std::vector<CommandLineCase> help_and_version() {
  const std::vector<std::string> named = {"--standard", "--font=NAME", "--compact",   "--char=C",
                                          "--pen=MM",   "--depth=MM",  "--append",    "--help",
                                          "--version",  "Beispiel:",   "--name=NAME", "--unicode=U+XXXX"};
  return {
      {"help by -h", {}, {"-h"}, 0, "vardek ", {}, named},
      {"help by --help", {}, {"--help"}, 0, "vardek ", {}, named},
      {"the version", {}, {"--version"}, 0, "vardek " VARDEK_VERSION "\n"},
  };
}

// Names as the user gives them, and the files around the run.
std::vector<CommandLineCase> names_and_files() {
  const std::vector<Entry> square = {given_file("in.plt", kSquare)};
  std::string expected = character("out.mf, erzeugt aus in.plt", "10.000mm#,10.000mm#", kSquareDraws);
  expected.replace(expected.find("beginchar(\"Z\","), 14, "beginchar(65,");
  expected.replace(expected.find("scaled 0.3mm"), 12, "scaled 0.5mm");
  const std::string deep = "a directory with a rather long name/and another one below it";
  const std::string out = deep + "/my character.mf";
  return {
      // Three arguments are the classic call whatever they look like: a
      // drawing named -k is a drawing; with four arguments, -k is the
      // option and "--" lets a file name start with a dash.
      {"a drawing named -k", {given_file("-k", kSquare)}, {"-k", "out.mf", "10"}, 0, converts("-k", "out.mf"),
       {{"out.mf", character("out.mf, erzeugt aus -k", "10.000mm#,10.000mm#", kSquareDraws)}}},
      {"-- before a drawing named -k", {given_file("-k", kSquare)}, {"--", "-k", "dashed.mf", "10"}, 0,
       converts("-k", "dashed.mf"),
       {{"dashed.mf", as_font(character("dashed.mf, erzeugt aus -k", "10.000mm#,10.000mm#", kSquareDraws))}}},
      {"character and pen reach the classic output", square, {"-c", "065", "--pen=0,50", "in.plt", "out.mf", "10"}, 0,
       converts("in.plt", "out.mf"), {{"out.mf", as_font(expected)}}},
      {"file names are used whole",
       {given_directory("a directory with a rather long name"), given_directory(deep),
        given_file("my drawing.plt", kSquare)},
       {"my drawing.plt", out, "10"}, 0, converts("my drawing.plt", out),
       {{out, character(out + ", erzeugt aus my drawing.plt", "10.000mm#,10.000mm#", kSquareDraws)}}},
      // Control bytes reach neither the comment line nor the terminal.
      {"control bytes in names stay out of the comment line and the console", {given_file("in\tx.plt", kSquare)},
       {"in\tx.plt", "out\n.mf", "10"}, 0, converts("in\\011x.plt", "out\\012.mf"),
       {{"out\n.mf", character("out?.mf, erzeugt aus in?x.plt", "10.000mm#,10.000mm#", kSquareDraws)}}},
      {"escape sequences in names are shown, not carried out",
       {given_file("x\x1b]2;owned\x07\xc2\x9b.plt", kSquare)}, {"x\x1b]2;owned\x07\xc2\x9b.plt", "\xc3\xa4\x1b[2J.mf", "10"},
       0, converts("x\\033]2;owned\\007\\302\\233.plt", "\xc3\xa4\\033[2J.mf"),
       {{"\xc3\xa4\x1b[2J.mf",
         character("\xc3\xa4?[2J.mf, erzeugt aus x?]2;owned?\xc2\x9b.plt", "10.000mm#,10.000mm#", kSquareDraws)}}},
      {"refuses to overwrite the drawing through a link",
       {given_file("in.plt", kSquare), given_link("out.mf", "in.plt")}, {"in.plt", "out.mf", "10"}, 1,
       kBanner + "- METAFONT-Datei \"out.mf\" wuerde die HPGL-Datei ueberschreiben\n"},
      // The working directory is deleted before the program starts, so no
      // file can be created in it.
      {"a spool file that cannot be created", {given_file("in.plt", kSquare), given_directory("gone")},
       {kScratch + "/in.plt", kScratch + "/out.mf", "10"}, 1,
       kBanner + "- Fehler beim Erzeugen der Temporaerdatei \"VARDEK-XXXXXX.TMP\"\n", {}, {}, "gone", true},
      {"the spool file leaves other files alone",
       {given_file("in.plt", kSquare), given_file("VARDEK.TMP", "old spool"), given_file("precious", "mine"),
        given_link("VARDEK-aaaaaa.TMP", "precious")},
       {"in.plt", "out.mf", "10"}, 0, converts("in.plt", "out.mf"), {out_mf("10.000mm#,10.000mm#", kSquareDraws)}},
      {"a METAFONT file that cannot take the bytes", square, {"in.plt", "/dev/full", "10"}, 1,
       kBanner + reading("in.plt") + writing("/dev/full") +
           "\n- Fehler beim Schreiben der METAFONT-Datei \"/dev/full\"\n",
       {{"/dev/full"}}},
      // Reading a process's memory at offset 0 fails with an I/O error.
      {"a drawing that cannot be read", {}, {"/proc/self/mem", "out.mf", "10"}, 1,
       kBanner + reading("/proc/self/mem") + "\n- Fehler beim Lesen der HPGL-Datei \"/proc/self/mem\"\n"},
  };
}

std::vector<CommandLineCase> command_lines() {
  std::vector<CommandLineCase> all;
  for (auto table : {conversions, fonts_that_are_no_files, command_line_problems, help_and_version, names_and_files}) {
    for (CommandLineCase& c : table()) all.push_back(std::move(c));
  }
  return all;
}

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ConsoleStatusAndFiles) { expect_run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cli, CommandLine, testing::ValuesIn(command_lines()),
                         [](const testing::TestParamInfo<CommandLineCase>& info) {
                           return test_name(info.param.name);
                         });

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

// --font sets the font of the stick font, the default typeface, alone: a
// label in it follows the option, a label in CG Times (SD) does not.
TEST(Cli, FontOptionSetsTheStickFontsFont) {
  ScratchDir dir;
  write_file(dir / "stick.plt", "IN;SP1;PU0,0;PD400,300;PU0,0;LBAg\x03");
  write_file(dir / "times.plt", "IN;SP1;PU0,0;PD400,300;PU0,0;SD7,4101;LBAg\x03");
  // The METAFONT file after its comment line, which names the files.
  auto converted = [&](const std::string& drawing, const std::string& font) {
    std::vector<std::string> args = {"--standard", drawing, "out.mf", "10"};
    if (!font.empty()) args.insert(args.begin(), "--font=" + font);
    const RunResult r = vardek(args, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0) << drawing << " " << font << ": " << r.output;
    const std::string text = read_file(dir / "out.mf");
    return text.substr(text.find('\n'));
  };
  const std::string stick = converted("stick.plt", "");
  EXPECT_EQ(converted("stick.plt", "rowmans"), stick) << "rowmans is the default";
  EXPECT_NE(converted("stick.plt", "timesr"), stick);
  const std::string times = converted("times.plt", "");
  EXPECT_NE(times, stick);
  EXPECT_EQ(converted("times.plt", "timesr"), times) << "CG Times is timesr whatever --font says";
  EXPECT_EQ(converted("times.plt", "futural"), times);
  EXPECT_EQ(converted("stick.plt", "timesr"), times) << "the stick font in timesr draws as CG Times";
}

std::string many_segments(int n) {
  std::string text = "PU0,0;PD;PA";
  for (int i = 1; i <= n; ++i) text += std::to_string(i % 1000) + "," + std::to_string(i % 700) + ",";
  return text + ";";
}

// A disk that fills, as a file size limit makes it: the run says so and
// leaves nothing behind.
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
}

}  // namespace
}  // namespace vardek::test
