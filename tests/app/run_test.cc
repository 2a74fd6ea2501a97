#include "app/run.h"

#include "app/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vardek {
namespace {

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
    std::int32_t v = -1;
    EXPECT_EQ(parse_height(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

const std::string kBanner = "\nVARDEK - HPGL-Zeichnung nach METAFONT-Zeichen\n\n";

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
  };
  for (const auto& c : cases) {
    std::ostringstream text;
    Console console(text, false);
    EXPECT_EQ(run_conversion(static_cast<int>(c.args.size()), c.args.data(), console), 1);
    EXPECT_EQ(text.str(), kBanner + c.message);
  }
}

}  // namespace
}  // namespace vardek
