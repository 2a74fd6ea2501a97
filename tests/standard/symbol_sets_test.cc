// The symbol sets of labels: what each byte stands for in each set (both
// halves), and the character sets of CS and CA.

#include "standard/symbol_sets.h"

#include <gtest/gtest.h>

namespace vardek {
namespace {

TEST(SymbolSets, NumbersNameTheSets) {
  const struct {
    // A double, so fractional and huge numbers can be tried as well as whole ones.
    double number;
    SymbolSet set;
  } cases[] = {
      {277, SymbolSet::kRoman8},  {149, SymbolSet::kRoman9},   {5, SymbolSet::kRomanExtension},
      {14, SymbolSet::kLatin1},   {302, SymbolSet::kLatin9},   {629, SymbolSet::kWindowsLatin1},
      {341, SymbolSet::kPc8},     {405, SymbolSet::kPc850},    {21, SymbolSet::kAscii},
      {53, SymbolSet::kAscii},    {277.4, SymbolSet::kRoman8}, {-1e300, SymbolSet::kAscii},
      {1e300, SymbolSet::kAscii},
  };
  // Each number goes through symbol_set on its own; 21 and 53 both give kAscii, as do -1e300 and
  // 1e300, so numbers far out of range end in ASCII rather than failing, and 277.4 names the same
  // set as 277.
  for (const auto& c : cases) EXPECT_EQ(symbol_set(c.number), c.set) << c.number;
}

// Code points from the sets' tables (HP's Roman-8 chart, ISO 8859, code
// pages 437, 850 and 1252).
TEST(SymbolSets, BytesStandForTheirSetsCharacters) {
  // Each case is one byte of one set and the code point it must stand for; 0 is the answer for a
  // byte the set gives no character, as with 0x7F, 0x1B and 0x80 in kRoman8 or 0xE9 in kAscii.
  const struct {
    SymbolSet set;
    // unsigned char keeps bytes from 0x80 up as 128 to 255, the upper half of each set, instead of
    // negative values.
    unsigned char byte;
    // char32_t holds the whole code point, so characters beyond one byte, such as the euro sign,
    // fit.
    char32_t character;
  } cases[] = {
      {SymbolSet::kRoman8, 'A', 'A'},
      {SymbolSet::kRoman8, '~', '~'},
      {SymbolSet::kRoman8, ' ', ' '},
      {SymbolSet::kRoman8, 0x7F, 0},
      {SymbolSet::kRoman8, 0x1B, 0},
      {SymbolSet::kRoman8, 0x80, 0},
      {SymbolSet::kRoman8, 0xA1, U'À'},
      {SymbolSet::kRoman8, 0xB3, U'°'},
      {SymbolSet::kRoman8, 0xC5, U'é'},
      {SymbolSet::kRoman8, 0xCE, U'ö'},
      {SymbolSet::kRoman8, 0xDE, U'ß'},
      {SymbolSet::kRoman8, 0xF6, U'—'},
      {SymbolSet::kRoman8, 0xFC, U'■'},
      {SymbolSet::kRoman8, 0xFE, U'±'},
      {SymbolSet::kRoman8, 0xFF, 0},
      {SymbolSet::kRoman9, 0xBA, U'€'},
      {SymbolSet::kRoman9, 0xB3, U'°'},
      {SymbolSet::kRomanExtension, 'N', U'ö'},
      {SymbolSet::kRomanExtension, 0xCE, U'ö'},
      {SymbolSet::kRomanExtension, '3', U'°'},
      {SymbolSet::kLatin1, 0xE9, U'é'},
      {SymbolSet::kLatin1, 0xB0, U'°'},
      {SymbolSet::kLatin1, 0xA4, U'¤'},
      {SymbolSet::kLatin1, 0x85, 0},
      {SymbolSet::kLatin1, 'z', 'z'},
      {SymbolSet::kLatin9, 0xA4, U'€'},
      {SymbolSet::kLatin9, 0xBD, U'œ'},
      {SymbolSet::kLatin9, 0xE9, U'é'},
      {SymbolSet::kWindowsLatin1, 0x80, U'€'},
      {SymbolSet::kWindowsLatin1, 0x96, U'–'},
      {SymbolSet::kWindowsLatin1, 0x81, 0},
      {SymbolSet::kWindowsLatin1, 0xFC, U'ü'},
      {SymbolSet::kPc8, 0x81, U'ü'},
      {SymbolSet::kPc8, 0xE1, U'ß'},
      {SymbolSet::kPc8, 0xF8, U'°'},
      {SymbolSet::kPc8, 0xC4, U'─'},
      {SymbolSet::kPc850, 0x94, U'ö'},
      {SymbolSet::kPc850, 0xF8, U'°'},
      {SymbolSet::kPc850, 0x9B, U'ø'},
      {SymbolSet::kAscii, 0xE9, 0},
      {SymbolSet::kAscii, 'e', 'e'},
  };
  for (const auto& c : cases) {
    // The enum and the byte are cast to int so a failure prints them as numbers rather than as raw
    // characters.
    EXPECT_EQ(character_of(c.set, c.byte), c.character)
        << "set " << static_cast<int>(c.set) << ", byte " << static_cast<int>(c.byte);
  }
}

// character_set_number returns whether the number is known and, only then, writes a symbol set
// number into its second argument, which is checked by handing it to symbol_set.
TEST(SymbolSets, CharacterSetsOfCsAndCa) {
  // The result is read only after a call that returned true.
  double number = -1;
  EXPECT_TRUE(character_set_number(7, number));
  EXPECT_EQ(symbol_set(number), SymbolSet::kRomanExtension);
  for (const double ascii : {0.0, 1.0, 4.0, 6.0, 9.0, 30.0, 39.0}) {
    EXPECT_TRUE(character_set_number(ascii, number)) << ascii;
    EXPECT_EQ(symbol_set(number), SymbolSet::kAscii) << ascii;
  }
  // The rejected numbers sit beside accepted ones (5 and 8 around 4, 6, 7 and 9; 29 and 40 just
  // outside 30 and 39), and 277, a symbol set number, is not taken as a character set.
  for (const double none : {5.0, 8.0, 10.0, 29.0, 40.0, -1.0, 277.0}) {
    EXPECT_FALSE(character_set_number(none, number)) << none;
  }
}

}  // namespace
}  // namespace vardek
