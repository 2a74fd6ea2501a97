// The text of a font's LaTeX package: a command for each named character,
// never defined over one LaTeX has, its code point as the span's text and
// the glyph's, the map file loaded only when it is there. What TeX makes
// of it is tested with the engines in tests/program/package_tex_test.cc.

#include "latex/package.h"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

TEST(Package, NamesOfPackages) {
  const struct {
    std::string name;
    bool usable;
  } cases[] = {
      {"icons", true},   {"Icons2", true},    {"my-icons", true},  {"", false},       {"2icons", false},
      {"-icons", false}, {"my icons", false}, {"my_icons", false}, {"ic.ons", false}, {"h\xC3\xA4us", false},
  };
  for (const auto& c : cases) EXPECT_EQ(usable_package_name(c.name), c.usable) << c.name;
}

TEST(Package, PdfTextStringsOfCodePoints) {
  EXPECT_EQ(pdf_text_hex(0x41), "FEFF0041");
  EXPECT_EQ(pdf_text_hex(0x2302), "FEFF2302");
  // 0x1F3E0 - 0x10000 = 0xF3E0: 0x3C above and 0x3E0 below ten bits.
  EXPECT_EQ(pdf_text_hex(0x1F3E0), "FEFFD83CDFE0");
  EXPECT_EQ(pdf_text_hex(0x10FFFF), "FEFFDBFFDFFF");
}

TEST(Package, ACommandForEachNamedCharacter) {
  FontListing font;
  font.design_size_mm = 10;
  font.characters = {{.code = 65, .name = "house", .unicode = 0x2302},
                     {.code = 66, .name = "arrow"},
                     {.code = 67, .unicode = 0x263C},
                     {.code = 68, .name = "section", .unicode = 0x1F3E0}};
  const std::string text = package_text("icons", font);
  const std::string lines[] = {
      "\\ProvidesPackage{icons}[vardek font icons]\n",
      "\\DeclareFontFamily{U}{icons}{}\n",
      "\\AtBeginDocument{\\vardek@declare{icons}}\n",
      "\\IfFileExists{icons.map}{\\vardek@mapfile{icons.map}}{}\n",
      "\\vardek@tounicode{uni2302}{2302}\n",
      "\\vardek@tounicode{uni263C}{263C}\n",
      "\\vardek@tounicode{u1F3E0}{1F3E0}\n",
      "\\@ifdefinable\\house{\\DeclareRobustCommand\\house{\\vardek@symbol{icons}{65}{FEFF2302}}}\n",
      "\\@ifdefinable\\arrow{\\DeclareRobustCommand\\arrow{\\vardek@symbol{icons}{66}{}}}\n",
      "\\@ifdefinable\\section{\\DeclareRobustCommand\\section{\\vardek@symbol{icons}{68}{FEFFD83CDFE0}}}\n",
      "%   code 65, \\house, U+2302\n",
      "%   code 67, no command, U+263C\n",
  };
  for (const std::string& line : lines) EXPECT_NE(text.find("\n" + line), std::string::npos) << line << text;
  EXPECT_EQ(text.find("{67}"), std::string::npos) << "no command for a character without a name";
  EXPECT_TRUE(text.ends_with("\\endinput\n"));
  // hyperref's bookmarks get the characters in UTF-8, or nothing.
  EXPECT_NE(text.find("\n\\AtBeginDocument{\\ifdefined\\pdfstringdefDisableCommands\n"
                      "  \\pdfstringdefDisableCommands{\\def\\house{\xE2\x8C\x82}\\let\\arrow\\@empty"
                      "\\def\\section{\xF0\x9F\x8F\xA0}}%\n\\fi}\n\\endinput\n"),
            std::string::npos)
      << text;
  // Every other line is ASCII, without a tab.
  const std::string before = text.substr(0, text.find("\\AtBeginDocument{\\ifdefined\\pdfstringdef"));
  for (const char c : before) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
}

}  // namespace
}  // namespace vardek
