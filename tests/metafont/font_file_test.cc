// Fonts read again for --append: which files are fonts of vardek's, where
// a character goes into one, and the new font written around the old.

#include "metafont/font_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "metafont/classic_writer.h"
#include "platform/byte_source.h"
#include "support/store_fixture.h"
#include "support/test_support.h"

namespace vardek {
namespace {

TEST(FontFile, CharacterCodesAsLettersAndNumbers) {
  const struct {
    std::string text;
    int code;
  } cases[] = {
      {"\"A\"", 65},
      {"65", 65},
      {"065", 65},
      {"\"A\",10.000mm#", 65},
      {"65,10.000mm#", 65},
      {"0", 0},
      {"255", 255},
      {"\",\"", 44},
      {"\",\",1mm#", 44},
      {"\" \"", 32},
      {"256", -1},
      {"1234", -1},
      {"", -1},
      {"\"\"\"", -1},
      {"\"AB\"", -1},
      {"x", -1},
      {"6 5", -1},
      {"-1", -1},
      {"\"A", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(character_code(c.text), c.code) << c.text;
}

TEST(FontFile, DecimalCodes) {
  const struct {
    std::string digits;
    int code;
  } cases[] = {
      {"0", 0},   {"7", 7},     {"065", 65}, {"255", 255}, {"256", -1},
      {"", -1},   {"1234", -1}, {"6a", -1},  {"6,", -1},   {"+65", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(decimal_code(c.digits), c.code) << c.digits;
}

// The head of a small font, and characters as vardek writes them.
const std::string kHead =
    "% METAFONT-Quelltext f.mf, erzeugt aus a.plt\n% vardek-Zeichensatz\nmode_setup;\nfont_size 10.000mm#;\n";
std::string character(const std::string& code, const std::string& draw = "draw (0mm,0mm)--(1mm,1mm);\n") {
  return "beginchar(" + code + ",10.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n" + draw + "endchar;\n";
}

// A source that fails after its first bytes.
class FailingSource : public ByteSource {
 public:
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    if (done_) return -1;
    done_ = true;
    const std::string text = kHead;
    const std::size_t n = std::min(capacity, text.size());
    text.copy(buffer, n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  bool done_ = false;
};

TEST(FontFile, TellsFontsOfVardekFromOtherFiles) {
  const std::string a = character("\"A\""), b = character("66"), a2 = character("65", "draw (1mm,1mm);\n");
  const std::string between = "% mine\n\n";
  const struct {
    const char* name;
    std::string text;
    FontCheck check;
    bool replaces = false;
    std::size_t replaced_begin = 0;
    std::size_t replaced_end = 0;
  } cases[] = {
      // Where "A" (65) goes: before "end;", or in the place of the last A.
      {"one character of another code", kHead + b + "end;\n", FontCheck::kFont},
      {"A as a letter", kHead + b + a + "end;\n", FontCheck::kFont, true, kHead.size() + b.size(),
       kHead.size() + b.size() + a.size()},
      {"A as a number", kHead + a2 + b + "end;\n", FontCheck::kFont, true, kHead.size(), kHead.size() + a2.size()},
      {"A twice: the last", kHead + a + b + a2 + "end;\n", FontCheck::kFont, true,
       kHead.size() + a.size() + b.size(), kHead.size() + a.size() + b.size() + a2.size()},
      {"lines between characters, blank lines at the end", kHead + b + between + a + "end;\n\n\n", FontCheck::kFont,
       true, kHead.size() + b.size() + between.size(), kHead.size() + b.size() + between.size() + a.size()},
      {"no newline after end", kHead + b + "end;", FontCheck::kFont},
      {"no character yet", kHead + "end;\n", FontCheck::kFont},
      {"a classic output", "% METAFONT-Quelltext f.mf, erzeugt aus a.plt\nmode_setup;\n" + b + "end;\n",
       FontCheck::kForeign},
      {"another program's METAFONT", "% my font\nmode_setup;\n" + b + "end;\n", FontCheck::kForeign},
      {"a mark that is not alone", "% METAFONT-Quelltext x\n% vardek-Zeichensatz!\nmode_setup;\nend;\n",
       FontCheck::kForeign},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\n\n",
                   13),
       FontCheck::kForeign},
      {"an empty file", "", FontCheck::kForeign},
      {"no end", kHead + b, FontCheck::kForeign},
      {"a character without endchar", kHead + "beginchar(65,1mm#,1mm#,0);\nend;\n", FontCheck::kForeign},
      {"a character inside another", kHead + "beginchar(65,1mm#,1mm#,0);\n" + b + "end;\n", FontCheck::kForeign},
      {"text after end", kHead + b + "end;\nbeginchar(65,1mm#,1mm#,0);\n", FontCheck::kForeign},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::string::npos}) {
      MemorySource source(c.text, piece);
      FontLayout layout;
      ASSERT_EQ(scan_font(source, 65, layout), c.check) << c.name << ", pieces of " << piece;
      if (c.check != FontCheck::kFont) continue;
      EXPECT_EQ(layout.tail, c.text.rfind("end;")) << c.name;
      EXPECT_EQ(layout.replaces, c.replaces) << c.name;
      if (c.replaces) {
        EXPECT_EQ(layout.replaced_begin, c.replaced_begin) << c.name;
        EXPECT_EQ(layout.replaced_end, c.replaced_end) << c.name;
      }
    }
  }
  FailingSource failing;
  FontLayout layout;
  EXPECT_EQ(scan_font(failing, 65, layout), FontCheck::kUnreadable);
}

TEST(FontFile, ChecksWhatIsAtAPath) {
  test::ScratchDir dir;
  test::write_file(dir / "font.mf", kHead + character("65") + "end;\n");
  test::write_file(dir / "classic.mf", "% METAFONT-Quelltext c.mf, erzeugt aus a.plt\nmode_setup;\nend;\n");
  ::mkdir((dir / "directory.mf").c_str(), 0755);
  EXPECT_EQ(check_font_file(dir / "font.mf"), FontCheck::kFont);
  EXPECT_EQ(check_font_file(dir / "classic.mf"), FontCheck::kForeign);
  EXPECT_EQ(check_font_file(dir / "none.mf"), FontCheck::kMissing);
  EXPECT_EQ(check_font_file(dir / "directory.mf"), FontCheck::kUnreadable);
}

// Appends the square's character of `code` to the METAFONT file `name` in
// the fixture's directory.
struct AppendFixture : test::StoreFixture {
  Character settings;
  AppendFixture(const std::string& code, const std::string& name) {
    store.store_segment(0, 0, 10, 10);
    EXPECT_TRUE(store.flush());
    settings = {.drawing_name = "b.plt",
                .metafont_name = dir / name,
                .code = code,
                .height_mm = 5,
                .pen = {},
                .font = true,
                .append = true};
  }
  WriteOutcome write() {
    ClassicWriter writer(settings, store, 0);
    return writer.write(FileIdentity{});
  }
};

// The square's character as the fixture writes it.
std::string square(const std::string& code) {
  return "beginchar(" + code +
         ",5.000mm#,5.000mm#,0);\npickup pencircle scaled 0.3mm;\ndraw (0.000mm,0.000mm)--(5.000mm,5.000mm);\n"
         "endchar;\n";
}

TEST(FontFile, AppendsOrReplacesInPlaceKeepingTheRest) {
  const std::string a = character("\"A\""), b = character("66", "draw (2mm,2mm);\n"), c = character("\"C\"");
  const std::string old = kHead + a + "% between\n" + b + c + "end;\n";
  const struct {
    const char* name;
    std::string code;
    std::string font;
  } cases[] = {
      {"a new code goes last", "\"D\"", kHead + a + "% between\n" + b + c + square("\"D\"") + "end;\n"},
      {"a letter replaces its number", "\"B\"", kHead + a + "% between\n" + square("\"B\"") + c + "end;\n"},
      {"a number replaces its letter", "65", kHead + square("65") + "% between\n" + b + c + "end;\n"},
      {"the last character", "67", kHead + a + "% between\n" + b + square("67") + "end;\n"},
  };
  for (const auto& k : cases) {
    AppendFixture f(k.code, "f.mf");
    test::write_file(f.settings.metafont_name, old);
    ASSERT_EQ(f.write(), WriteOutcome::kWritten) << k.name;
    EXPECT_EQ(test::read_file(f.settings.metafont_name), k.font) << k.name;
    EXPECT_EQ(f.dir.list(), (std::vector<std::string>{"f.mf", "spool"})) << k.name;
  }
}

TEST(FontFile, AppendingToNothingMakesANewFont) {
  AppendFixture f("\"A\"", "new.mf");
  ASSERT_EQ(f.write(), WriteOutcome::kWritten);
  const std::string text = test::read_file(f.settings.metafont_name);
  EXPECT_TRUE(text.starts_with("% METAFONT-Quelltext " + f.settings.metafont_name +
                               ", erzeugt aus b.plt\n% vardek-Zeichensatz\nmode_setup;\nfont_size 5.000mm#;\n"))
      << text;
  EXPECT_TRUE(text.ends_with(square("\"A\"") + "end;\n")) << text;
}

TEST(FontFile, RefusesFilesThatAreNoFontOfVardeks) {
  const std::string classic =
      "% METAFONT-Quelltext f.mf, erzeugt aus a.plt\nmode_setup;\n" + character("65") + "end;\n";
  for (const std::string& text : {classic, std::string("foreign\n"), kHead + character("65")}) {
    AppendFixture f("65", "f.mf");
    test::write_file(f.settings.metafont_name, text);
    EXPECT_EQ(f.write(), WriteOutcome::kNotAFont) << text;
    EXPECT_EQ(test::read_file(f.settings.metafont_name), text);
    EXPECT_EQ(f.dir.list(), (std::vector<std::string>{"f.mf", "spool"}));
  }
}

}  // namespace
}  // namespace vardek
