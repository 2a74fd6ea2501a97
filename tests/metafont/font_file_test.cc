// Fonts read again for --append: which files are clean fonts of vardek's
// (and what damage makes one no such font), where a character goes into
// one, and the new font written around the old.

#include "metafont/font_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "metafont/classic_writer.h"
#include "metafont/font_characters.h"
#include "platform/byte_source.h"
#include "support/store_fixture.h"
#include "support/test_support.h"

namespace vardek {
namespace {

// character_code reads beginchar's first argument up to the comma after it. A one-character string
// gives that byte, and a comma inside the quotes does not end it. A decimal number from 0 to 255
// gives its value, leading zeros allowed. Anything else gives -1: an empty or longer string, an
// open quote, a sign, a space, a letter, more than three digits.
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

// decimal_code accepts digits only, so a sign, a letter or a trailing comma gives -1, as do an
// empty string and values above 255.
TEST(FontFile, DecimalCodes) {
  const struct {
    std::string digits;
    int code;
  } cases[] = {
      {"0", 0}, {"7", 7},     {"065", 65}, {"255", 255}, {"256", -1},
      {"", -1}, {"1234", -1}, {"6a", -1},  {"6,", -1},   {"+65", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(decimal_code(c.digits), c.code) << c.digits;
}

// The head of a small font, and characters as vardek writes them.
const std::string kHead =
    "% METAFONT-Quelltext f.mf, erzeugt aus a.plt\n% vardek-Zeichensatz\nmode_setup;\nfont_size 10.000mm#;\n";
std::string character(const std::string& code, const std::string& draw = "draw (0mm,0mm)--(1mm,1mm);\n") {
  // Every block has 10 mm dimensions, the pen line and one draw line; only the code and the draw
  // line vary.
  return "beginchar(" + code + ",10.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n" + draw + "endchar;\n";
}

// A source that fails after its first bytes.
class FailingSource : public ByteSource {
 public:
  // The first call hands out the head, cut to the capacity, and every later call fails with -1.
  // The scan therefore meets a read error after a valid start.
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    if (done_) return -1;
    done_ = true;
    const std::string text = kHead;
    const std::size_t n = std::min(capacity, text.size());
    // std::string::copy writes no terminator; the count returned tells the reader how many bytes
    // are valid.
    text.copy(buffer, n);
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  bool done_ = false;
};

// scan_font is asked where code 65 goes. It classifies the text and, for a font, sets tail to the
// offset of the last "end;". When a character of code 65 exists, it also sets the byte range of
// the last such character, written as a letter or as a number. A font needs the mark line alone on
// its line, an end, and every character closed.
TEST(FontFile, TellsFontsOfVardekFromOtherFiles) {
  const std::string a = character("\"A\""), b = character("66"), a2 = character("65", "draw (1mm,1mm);\n");
  const std::string between = "% mine\n\n";
  const struct {
    const char* name;
    std::string text;
    FontCheck check;
    // The defaults let the cases that replace nothing give only a name, a text and a check.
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
      // tail is the offset of the last "end;" even when blank lines follow it or no line feed ends
      // it.
      EXPECT_EQ(layout.tail, c.text.rfind("end;")) << c.name;
      EXPECT_EQ(layout.replaces, c.replaces) << c.name;
      if (c.replaces) {
        EXPECT_EQ(layout.replaced_begin, c.replaced_begin) << c.name;
        EXPECT_EQ(layout.replaced_end, c.replaced_end) << c.name;
      }
    }
  }
  // A read error gives kUnreadable, not kForeign, though the bytes read so far are a valid head.
  FailingSource failing;
  FontLayout layout;
  EXPECT_EQ(scan_font(failing, 65, layout), FontCheck::kUnreadable);
}

// The scan of `text`, in one piece and in pieces of 1, 7 and 100 bytes
// (so that lines and words are cut at every place), must come to `check`.
void expect_scan(const std::string& name, const std::string& text, FontCheck check) {
  // The case of 100 bytes joins those of FontFile.TellsFontsOfVardekFromOtherFiles, so long lines
  // are also cut at places the smaller pieces leave whole.
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::string::npos}) {
    MemorySource source(text, piece);
    FontLayout layout;
    EXPECT_EQ(scan_font(source, 65, layout), check) << name << ", pieces of " << piece;
  }
}

// A character whose lines are long enough to be searched sixteen bytes at
// a time, with `line` among them.
std::string character_with(const std::string& line) {
  // The inner line sits in code 66, between two draw lines longer than sixteen bytes.
  return character("66", "draw (0.000mm,0.000mm)--(10.000mm,10.000mm)--(20.000mm,20.000mm);\n" + line +
                             "\ndraw (30.000mm,30.000mm)--(40.000mm,40.000mm)--(50.000mm,50.000mm);\n");
}

// A font that holds `line` inside a character, between two characters
// and, when `after_head` is set, in place of the head's last line.
std::string font_with(const std::string& line) {
  // Codes 65 and 67 surround the character with the line, so the line always sits between two
  // valid characters.
  return kHead + character("65") + character_with(line) + character("67") + "end;\n";
}

TEST(FontFile, RefusesDamagedFonts) {
  // Each damaged case differs from the undamaged font only by the line it puts in, so each refusal
  // comes from that line alone.
  const std::string draw = "draw (1.000mm,1.000mm)--(2.000mm,2.000mm);";
  const struct {
    const char* name;
    std::string font;
  } cases[] = {
      // Bytes no vardek font has: control characters anywhere (in a
      // comment too), bytes from 0x80 up outside comments and strings.
      {"a NUL in a character", font_with(draw + std::string(1, '\0'))},
      {"a NUL in the middle of a line", font_with("draw (1.000mm,1.0" + std::string(1, '\0') + "00mm);")},
      {"a NUL in a comment", font_with("% a note" + std::string(1, '\0'))},
      {"a NUL in the comment line", std::string("% METAFONT-Quelltext f.mf\0, erzeugt aus a.plt\n", 46) +
                                        kHead.substr(kHead.find('\n') + 1) + character("65") + "end;\n"},
      {"a NUL between characters",
       kHead + character("65") + std::string(1, '\0') + "\n" + character("66") + "end;\n"},
      {"a block of NULs", font_with(std::string(4096, '\0'))},
      {"a control character", font_with(draw + "\x01")},
      {"an escape", font_with("\x1b[31m" + draw)},
      {"a delete", font_with(draw + "\x7f")},
      {"a form feed", font_with("\f" + draw)},
      {"a carriage return, which ends a line for METAFONT", font_with("% note\rend;")},
      {"lines ended by CR LF", font_with(draw + "\r")},
      {"a control character in a string", font_with("message \"a\x02\";")},
      {"a byte from 0x80 up outside comments and strings", font_with(draw + " \xc3\xa4")},
      {"a string left open", font_with("message \"end;")},
      // What ends the input before the font's end.
      {"end; in a character", font_with("end;")},
      {"end after a statement", font_with(draw + "end")},
      {"end between digits", font_with("x=1;end1")},
      {"end after a suffix", font_with("x1end")},
      {"end after a period", font_with(".end;")},
      {"end indented", font_with("  end;")},
      {"bye", font_with("bye")},
      {"dump", font_with("dump;")},
      {"endinput", font_with("endinput")},
      {"endinput between characters", kHead + character("65") + "endinput\n" + character("66") + "end;\n"},
      {"end with a comment after it", kHead + character("65") + "end; % early\n" + character("66") + "end;\n"},
      {"end in the head", kHead + "end\n" + character("65") + "end;\n"},
      // Groups that do not balance within a character.
      {"an extra endgroup", font_with("endgroup;")},
      {"an endgroup before its begingroup", font_with("endgroup; begingroup")},
      {"a begingroup never closed", font_with("begingroup interim autorounding:=0;")},
      {"a group closed in the next character",
       kHead + character("65", "begingroup\n") + character("66", "endgroup;\n") + "end;\n"},
      {"a group opened between characters", kHead + character("65") + "begingroup\n" + character("66") + "end;\n"},
      {"an endgroup between characters", kHead + character("65") + "endgroup;\n" + character("66") + "end;\n"},
      {"a group open at the end", kHead + character("65") + "begingroup\nend;\n"},
      // beginchar and endchar anywhere but the lines that open and close a
      // character.
      {"endchar at the end of a statement", font_with(draw + " endchar;")},
      {"beginchar in the middle of a line", font_with("x; beginchar(70,1mm#,1mm#,0);")},
      {"endchar between characters", kHead + character("65") + "endchar;\n" + character("66") + "end;\n"},
      {"a character opened twice on its line",
       kHead + "beginchar(65,1mm#,1mm#,0); beginchar(66,1mm#,1mm#,0);\n" + "endchar;\nend;\n"},
  };
  // The undamaged font must scan as a font under every piece size, or the refusals below would
  // prove nothing.
  expect_scan("the font undamaged", font_with(draw), FontCheck::kFont);
  for (const auto& c : cases) expect_scan(c.name, c.font, FontCheck::kForeign);
}

// Each text holds refused words or bytes only where they are no tokens: in comments, in strings,
// or as part of longer names in which the underscore counts as a letter. Each must still scan as a
// font. The line of 200000 spaces is longer than any piece the source hands out.
TEST(FontFile, WhatDoesNotCountInACleanFont) {
  const struct {
    const char* name;
    std::string font;
  } cases[] = {
      {"words in a comment", font_with("draw (0mm,0mm); % end; endgroup; dump begingroup beginchar(")},
      {"words in a string", font_with("message \"end; endgroup; bye % begingroup\";")},
      {"a quote in a comment", font_with("% \"end;")},
      {"a percent sign in a string", font_with("message \"100%\"; end_of_line:=1;")},
      {"words that only hold the tokens",
       font_with(
           "endx; xend; _end; END; End; legend; dumpy; byebye; endinputs; endgroups; begingroupx; endchars;")},
      {"the underscore is a letter", font_with("end_=3; x_end=4; _bye_=5;")},
      {"a tab", font_with("\tdraw (0mm,0mm)\t--(1mm,1mm);")},
      {"bytes from 0x80 up in a comment and a string", font_with("% Zeichen \xc3\xa4\xff; message \"\xc3\xb6\";")},
      {"a UTF-8 file name in the comment line",
       "% METAFONT-Quelltext Schl\xc3\xbcssel.mf, erzeugt aus Gr\xc3\xb6\xc3\x9f"
       "e.plt\n" +
           kHead.substr(kHead.find('\n') + 1) + character("65") + "end;\n"},
      {"groups in groups over lines",
       font_with(
           "begingroup interim autorounding:=0;\nbegingroup fill (0mm,0mm)--(1mm,0mm)--\n  (1mm,1mm)--cycle;\n"
           "endgroup;\nendgroup;")},
      {"a shade's group", font_with("begingroup % shade\ndraw (0mm,0mm)--(1mm,1mm);\nendgroup;")},
      {"a group between characters",
       kHead + character("65") + "begingroup save x; endgroup;\n" + character("66") + "end;\n"},
      {"a character of code \"%\"", kHead + character("\"%\"") + "end;\n"},
      {"a character of code \";\"", kHead + character("\";\"") + "end;\n"},
      {"end without a line feed", kHead + character("65") + "end;"},
      {"a very long line", font_with(std::string(200000, ' ') + "draw (0mm,0mm);")},
  };
  for (const auto& c : cases) expect_scan(c.name, c.font, FontCheck::kFont);
}

// Each of the 256 bytes, in the middle of a long draw statement, in a
// comment and in a string: refused where METAFONT would call it an
// invalid character, and wherever it is a control character but the tab.
TEST(FontFile, EveryByteInCodeCommentsAndStrings) {
  // The byte's character replaces nothing; it is inserted into otherwise unchanged text.
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    // The line feed, quote, percent sign and letters make other lines and
    // tokens; the tables above have them.
    if (c == '\n' || c == '"' || c == '%' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') continue;
    // Control means below 0x20 except the tab, or 0x7F. In code, control bytes and bytes from 0x80
    // up are refused. In comments and strings only control bytes are refused.
    const bool control = (b < 0x20 && c != '\t') || b == 0x7F;
    const std::string byte(1, c);
    // Position 3 falls inside the word draw; 20 and 41 fall between the two letters of an mm unit.
    for (std::size_t at : {std::size_t{3}, std::size_t{20}, std::size_t{41}}) {
      std::string code = "draw (0.000mm,0.000mm)--(10.000mm,10.000mm)--(20.000mm,20.000mm);";
      code.insert(at, byte);
      expect_scan("byte " + std::to_string(b) + " in code at " + std::to_string(at), font_with(code),
                  control || b >= 0x80 ? FontCheck::kForeign : FontCheck::kFont);
    }
    const FontCheck quoted = control ? FontCheck::kForeign : FontCheck::kFont;
    expect_scan("byte " + std::to_string(b) + " in a comment", font_with("% a comment " + byte + " to its end"),
                quoted);
    expect_scan("byte " + std::to_string(b) + " in a string", font_with("message \"a string " + byte + " \";"),
                quoted);
  }
}

// check_font_file: an existing vardek font is kFont, a file without the mark is kForeign, an
// absent path is kMissing, and a directory, which cannot be read as a file, is kUnreadable.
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
  // The character this fixture writes; tests set tex_name and unicode on it before calling write.
  Character settings;
  AppendFixture(const std::string& code, const std::string& name) {
    // The store holds one segment and is flushed before anything is written. The square() text
    // below shows it comes out from (0,0) to (5,5) mm at the 5 mm height.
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
    // A fresh writer for each call, built from the current settings, so changes made after
    // construction are written.
    ClassicWriter writer(settings, store, 0);
    return writer.write(FileIdentity{});
  }
};

// The square's character as the fixture writes it.
std::string square(const std::string& code) {
  // Width and height are both 5 mm here, and the draw goes from corner to corner.
  return "beginchar(" + code +
         ",5.000mm#,5.000mm#,0);\npickup pencircle scaled 0.3mm;\ndraw (0.000mm,0.000mm)--(5.000mm,5.000mm);\n"
         "endchar;\n";
}

TEST(FontFile, AppendsOrReplacesInPlaceKeepingTheRest) {
  const std::string a = character("\"A\""), b = character("66", "draw (2mm,2mm);\n"), c = character("\"C\"");
  // The old font writes A as a letter, B as the number 66 and C as a letter, with a comment line
  // between A and B. That line must survive every replacement.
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
  // A new code goes in before "end;". A replaced character is written in its old place, in the
  // form of the new code, and everything around it is kept byte for byte.
  for (const auto& k : cases) {
    AppendFixture f(k.code, "f.mf");
    test::write_file(f.settings.metafont_name, old);
    ASSERT_EQ(f.write(), WriteOutcome::kWritten) << k.name;
    EXPECT_EQ(test::read_file(f.settings.metafont_name), k.font) << k.name;
    // After the write only the font and the fixture's spool remain, so no temporary file is left
    // behind.
    EXPECT_EQ(f.dir.list(), (std::vector<std::string>{"f.mf", "spool"})) << k.name;
  }
}

// Appending to a path with no file writes a whole new font. Its comment line names the font's path
// and the drawing, followed by the mark, mode_setup and a font_size taken from the 5 mm height.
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
  // Each of these fonts is damaged in one way: an early end inside a character, a NUL in a draw
  // line, a group never closed.
  const std::string damaged[] = {kHead + character("65", "end;\n") + "end;\n",
                                 kHead + character("65", std::string("draw (0mm,0mm);\0\n", 17)) + "end;\n",
                                 kHead + character("65", "begingroup\n") + "end;\n"};
  // The classic output lacks the mark, "foreign\n" is no METAFONT text, and the head with a
  // character has no end.
  for (const std::string& text :
       {classic, std::string("foreign\n"), kHead + character("65"), damaged[0], damaged[1], damaged[2]}) {
    AppendFixture f("65", "f.mf");
    test::write_file(f.settings.metafont_name, text);
    // Every refusal yields kNotAFont, leaves the file's bytes exactly as they were and adds no
    // file.
    EXPECT_EQ(f.write(), WriteOutcome::kNotAFont) << text;
    EXPECT_EQ(test::read_file(f.settings.metafont_name), text);
    EXPECT_EQ(f.dir.list(), (std::vector<std::string>{"f.mf", "spool"}));
  }
}

// A character's name and code point go into its block, behind beginchar;
// an --append keeps the other characters' and replaces the replaced
// one's; a name another character has is refused with the font kept.
TEST(FontFile, KeepsNamesAndCodePointsOfCharacters) {
  const std::string tagged_a =
      "beginchar(\"A\",10.000mm#,10.000mm#,0);\n% vardek-Name house\n"
      "% vardek-Unicode U+2302\npickup pencircle scaled 0.3mm;\ndraw (0mm,0mm);\nendchar;\n";
  const std::string tagged_b =
      "beginchar(66,10.000mm#,10.000mm#,0);\n% vardek-Name arrow\n"
      "pickup pencircle scaled 0.3mm;\ndraw (0mm,0mm);\nendchar;\n";
  const std::string old = kHead + tagged_a + tagged_b + "end;\n";
  // The square's character with tags.
  const auto square_tagged = [](const std::string& code, const std::string& tags) {
    // The tags go in right after the beginchar line, before the pen line.
    const std::string plain = square(code);
    const std::size_t line_end = plain.find('\n') + 1;
    return plain.substr(0, line_end) + tags + plain.substr(line_end);
  };
  const struct {
    const char* name;
    std::string code, tex_name;
    std::int32_t unicode;
    WriteOutcome outcome;
    std::string font;
  } cases[] = {
      {"a new character with both", "\"C\"", "sun", 0x263C, WriteOutcome::kWritten,
       kHead + tagged_a + tagged_b + square_tagged("\"C\"", "% vardek-Name sun\n% vardek-Unicode U+263C\n") +
           "end;\n"},
      {"a new character with neither", "\"C\"", "", -1, WriteOutcome::kWritten,
       kHead + tagged_a + tagged_b + square("\"C\"") + "end;\n"},
      {"the house replaced, its name kept", "65", "house", -1, WriteOutcome::kWritten,
       kHead + square_tagged("65", "% vardek-Name house\n") + tagged_b + "end;\n"},
      {"the arrow replaced by a house", "66", "house", -1, WriteOutcome::kNameTaken, old},
      {"a new house", "\"C\"", "house", 0x2302, WriteOutcome::kNameTaken, old},
      {"a name is told apart by case", "\"C\"", "House", -1, WriteOutcome::kWritten,
       kHead + tagged_a + tagged_b + square_tagged("\"C\"", "% vardek-Name House\n") + "end;\n"},
  };
  // Whether written or refused, the file is read back as a listing and must still be a vardek
  // font.
  for (const auto& k : cases) {
    AppendFixture f(k.code, "f.mf");
    f.settings.tex_name = k.tex_name;
    f.settings.unicode = k.unicode;
    test::write_file(f.settings.metafont_name, old);
    ASSERT_EQ(f.write(), k.outcome) << k.name;
    EXPECT_EQ(test::read_file(f.settings.metafont_name), k.font) << k.name;
    EXPECT_EQ(f.dir.list(), (std::vector<std::string>{"f.mf", "spool"})) << k.name;
    FontListing listing;
    EXPECT_EQ(read_font_listing(f.settings.metafont_name, listing), FontCheck::kFont) << k.name;
  }
}

}  // namespace
}  // namespace vardek
