// The driver: the height as "%d" reads it, the order in which the
// arguments are checked, and the lines printed around the passes.

#include "app/run.h"

#include "app/options.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

namespace vardek {
namespace {

// As with "%d", leading blanks are skipped, one sign is allowed, digits are read and trailing text
// is ignored ("25mm" gives 25, "007" gives 7). No digit, as in "-", "+", "" or "mm25", fails.
// Values outside -32768..32767 are refused, including ones too long to hold at all. Zero and
// negatives pass here.
TEST(ParseHeight, ReadsAnIntegerAsPercentDDoes) {
  const struct {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"25", true, 25},        {"25mm", true, 25},       {"+25", true, 25},
      {"0", true, 0},          {"-10", true, -10},       {" \t25", true, 25},
      {"007", true, 7},        {"32767", true, 32767},   {"-32768", true, -32768},
      {"x", false, 0},         {"-", false, 0},          {"+", false, 0},
      {"", false, 0},          {"mm25", false, 0},       {"32768", false, 0},
      {"-32769", false, 0},    {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    // -1 is no expected value, so a success that left v unwritten is caught.
    std::int32_t v = -1;
    EXPECT_EQ(parse_height(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Every run prints this first, so every expected output begins with it.
const std::string kBanner = "\nVARDEK - HPGL-Zeichnung nach METAFONT-Zeichen\n\n";

// Every drawing path here does not exist, so reaching the open error proves all earlier checks
// passed. The order is: count, height, depth against height, then the file. The usage text follows
// only count and depth problems. argv[0] never appears in the output. A depth equal to the height
// ("-d 25" with 25) passes, and so does 0 with a height of -10, while 1 with -10 fails.
TEST(RunConversion, ChecksArgumentsInOrderBeforeTouchingAnyFile) {
  const struct {
    std::vector<const char*> args;
    std::string message;
  } cases[] = {
      {{"vardek", "a.plt", "a.mf"},
       "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 2 angegeben\n" + usage_text()},
      {{"/usr/bin/whatever", "a.plt", "a.mf", "25", "x"},
       "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 4 angegeben\n" + usage_text()},
      {{"vardek", "-k", "/nonexistent/plot.plt", "a.mf", "x"}, "- Zeichnungshoehe ungueltig\n"},
      {{"vardek", "/nonexistent/plot.plt", "a.mf", "x"}, "- Zeichnungshoehe ungueltig\n"},
      {{"vardek", "/nonexistent/plot.plt", "a.mf", "-"}, "- Zeichnungshoehe ungueltig\n"},
      {{"vardek", "/nonexistent/plot.plt", "a.mf", "40000"}, "- Zeichnungshoehe ungueltig\n"},
      {{"vardek", "/nonexistent/plot.plt", "a.mf", "25mm"},
       "- Fehler beim Oeffnen der HPGL-Datei \"/nonexistent/plot.plt\"\n"},
      // A depth lies within the character's height, which the driver reads.
      {{"vardek", "-d", "25,001", "/nonexistent/plot.plt", "a.mf", "25"}, depth_problem("25,001") + usage_text()},
      {{"vardek", "-d", "1", "/nonexistent/plot.plt", "a.mf", "-10"}, depth_problem("1") + usage_text()},
      {{"vardek", "-d", "25", "/nonexistent/plot.plt", "a.mf", "25"},
       "- Fehler beim Oeffnen der HPGL-Datei \"/nonexistent/plot.plt\"\n"},
      {{"vardek", "-d", "0", "/nonexistent/plot.plt", "a.mf", "-10"},
       "- Fehler beim Oeffnen der HPGL-Datei \"/nonexistent/plot.plt\"\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream text;
    // Output goes to a string stream, so the whole text is compared exactly.
    Console console(text, false);
    EXPECT_EQ(run_conversion(static_cast<int>(c.args.size()), c.args.data(), console), 1);
    EXPECT_EQ(text.str(), kBanner + c.message);
  }
}

// The driver's lines around the passes, in order: the reading pass, then
// the writing pass or why there is none, what it came to, the warnings.
TEST(RunConversion, PrintsEachPassAndWhatItCameTo) {
  // after_reading is everything printed after the reading line. Warnings keep status 0, while a
  // drawing without height or an unreadable font file gives status 1.
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string drawing;
    const char* height;
    int status;
    std::string after_reading;  // behind "- Lese HPGL-Datei ..."
  } cases[] = {
      {"classic", {}, test::kSquare, "10", 0, "\n\n- Schreibe METAFONT-Datei \"OUT\"\n\n"},
      {"no height", {}, "PU0,5;PD100,5;", "10", 1, "\n\n- Zeichnung hat keine Hoehe\n"},
      {"compact, no height", {"-k"}, "PU0,5;PD100,5;", "10", 1, "\n\n- Zeichnung hat keine Hoehe\n"},
      {"compact, no ink", {"-k"}, "", "10", 0,
       "\n\n- Schreibe METAFONT-Datei \"OUT\"\n\n- Warnung: Die Zeichnung hinterlaesst keine Tinte (leere Datei, "
       "kein HPGL, Stift nur oben oder SP0)\n"},
      {"standard, too tall", {"--standard", "-p", "1"}, test::kSquare, "200", 0,
       "\n\n- Schreibe METAFONT-Datei \"OUT\"\n\n- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi nicht: mit "
       "dem Stift reicht es 200.500 mm weit, hoechstens 173.355 mm gehen (kleinere Zeichnungshoehe oder niedrigere "
       "Aufloesung)\n"},
      {"standard, an unreadable font", {"--standard", "--font", "/nonexistent.jhf"}, "LBA\x03", "10", 1,
       "\n- Schriftdatei \"/nonexistent.jhf\" nicht lesbar\n"},
  };
  for (const auto& c : cases) {
    // Each case gets its own scratch directory, so no output from one case is seen by another.
    test::ScratchDir dir;
    test::write_file(dir / "in.plt", c.drawing);
    const std::string in = dir / "in.plt", out = dir / "out.mf";
    std::vector<const char*> args = {"vardek"};
    for (const std::string& option : c.options) args.push_back(option.c_str());
    // Options go before the three arguments, since options are read only there.
    args.insert(args.end(), {in.c_str(), out.c_str(), c.height});
    std::ostringstream text;
    Console console(text, false);
    EXPECT_EQ(run_conversion(static_cast<int>(args.size()), args.data(), console), c.status) << c.name;
    std::string expected = kBanner + "- Lese HPGL-Datei \"" + in + "\"\n" + c.after_reading;
    // Each "OUT" in the expected text becomes this run's output path, which differs per scratch
    // directory.
    for (std::size_t at; (at = expected.find("OUT")) != std::string::npos;) expected.replace(at, 3, out);
    EXPECT_EQ(text.str(), expected) << c.name;
    // The METAFONT file exists exactly when the run returned 0. "no height" fails after reading
    // and leaves none.
    EXPECT_EQ(test::file_exists(out), c.status == 0) << c.name;
  }
}

// The same path given as drawing and output is refused with status 1 before any reading line, and
// the drawing's bytes stay as written.
TEST(RunConversion, RefusesToWriteOverTheDrawing) {
  test::ScratchDir dir;
  test::write_file(dir / "in.plt", test::kSquare);
  const std::string in = dir / "in.plt";
  const char* args[] = {"vardek", in.c_str(), in.c_str(), "10"};
  std::ostringstream text;
  Console console(text, false);
  EXPECT_EQ(run_conversion(4, args, console), 1);
  EXPECT_EQ(text.str(), kBanner + "- METAFONT-Datei \"" + in + "\" wuerde die HPGL-Datei ueberschreiben\n");
  EXPECT_EQ(test::read_file(in), test::kSquare);
}

// --append looks at the METAFONT file before the reading pass: a file that
// is no font of vardek's, or cannot be read, ends the run there.
TEST(RunConversion, RefusesToAppendToAFileThatIsNoFont) {
  const struct {
    const char* name;
    // An empty contents field makes the case create a directory at the output path instead of a
    // file.
    std::string contents;  // empty: a directory
    std::string line;
  } cases[] = {
      {"a classic output", "% METAFONT-Quelltext out.mf, erzeugt aus in.plt\nmode_setup;\nend;\n",
       "- METAFONT-Datei \"OUT\" ist kein vardek-Zeichensatz, bleibt unveraendert\n"},
      {"another program's text", "hello\n",
       "- METAFONT-Datei \"OUT\" ist kein vardek-Zeichensatz, bleibt unveraendert\n"},
      {"a directory", "", "- Fehler beim Lesen der METAFONT-Datei \"OUT\"\n"},
  };
  for (const auto& c : cases) {
    test::ScratchDir dir;
    test::write_file(dir / "in.plt", test::kSquare);
    const std::string in = dir / "in.plt", out = dir / "out.mf";
    if (c.contents.empty()) {
      ::mkdir(out.c_str(), 0755);
    } else {
      test::write_file(out, c.contents);
    }
    const char* args[] = {"vardek", "--append", in.c_str(), out.c_str(), "10"};
    std::ostringstream text;
    Console console(text, false);
    EXPECT_EQ(run_conversion(5, args, console), 1) << c.name;
    std::string expected = kBanner + c.line;
    // Each message holds one "OUT", so a single replace is enough.
    expected.replace(expected.find("OUT"), 3, out);
    EXPECT_EQ(text.str(), expected) << c.name;
    // Only a file has contents to compare; the directory case is skipped.
    if (!c.contents.empty()) {
      EXPECT_EQ(test::read_file(out), c.contents) << c.name;
    }
    // The listing must hold just the two names, so the refused append leaves no other entry in the
    // directory.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "out.mf"})) << c.name;
  }
}

}  // namespace
}  // namespace vardek
