#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardek {
namespace {

CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vardek");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsOptionsThenThreeArguments) {
  using Action = CommandLine::Action;
  const struct {
    std::vector<const char*> args;
    Action action;
    std::string hpgl, character, pen;
    bool compact;
    std::string problem;
  } cases[] = {
      {{"in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"Z\"", "0.3", false, ""},
      {{"-k", "out.mf", "25"}, Action::kConvert, "-k", "\"Z\"", "0.3", false, ""},
      {{"-k", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"Z\"", "0.3", true, ""},
      {{"--compact", "--char=A", "-p", "0,5", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "\"A\"", "0.5",
       true, ""},
      {{"-kc7", "--", "-x.plt", "out.mf", "25"}, Action::kConvert, "-x.plt", "\"7\"", "0.3", true, ""},
      {{"-c", "07", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "7", "0.3", false, ""},
      {{"--char", "255", "in.plt", "out.mf", "25"}, Action::kConvert, "in.plt", "255", "0.3", false, ""},
      {{"-h"}, Action::kHelp, "", "\"Z\"", "0.3", false, ""},
      {{"-k", "--help", "x", "y"}, Action::kHelp, "", "\"Z\"", "0.3", true, ""},
      {{"--version"}, Action::kVersion, "", "\"Z\"", "0.3", false, ""},
      {{"in.plt", "-k", "out.mf", "25"}, Action::kRefuse, "", "", "", false,
       "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 4 angegeben\n"},
      {{"-k", "in.plt"}, Action::kRefuse, "", "", "", false,
       "- Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), 1 angegeben\n"},
      {{"-x", "in.plt", "out.mf", "25"}, Action::kRefuse, "", "", "", false, "- Unbekannte Option \"-x\"\n"},
      {{"--chars=A", "in.plt", "out.mf", "25"}, Action::kRefuse, "", "", "", false,
       "- Unbekannte Option \"--chars\"\n"},
      {{"--compact=yes", "in.plt", "out.mf", "25"}, Action::kRefuse, "", "", "", false,
       "- Option \"--compact\" nimmt keinen Wert\n"},
      {{"-k", "--char"}, Action::kRefuse, "", "", "", false, "- Option \"--char\" braucht einen Wert\n"},
      {{"-k", "-c"}, Action::kRefuse, "", "", "", false, "- Option \"-c\" braucht einen Wert\n"},
  };
  for (const auto& c : cases) {
    const std::string trace = c.args.empty() ? "" : std::string(c.args[0]) + " ...";
    const CommandLine line = parse(c.args);
    ASSERT_EQ(line.action, c.action) << trace << line.problem;
    if (c.action == Action::kRefuse) {
      EXPECT_EQ(line.problem, c.problem) << trace;
      continue;
    }
    EXPECT_EQ(line.settings.compact, c.compact) << trace;
    EXPECT_EQ(line.settings.character, c.character) << trace;
    EXPECT_EQ(line.settings.pen_mm, c.pen) << trace;
    if (c.action == Action::kConvert) {
      EXPECT_EQ(line.settings.hpgl_name, c.hpgl) << trace;
      EXPECT_EQ(line.settings.metafont_name, "out.mf") << trace;
      EXPECT_EQ(line.height_text, "25") << trace;
    }
  }
}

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
    std::string code = "unchanged";
    EXPECT_EQ(parse_character(c.value, code), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(code, c.code) << c.value;
    }
  }
}

TEST(CommandLine, PenValues) {
  const struct {
    std::string value;
    bool ok;
    std::string mm;
  } cases[] = {
      {"0.3", true, "0.3"},   {"0.30", true, "0.3"},   {".5", true, "0.5"},  {"0,25", true, "0.25"},
      {"10", true, "10"},     {"10.000", true, "10"},  {"007.50", true, "7.5"}, {"3.", true, "3"},
      {"0.001", true, "0.001"},
      {"0", false, ""},       {"0.000", false, ""},    {"10.01", false, ""}, {"11", false, ""},
      {"100", false, ""},     {"-1", false, ""},       {"+1", false, ""},    {"1e-3", false, ""},
      {"", false, ""},        {".", false, ""},        {"1.2.3", false, ""}, {"1,5mm", false, ""},
      {"0.0000000000000000001", false, ""},
  };
  for (const auto& c : cases) {
    std::string mm = "unchanged";
    EXPECT_EQ(parse_pen(c.value, mm), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(mm, c.mm) << c.value;
    }
  }
}

}  // namespace
}  // namespace vardek
