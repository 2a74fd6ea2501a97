// The symbol sets of labels: which character each byte of a label stands
// for, as a code point of Unicode (the names the tables of characters go
// by; the Hershey glyphs that draw them are composed_glyphs.h's).
//
// HP numbers a symbol set (SD and AD kind 1) as its number times 32 plus
// its letter's code minus 64: Roman-8, "8U", is 277. The sets read:
// - Roman-8 (8U, 277; HP's default) and Roman-9 (4U, 149: Roman-8 with the
//   euro sign at 0xBA);
// - ISO 8859-1 Latin 1 (0N, 14) and ISO 8859-15 Latin 9 (9N, 302);
// - Windows 3.1 Latin 1 (19U, 629: Latin 1 with signs at 0x80 to 0x9F);
// - PC-8 (10U, 341, code page 437) and PC-850 (12U, 405, code page 850);
// - the Roman Extension (0E, 5): Roman-8's upper half, in the upper half
//   and, as HP-GL's character set 7 has it, in the lower one too (a 7-bit
//   code c stands for Roman-8's c + 128);
// - ASCII (0U, 21) and every set not named here: printable ASCII, nothing
//   in the upper half.
// The lower half (33 to 126) of every set but the Roman Extension is
// ASCII. Bytes that a set leaves undefined, and 0x80 to 0x9F in the ISO
// sets, stand for nothing. The Greek sets (Symbol, PS Math, Math-8) are
// label_fonts.h's.
//
// HP-GL's character sets (CS, CA) are numbered otherwise: 0 ANSI ASCII,
// 1 the 9825's, 2 French/German, 3 Scandinavian, 4 Spanish/Latin
// American, 6 JIS ASCII, 7 the Roman-8 extensions, 9 ISO IRV, 30 to 39
// ISO's national sets. Set 7 is the Roman Extension; every other is read
// as ASCII (their few national letters in place of ASCII signs are not
// drawn).

#ifndef VARDEK_STANDARD_SYMBOL_SETS_H_
#define VARDEK_STANDARD_SYMBOL_SETS_H_

#include <cstdint>

namespace vardek {

enum class SymbolSet : std::uint8_t {
  kAscii,
  kRoman8,
  kRoman9,
  kRomanExtension,
  kLatin1,
  kLatin9,
  kWindowsLatin1,
  kPc8,
  kPc850,
};

inline constexpr double kRoman8Number = 277;
inline constexpr double kRomanExtensionNumber = 5;
inline constexpr double kAsciiNumber = 21;

// The set a symbol set number (SD or AD kind 1) names.
SymbolSet symbol_set(double number);

// The symbol set number that HP-GL's character set `n` (CS, CA) stands
// for; false when n is no character set.
bool character_set_number(double n, double& number);

// The character (a code point) that `byte` stands for in `set`; 0 for
// none. Control codes (below 32, and 127) are none.
char32_t character_of(SymbolSet set, unsigned char byte);

}  // namespace vardek

#endif  // VARDEK_STANDARD_SYMBOL_SETS_H_
