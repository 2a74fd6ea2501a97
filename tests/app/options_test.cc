// The command line: options, the three arguments, and the values of the
// character and pen options.

#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vardek {
namespace {

// Puts a program name in front so that args holds only what follows it, as in argv. args is taken
// by value, so the insert leaves the caller's vector alone and the vector outlives the call that
// reads its data.
CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vardek");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

// Options are read only before the first argument. With exactly three arguments, "-k" is the
// drawing's name (second case). "in.plt -k out.mf 25" counts as four arguments and is refused.
// Without options the character is "\"Z\"" and the pen "0.3".
TEST(CommandLine, ReadsOptionsThenThreeArguments) {
  using Action = CommandLine::Action;
  // character is the code as the parser stores it: a letter comes quoted ("A" gives "\"A\""), a
  // number comes bare with leading zeros dropped ("07" gives "7"). The pen's comma is stored as a
  // point ("0,5" gives "0.5").
  const struct {
    std::vector<const char*> args;
    Action action;
    std::string hpgl, character, pen;
    Conversion conversion;
    std::string problem;
  } cases[] = {
      {{"in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"Z\"", "0.3", Conversion::kClassic, ""},
      {{"-k", "out.mf", "25"}, Action::kConvert, "-k", "\"Z\"", "0.3", Conversion::kClassic, ""},
      {{"-k", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"Z\"", "0.3", Conversion::kCompact, ""},
      {{"--compact", "--char=A", "-p", "0,5", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"A\"", "0.5",
       Conversion::kCompact, ""},
      {{"-kc7", "--", "-x.plt", "out.mf", "25"}, Action::kConvert, "-x.plt", "\"7\"", "0.3", Conversion::kCompact, ""},
      {{"-c", "07", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "7", "0.3", Conversion::kClassic, ""},
      {{"--char", "255", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "255", "0.3", Conversion::kClassic, ""},
      // --standard writes compact output whatever comes before or after it.
      {{"-s", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"Z\"", "0.3", Conversion::kStandard, ""},
      {{"-s", "-k", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"Z\"", "0.3", Conversion::kStandard, ""},
      {{"-k", "--standard", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"Z\"", "0.3",
       Conversion::kStandard, ""},
      {{"-h"}, Action::kHelp, "", "\"Z\"", "0.3", Conversion::kClassic, ""},
      {{"-k", "--help", "x", "y"}, Action::kHelp, "", "\"Z\"", "0.3", Conversion::kCompact, ""},
      {{"--version"}, Action::kVersion, "", "\"Z\"", "0.3", Conversion::kClassic, ""},
      {{"in.plt", "-k", "out.mf", "25"}, Action::kRefuse, "", "", "", Conversion::kClassic,
       "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 4 angegeben\n"},
      {{"-k", "in.plt"}, Action::kRefuse, "", "", "", Conversion::kClassic,
       "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 1 angegeben\n"},
      {{"-x", "in.plt", "out.mf", "25"}, Action::kRefuse, "", "", "", Conversion::kClassic,
       "- Unbekannte Option \"-x\"\n"},
      {{"--chars=A", "in.plt", "out.mf", "25"}, Action::kRefuse, "", "", "", Conversion::kClassic,
       "- Unbekannte Option \"--chars\"\n"},
      {{"--compact=yes", "in.plt", "out.mf", "25"}, Action::kRefuse, "", "", "", Conversion::kClassic,
       "- Option \"--compact\" nimmt keinen Wert\n"},
      {{"-k", "--char"}, Action::kRefuse, "", "", "", Conversion::kClassic,
       "- Option \"--char\" braucht einen Wert\n"},
      {{"-k", "-c"}, Action::kRefuse, "", "", "", Conversion::kClassic, "- Option \"-c\" braucht einen Wert\n"},
  };
  // Each case checks the action first. For a refusal only the message counts; otherwise the
  // settings are checked, and for a conversion also the names and the height.
  for (const auto& c : cases) {
    // The guard gives an empty label for an empty argument list; every case here has at least one
    // argument.
    const std::string trace = c.args.empty() ? "" : std::string(c.args[0]) + " ...";
    const CommandLine line = parse(c.args);
    // ASSERT ends the test on a wrong action, since the later fields would then mean nothing;
    // line.problem is printed to show why.
    ASSERT_EQ(line.action, c.action) << trace << line.problem;
    // A refused line's settings are not compared, only its message.
    if (c.action == Action::kRefuse) {
      EXPECT_EQ(line.problem, c.problem) << trace;
      continue;
    }
    // Help and version are still checked for options read before them: "-k --help x y" keeps
    // kCompact, and the arguments after --help are not counted.
    EXPECT_EQ(line.settings.conversion, c.conversion) << trace;
    EXPECT_EQ(line.settings.character.code, c.character) << trace;
    EXPECT_EQ(line.settings.character.pen.text, c.pen) << trace;
    // Only a conversion carries file names and a height. The METAFONT name and the height are the
    // same in every convert case, so they are not fields of the table.
    if (c.action == Action::kConvert) {
      EXPECT_EQ(line.settings.character.drawing_name, c.hpgl) << trace;
      EXPECT_EQ(line.settings.character.metafont_name, "out.mf") << trace;
      EXPECT_EQ(line.height_text, "25") << trace;
    }
  }
}

// --tex, -t, asks for the TeX files; a three-argument call never does,
// whatever its arguments look like.
TEST(CommandLine, TexFiles) {
  // tex is the expected settings.tex. An empty problem means the line must be accepted. "-t out.mf
  // 25" has three arguments, so "-t" is the drawing, not an option. "-sta" bundles -s, -t and -a.
  const struct {
    std::vector<const char*> args;
    bool tex;
    std::string problem;
  } cases[] = {
      {{"in.plt", "out.mf", "25"}, false, ""},
      {{"-t", "out.mf", "25"}, false, ""},
      {{"-t", "in.plt", "out.mf", "25"}, true, ""},
      {{"--standard", "--tex", "in.plt", "out.mf", "25"}, true, ""},
      {{"-sta", "-c", "B", "in.plt", "out.mf", "25"}, true, ""},
      {{"-s", "in.plt", "out.mf", "25"}, false, ""},
      {{"--tex=yes", "in.plt", "out.mf", "25"}, false, "- Option \"--tex\" nimmt keinen Wert\n"},
  };
  // Unlike the first test, settings.tex is compared for refusals too; "--tex=yes" expects it
  // false.
  for (const auto& c : cases) {
    const CommandLine line = parse(c.args);
    // args[0] labels failures; every case has at least one argument.
    EXPECT_EQ(line.problem, c.problem) << c.args[0];
    EXPECT_EQ(line.settings.tex, c.tex) << c.args[0];
    if (c.problem.empty()) {
      // An accepted line must be a conversion whose second argument became the METAFONT name.
      EXPECT_EQ(line.action, CommandLine::Action::kConvert) << c.args[0];
      EXPECT_EQ(line.settings.character.metafont_name, "out.mf") << c.args[0];
    }
  }
}

// Every command line with options makes a font; the classic call none.
TEST(CommandLine, FontAppendAndDepth) {
  // depth is in thousandths of a millimetre and a comma is a decimal mark: "2,5" gives 2500,
  // "7.125" gives 7125. "--" alone already makes a font and a depth of 0 without append. In "-kad
  // 7.125" the bundled -d takes the next argument as its value.
  const struct {
    std::vector<const char*> args;
    bool font, append;
    std::int32_t depth;
    std::string problem;
  } cases[] = {
      {{"in.plt", "out.mf", "25"}, false, false, 0, ""},
      {{"--", "in.plt", "out.mf", "25"}, true, false, 0, ""},
      {{"-c", "A", "in.plt", "out.mf", "25"}, true, false, 0, ""},
      {{"-a", "in.plt", "out.mf", "25"}, true, true, 0, ""},
      {{"--append", "-s", "--depth=2,5", "in.plt", "out.mf", "25"}, true, true, 2500, ""},
      {{"-kad", "7.125", "in.plt", "out.mf", "25"}, true, true, 7125, ""},
      {{"-d", "-1", "in.plt", "out.mf", "25"}, false, false, 0,
       "- Unterlaenge ungueltig: \"-1\" (Millimeter von 0 bis zur Zeichnungshoehe, hoechstens drei "
       "Nachkommastellen)\n"},
      {{"--depth", "0.0001", "in.plt", "out.mf", "25"}, false, false, 0,
       "- Unterlaenge ungueltig: \"0.0001\" (Millimeter von 0 bis zur Zeichnungshoehe, hoechstens drei "
       "Nachkommastellen)\n"},
      {{"-a", "--depth"}, false, false, 0, "- Option \"--depth\" braucht einen Wert\n"},
      {{"--append=yes", "in.plt", "out.mf", "25"}, false, false, 0, "- Option \"--append\" nimmt keinen Wert\n"},
  };
  // args[0] labels failures; every case has at least one argument.
  for (const auto& c : cases) {
    const std::string trace = std::string(c.args[0]) + " ...";
    const CommandLine line = parse(c.args);
    // A refused case checks only the action and the exact message, e.g. "0.0001" has four decimals
    // and "-1" a sign.
    if (!c.problem.empty()) {
      EXPECT_EQ(line.action, CommandLine::Action::kRefuse) << trace;
      EXPECT_EQ(line.problem, c.problem) << trace;
      continue;
    }
    // ASSERT stops at a wrong action, since font, append and depth would be meaningless.
    ASSERT_EQ(line.action, CommandLine::Action::kConvert) << trace << line.problem;
    EXPECT_EQ(line.settings.character.font, c.font) << trace;
    EXPECT_EQ(line.settings.character.append, c.append) << trace;
    EXPECT_EQ(line.settings.character.depth_thousandths, c.depth) << trace;
  }
}

// -n and -u reach the character; a value they refuse is the problem.
TEST(CommandLine, NameAndCodePoint) {
  // Without -u, unicode is -1 and tex_name empty. The prefix may be "U+" or "u+", with hex digits
  // in either case ("u+1f31e" gives 0x1F31E). A bare "2302" and U+110000, one past the highest
  // allowed, are refused. In "-an x" the bundled -n takes the next argument.
  const struct {
    std::vector<const char*> args;
    std::string name;
    std::int32_t unicode;
    std::string problem;
  } cases[] = {
      {{"-s", "in.plt", "out.mf", "25"}, "", -1, ""},
      {{"-n", "house", "-u", "U+2302", "in.plt", "out.mf", "25"}, "house", 0x2302, ""},
      {{"--name=Sun", "--unicode=u+1f31e", "in.plt", "out.mf", "25"}, "Sun", 0x1F31E, ""},
      {{"-an", "x", "in.plt", "out.mf", "25"}, "x", -1, ""},
      {{"-n", "sun_", "in.plt", "out.mf", "25"},
       "",
       -1,
       "- Name ungueltig: \"sun_\" (1 bis 64 Buchstaben A-Z und a-z, der Name des LaTeX-Befehls)\n"},
      {{"--name=", "in.plt", "out.mf", "25"},
       "",
       -1,
       "- Name ungueltig: \"\" (1 bis 64 Buchstaben A-Z und a-z, der Name des LaTeX-Befehls)\n"},
      {{"-u", "2302", "in.plt", "out.mf", "25"},
       "",
       -1,
       "- Unicode-Zeichen ungueltig: \"2302\" (U+ und bis zu sechs Hexadezimalziffern, U+0020 bis U+10FFFF, "
       "ohne Steuerzeichen und Surrogate)\n"},
      {{"-u", "U+110000", "in.plt", "out.mf", "25"},
       "",
       -1,
       "- Unicode-Zeichen ungueltig: \"U+110000\" (U+ und bis zu sechs Hexadezimalziffern, U+0020 bis "
       "U+10FFFF, ohne Steuerzeichen und Surrogate)\n"},
      {{"-s", "-n"}, "", -1, "- Option \"-n\" braucht einen Wert\n"},
  };
  for (const auto& c : cases) {
    // The label joins the first two arguments; every case has at least two.
    const std::string trace = std::string(c.args[0]) + " " + c.args[1];
    const CommandLine line = parse(c.args);
    if (!c.problem.empty()) {
      EXPECT_EQ(line.action, CommandLine::Action::kRefuse) << trace;
      EXPECT_EQ(line.problem, c.problem) << trace;
      continue;
    }
    ASSERT_EQ(line.action, CommandLine::Action::kConvert) << trace << line.problem;
    // Every accepted case here has options, so each one makes a font.
    EXPECT_TRUE(line.settings.character.font) << trace;
    EXPECT_EQ(line.settings.character.tex_name, c.name) << trace;
    EXPECT_EQ(line.settings.character.unicode, c.unicode) << trace;
  }
}

// parse_depth alone, without the bound by the height that the driver applies. The range is 0 to
// 32767 mm, so 32767000 thousandths fits int32. A fourth decimal digit is refused unless it and
// all later digits are zero ("1.2340000" gives 1234, "0.0005" fails). A leading or trailing point
// is fine, but a lone point, signs, exponents, units and an empty string are not.
TEST(CommandLine, DepthValues) {
  const struct {
    std::string value;
    bool ok;
    std::int32_t thousandths;
  } cases[] = {
      {"0", true, 0},           {"0.000", true, 0},        {"5", true, 5000},       {"2,5", true, 2500},
      {".125", true, 125},      {"007.50", true, 7500},    {"3.", true, 3000},      {"1.2340000", true, 1234},
      {"32767", true, 32767000}, {"32766.999", true, 32766999},
      {"32767.001", false, 0},  {"32768", false, 0},       {"100000", false, 0},    {"0.0005", false, 0},
      {"-1", false, 0},         {"+1", false, 0},          {"1e3", false, 0},       {"", false, 0},
      {".", false, 0},          {"1.2.3", false, 0},       {"2mm", false, 0},
  };
  for (const auto& c : cases) {
    // -1 is no expected result, so a success that forgot to write thousandths fails the
    // comparison.
    std::int32_t thousandths = -1;
    EXPECT_EQ(parse_depth(c.value, thousandths), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(thousandths, c.thousandths) << c.value;
    }
  }
}

// One printable ASCII byte other than a double quote is stored quoted, a backslash as is. Blank is
// accepted; DEL, tab and two high bytes are not. One to three decimal digits up to 255 give the
// bare number ("00" gives "0"); 256, "1234" and mixed "6a" fail.
TEST(CommandLine, CharacterValues) {
  const struct {
    std::string value;
    bool ok;
    std::string code;
  } cases[] = {
      {"Z", true, "\"Z\""}, {" ", true, "\" \""},  {"\\", true, "\"\\\""}, {"7", true, "\"7\""},
      {"65", true, "65"},   {"065", true, "65"},  {"00", true, "0"},       {"255", true, "255"},
      {"256", false, ""},   {"1234", false, ""},  {"\"", false, ""},       {"", false, ""},
      {"AB", false, ""},    {"6a", false, ""},    {"\x7f", false, ""},     {"\t", false, ""},
      {"\xc3\xa4", false, ""},
  };
  for (const auto& c : cases) {
    // The sentinel shows whether a success wrote the code; a failure's code is not checked.
    std::string code = "unchanged";
    EXPECT_EQ(parse_character(c.value, code), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(code, c.code) << c.value;
    }
  }
}

// The accepted range is above 0 up to 10 mm ("0.000" and "10.01" fail). text is the normal form:
// comma to point, leading zeros dropped but one kept before the point, trailing fractional zeros
// and a bare point dropped ("007.50" gives "7.5", "10.000" gives "10"). The 18-digit fraction is
// kept whole, while the 19-decimal tiny value is refused.
TEST(CommandLine, PenValues) {
  // The number is the text's as strtod reads it, the way the writer used
  // to read it.
  const struct {
    std::string value;
    bool ok;
    std::string text;
    double mm;
  } cases[] = {
      {"0.3", true, "0.3", 0.3},     {"0.30", true, "0.3", 0.3},    {".5", true, "0.5", 0.5},
      {"0,25", true, "0.25", 0.25},  {"10", true, "10", 10},        {"10.000", true, "10", 10},
      {"007.50", true, "7.5", 7.5},  {"3.", true, "3", 3},          {"0.001", true, "0.001", 0.001},
      {"0.123456789012345678", true, "0.123456789012345678", 0.123456789012345678},
      {"0", false, "", 0},           {"0.000", false, "", 0},       {"10.01", false, "", 0},
      {"11", false, "", 0},          {"100", false, "", 0},         {"-1", false, "", 0},
      {"+1", false, "", 0},          {"1e-3", false, "", 0},        {"", false, "", 0},
      {".", false, "", 0},           {"1.2.3", false, "", 0},       {"1,5mm", false, "", 0},
      {"0.0000000000000000001", false, "", 0},
  };
  for (const auto& c : cases) {
    // Both fields start at values no valid pen has.
    Pen pen{"unchanged", -1};
    EXPECT_EQ(parse_pen(c.value, pen), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(pen.text, c.text) << c.value;
      // Exact double equality holds because the literal and strtod read the same digits.
      EXPECT_EQ(pen.mm, c.mm) << c.value;
      EXPECT_EQ(pen.mm, std::strtod(pen.text.c_str(), nullptr)) << c.value;
    }
  }
  // The default pen obeys the same rule, so its mm and text cannot drift apart.
  EXPECT_EQ(Pen{}.mm, std::strtod(Pen{}.text.c_str(), nullptr)) << "the default pen";
}

}  // namespace
}  // namespace vardek
