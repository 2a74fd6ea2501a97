// METAFONT's tokens of a text; tested in tests/metafont/metafont_tokens_test.cc.

#include "metafont/metafont_tokens.h"

#include <charconv>
#include <cstring>

namespace vardek {

namespace {

// Reads from the source are 64 KiB at a time; a line that crosses a block boundary is joined up in
// line_.
constexpr std::size_t kBlock = 1 << 16;

// METAFONT's classes of characters (mf.web, "char_class").
enum Class : int {
  kDigit,
  kPeriod,
  kSpace,
  kPercent,
  kQuote,
  kLoner,  // , ; ( ) [ ]: each a token of its own
  kLetter,
  kInvalid,
  kOther,  // the classes of symbolic tokens other than letters: see class_of
};

// The groups after kOther each get their own int, so next() can take a run of one class simply by
// comparing values: "<=" is one token, while "<+" is two tokens, "<" (kOther + 0) and "+" (kOther
// + 2).
int class_of(unsigned char c) {
  if (c >= '0' && c <= '9') return kDigit;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return kLetter;
  switch (c) {
    case '.':
      return kPeriod;
    case ' ':
    case '\t':
    case '\f':
      return kSpace;
    case '%':
      return kPercent;
    case '"':
      return kQuote;
    case ',':
    case ';':
    case '(':
    case ')':
    case '[':
    case ']':
      return kLoner;
    case '<':
    case '=':
    case '>':
    case ':':
    case '|':
      return kOther + 0;
    case '`':
    case '\'':
      return kOther + 1;
    case '+':
    case '-':
      return kOther + 2;
    case '/':
    case '*':
    case '\\':
      return kOther + 3;
    case '!':
    case '?':
      return kOther + 4;
    case '#':
    case '&':
    case '@':
    case '$':
      return kOther + 5;
    case '^':
    case '~':
      return kOther + 6;
    case '{':
    case '}':
      return kOther + 7;
    default:
      return kInvalid;
  }
}

}  // namespace

MetafontTokens::MetafontTokens(ByteSource& source) : source_(source), block_(kBlock) {}

bool MetafontTokens::next_line() {
  line_.clear();
  at_ = 0;
  bool any = false;
  for (;;) {
    if (block_at_ == block_size_) {
      if (source_ended_) break;
      const std::ptrdiff_t got = source_.read(block_.data(), block_.size());
      if (got <= 0) {
        source_ended_ = true;
        read_error_ = got < 0;
        break;
      }
      block_at_ = 0;
      block_size_ = static_cast<std::size_t>(got);
    }
    any = true;
    const char* begin = block_.data() + block_at_;
    const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', block_size_ - block_at_));
    if (feed == nullptr) {
      line_.append(begin, block_size_ - block_at_);
      block_at_ = block_size_;
      continue;
    }
    line_.append(begin, static_cast<std::size_t>(feed - begin));
    block_at_ += static_cast<std::size_t>(feed - begin) + 1;
    ++line_number_;
    return true;
  }
  // On a read error even a partly read line is dropped.
  if (read_error_) return false;
  if (any) ++line_number_;  // a last line without its line feed
  return any;
}

// kError is sticky: next returns it unchanged on every later call.
const MetafontToken& MetafontTokens::fail() {
  token_ = MetafontToken{};
  token_.kind = MetafontToken::Kind::kError;
  have_line_ = false;
  return token_;
}

const MetafontToken& MetafontTokens::next() {
  if (token_.kind == MetafontToken::Kind::kError) return token_;
  token_ = MetafontToken{};
  for (;;) {
    if (!have_line_) {
      if (!next_line()) {
        if (read_error_) return fail();
        token_.kind = MetafontToken::Kind::kEnd;
        return token_;
      }
      have_line_ = true;
    }
    const std::string& s = line_;
    while (at_ < s.size() && class_of(static_cast<unsigned char>(s[at_])) == kSpace) ++at_;
    // A '%' drops the rest of the line. Reading the next line replaces line_, which invalidates
    // the views of earlier tokens.
    if (at_ == s.size() || s[at_] == '%') {
      have_line_ = false;
      continue;
    }
    const std::size_t start = at_;
    const int c = class_of(static_cast<unsigned char>(s[at_]));
    // A period followed by a digit begins a number, so ".5" is a number with an empty whole part.
    const bool decimal_point = c == kPeriod && at_ + 1 < s.size() && s[at_ + 1] >= '0' && s[at_ + 1] <= '9';
    if (c == kDigit || decimal_point) {
      while (at_ < s.size() && s[at_] >= '0' && s[at_] <= '9') ++at_;
      const std::size_t point = at_;
      std::size_t fraction_end = at_;
      // A period joins the number only when a digit follows it: "1..2" scans as "1", "..", "2".
      if (at_ + 1 < s.size() && s[at_] == '.' && s[at_ + 1] >= '0' && s[at_ + 1] <= '9') {
        at_ += 1;
        while (at_ < s.size() && s[at_] >= '0' && s[at_] <= '9') ++at_;
        fraction_end = at_;
      }
      token_.kind = MetafontToken::Kind::kNumber;
      token_.text = std::string_view(s).substr(start, at_ - start);
      const std::string_view whole = std::string_view(s).substr(start, point - start);
      const std::string_view fraction = fraction_end > point
                                            ? std::string_view(s).substr(point + 1, fraction_end - point - 1)
                                            : std::string_view();
      // numeric_token is given the whole part and the fraction digits separately; a value it
      // rejects as too large ends the tokens.
      if (!numeric_token(whole, fraction, token_.value)) return fail();
      std::from_chars(token_.text.data(), token_.text.data() + token_.text.size(), token_.exact);
      return token_;
    }
    switch (c) {
      case kQuote: {
        // A string must close on its own line, its text excludes the quotes, and there is no
        // escape inside it.
        const std::size_t close = s.find('"', at_ + 1);
        if (close == std::string::npos) return fail();  // "Incomplete string token"
        token_.kind = MetafontToken::Kind::kString;
        token_.text = std::string_view(s).substr(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        return token_;
      }
      case kLoner:
        ++at_;
        break;
      case kInvalid:
        return fail();
      case kPeriod:
        // Only a run of periods ("..", "...") is a token here.
        while (at_ < s.size() && s[at_] == '.') ++at_;
        // A single period not followed by a digit is an error, while "..." is one token.
        if (at_ - start == 1) return fail();
        break;
      default:
        while (at_ < s.size() && class_of(static_cast<unsigned char>(s[at_])) == c) ++at_;
        break;
    }
    token_.kind = MetafontToken::Kind::kSymbol;
    token_.text = std::string_view(s).substr(start, at_ - start);
    return token_;
  }
}

}  // namespace vardek
