// A font vardek wrote, read again so that --append can add a character to
// it or replace one: whether a file is such a font, and where its
// characters lie, found by one pass over it in constant memory, so that
// the new font can be copied together from the old one by ranges.
//
// A font of vardek's is lines: the comment line "% METAFONT-Quelltext
// ...", the mark (font_head.h), the rest of the head; then characters,
// each from a line beginning "beginchar(" to the line "endchar;", with
// any other lines between them; then the line "end;", with nothing but
// empty lines after it. Anything else (another program's text, a classic
// output, which has no mark, bytes that are no text) is no font of
// vardek's.
//
// It is also clean: nothing in it that METAFONT would stumble on before
// it reaches the character added, or that would end the font early.
// Read as METAFONT reads its tokens (a string from a quote to the next on
// its line, a comment from a percent sign to the end of its line, a
// symbolic token the longest run of letters and underscores), a clean
// font has
// - no control character but the line feed and the tab (which METAFONT
//   reads as a space), in strings and comments too: no NUL, no carriage
//   return (which ends a line for METAFONT where this scan sees none), no
//   escape, no delete. vardek writes none; its comment line shows them in
//   file names as "?";
// - bytes from 0x80 up only in strings and comments (the comment line
//   names files as they were given, in UTF-8 say), where METAFONT passes
//   over them; elsewhere it calls them invalid characters;
// - no string left open at the end of its line;
// - no token that ends the input ("end", "bye", "dump", "endinput") but
//   the line "end;" that ends the font;
// - "beginchar" and "endchar" only in the lines that open and close a
//   character;
// - its groups balanced: never more "endgroup" than "begingroup", and
//   none open where a character opens or closes or the font ends. The
//   fills and shades vardek writes are groups of several lines, each
//   closed within its character.
// Words in strings and comments do not count, nor words that only hold
// these ("endgroups", "_end", "END"). Every font vardek has written is
// clean; one that is not is damaged (or was never vardek's) and is
// refused. This is no parser of METAFONT: a font edited by hand passes as
// long as it keeps these rules.

#ifndef VARDEK_METAFONT_FONT_FILE_H_
#define VARDEK_METAFONT_FONT_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/output_file.h"

namespace vardek {

enum class FontCheck {
  kMissing,     // nothing is there by that name: --append makes a new font
  kFont,        // a font vardek wrote
  kForeign,     // something else, or a damaged font: refused
  kUnreadable,  // it cannot be opened or read (or is no regular file)
};

// Where a new character goes into a font: before its closing "end;", or
// in the place of the character of its code.
struct FontLayout {
  std::uint64_t tail = 0;  // where the line "end;" begins
  bool replaces = false;   // a character of the code is there
  std::uint64_t replaced_begin = 0;
  std::uint64_t replaced_end = 0;  // behind its line "endchar;"
};

// One to three decimal digits as a character code from 0 to 255 ("065"
// is 65); -1 for anything else. The command line's codes are read by it
// too.
int decimal_code(std::string_view digits);

// The code of beginchar's first argument as vardek writes it: a character
// in double quotes ("A" is 65) or a decimal number from 0 to 255; -1 for
// anything else.
int character_code(std::string_view text);

// Told of the lines of a font that say what its characters are, as
// scan_font passes them, each line whole and without its line feed (a
// line longer than kFontLineKept is passed over): the head's lines that
// begin "font_size ", each character's beginchar line (empty when it is
// too long) with its code (-1 when it is none), its lines that begin
// "% vardek-", and its endchar. What a reader is told of a font that
// turns out not to be clean means nothing.
inline constexpr std::size_t kFontLineKept = 128;
class FontLines {
 public:
  virtual ~FontLines() = default;
  virtual void head_line(std::string_view line) = 0;
  virtual void character_begins(int code, std::string_view line) = 0;
  virtual void character_line(std::string_view line) = 0;
  virtual void character_ends() = 0;
};

// Reads `font` to its end: kFont, and in `layout` where a character of
// `code` goes (the last of that code, should there be several), when it is
// a clean font of vardek's; kForeign or kUnreadable (a read error)
// otherwise. Each line is searched sixteen bytes at a time; only the few
// lines with a quote, a percent sign, a control character, a byte from
// 0x7F up, an "e" or a "u" (which every token that counts has) are read
// byte by byte.
// `lines`, when given, is told of the lines above.
FontCheck scan_font(ByteSource& font, int code, FontLayout& layout, FontLines* lines = nullptr);

// What is at `path`: nothing, a font of vardek's, or something else.
FontCheck check_font_file(const std::string& path);

// Copies the bytes from `begin` up to `end` of the open file `fd` to
// `out`; false when they cannot all be read.
bool copy_font_part(int fd, std::uint64_t begin, std::uint64_t end, OutputFile& out);

}  // namespace vardek

#endif  // VARDEK_METAFONT_FONT_FILE_H_
