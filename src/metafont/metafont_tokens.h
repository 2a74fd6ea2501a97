// A METAFONT text cut into tokens as METAFONT's scanner cuts it, for the
// reader of vardek's own fonts (font_reader.h): numeric tokens (digits
// with a decimal part or none) with the value METAFONT gives them,
// strings, and symbolic tokens (a run of characters of one class: letters
// and underscores; "<=>:|"; "+-"; "/*\"; "#&@$"; and the rest of
// METAFONT's classes; each of ",;()[]" alone); spaces, tabs and comments
// from "%" to the end of the line between them.
//
// The text is read in blocks and line by line, so memory stays as small
// as the longest line. What METAFONT would stop at or complain of ends the
// tokens with kError: a byte it calls invalid outside strings and
// comments (control characters but tab and form feed, bytes from 0x7F
// up), a string not closed on its line, a lone period, a number of 4096
// or more, a read error.

#ifndef VARDEK_METAFONT_METAFONT_TOKENS_H_
#define VARDEK_METAFONT_METAFONT_TOKENS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "metafont/scaled.h"
#include "platform/byte_source.h"

namespace vardek {

struct MetafontToken {
  enum class Kind { kSymbol, kNumber, kString, kEnd, kError };
  Kind kind = Kind::kEnd;
  // A symbolic token's characters, a string's contents (without its
  // quotes), a number's digits and point. Valid until the next token.
  std::string_view text;
  Scaled value = 0;  // a number's value, as METAFONT scans it
  double exact = 0;  // a number's decimal value, as near as a double holds it

  bool is(std::string_view symbol) const { return kind == Kind::kSymbol && text == symbol; }
};

class MetafontTokens {
 public:
  explicit MetafontTokens(ByteSource& source);

  // The next token: kEnd once the text has ended, kError (for good) as
  // described above.
  const MetafontToken& next();
  // The line the last token stands on, from 1.
  std::uint64_t line() const { return line_number_; }
  // The tokens ended because the text could not be read.
  bool read_error() const { return read_error_; }

 private:
  bool next_line();
  const MetafontToken& fail();

  ByteSource& source_;
  std::vector<char> block_;
  std::size_t block_at_ = 0;
  std::size_t block_size_ = 0;
  bool source_ended_ = false;
  bool read_error_ = false;
  std::string line_;  // the line being cut, without its line feed
  std::size_t at_ = 0;
  bool have_line_ = false;
  std::uint64_t line_number_ = 0;
  MetafontToken token_;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_METAFONT_TOKENS_H_
