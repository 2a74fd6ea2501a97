// The scanner of HP-GL/2 statements; tested in tests/standard/scanner_test.cc.

#include "standard/scanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/digits.h"
#include "platform/io_buffer.h"

namespace vardek {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kMaxEscapeChars = 256;
// Magnitudes from here on are errors.
constexpr double kNumberLimit = 1073741824.0;  // 2^30

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Separators between parameters: commas, blanks and control bytes (ESC
// and Ctrl-Z have meanings of their own).
bool is_separator(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == ',' || (u <= 0x20 && c != kEscape && c != kCtrlZ) || u == 0x7F;
}
bool starts_number(char c) { return is_digit(c) || c == '.' || c == '+' || c == '-'; }
bool is_list(Mnemonic m) {
  return m == mnemonic("PA") || m == mnemonic("PR") || m == mnemonic("PU") || m == mnemonic("PD");
}

// Reads "[+-]digits[.digits]", "[+-].digits" or either with an exponent
// "e[+-]digits"; false for anything else.
bool parse_number(std::string_view text, double& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == exponent || i != text.size()) return false;
  }
  // from_chars takes neither a leading '+' nor a bare leading '.'.
  double magnitude;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    magnitude = text.find_first_of("eE") != std::string_view::npos &&
                        text.find('-', text.find_first_of("eE")) != std::string_view::npos
                    ? 0.0
                    : HUGE_VAL;
  } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool Hpgl2Scanner::read(ByteSource& input) {
  IoBuffer buffer(128 * 1024);
  for (;;) {
    const std::ptrdiff_t got = input.read(buffer.data(), buffer.size());
    if (got <= 0) {
      finish();
      return got == 0;
    }
    feed(buffer.data(), static_cast<std::size_t>(got));
    if (ended()) return true;
  }
}

void Hpgl2Scanner::feed(const char* data, std::size_t size) {
  const char* p = data;
  const char* const end = data + size;
  while (p != end && state_ != State::kEnded) {
    switch (state_) {
      case State::kParameters:
        p = take_parameters(p, end);
        break;
      case State::kLabel:
        p = take_label(p, end);
        break;
      case State::kPcl:
        p = take_pcl(p, end);
        break;
      default:
        take(*p++);
        break;
    }
  }
}

void Hpgl2Scanner::end_under_way() {
  switch (state_) {
    case State::kNumber:
    case State::kParameters:
    case State::kString:
      end_statement();
      break;
    case State::kLabel:
      end_label();
      break;
    case State::kEncoded:
      handler_->encoded_end();
      break;
    default:
      break;
  }
}

void Hpgl2Scanner::finish() {
  end_under_way();
  state_ = State::kEnded;
}

// Parameters: numbers are read straight from the buffer where they lie
// whole in it; anything else goes byte by byte.
const char* Hpgl2Scanner::take_parameters(const char* p, const char* end) {
  while (p != end) {
    const char c = *p;
    if (is_separator(c)) {
      ++p;
      continue;
    }
    if (!starts_number(c)) {
      take(c);
      return p + 1;
    }
    // A plain number ([+-]digits) that ends inside the buffer, the commonest
    // case by far.
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    const char* digits = q;
    std::uint64_t value = 0;
    int count;
    std::uint64_t word;
    if (end - q >= 8 && (std::memcpy(&word, q, 8), count = leading_digits(word)) < 8) {
      // All the digits lie in the next eight bytes.
      if (count > 0) value = digits_value(word, count);
      q += count;
    } else {
      while (q != end && is_digit(*q) && q - digits < 15) value = value * 10 + static_cast<unsigned>(*q++ - '0');
    }
    if (q == end || q == digits || is_digit(*q) || *q == '.' || *q == 'e' || *q == 'E') {
      // Anything longer or finer, or cut by the buffer, goes byte by byte.
      take(c);
      return p + 1;
    }
    const double magnitude = static_cast<double>(value);
    if (magnitude >= kNumberLimit) {
      error();
      return q;
    }
    add_number(negative ? -magnitude : magnitude);
    if (state_ != State::kParameters) return q;
    p = q;
  }
  return p;
}

// Label text: runs up to the terminator, an escape or a Ctrl-Z are taken
// whole.
const char* Hpgl2Scanner::take_label(const char* p, const char* end) {
  const char* q = p;
  while (q != end && *q != label_terminator_ && *q != kEscape && *q != kCtrlZ) ++q;
  for (const char* r = p; r != q;) {
    const std::size_t n = std::min(static_cast<std::size_t>(q - r), sizeof label_ - label_size_);
    std::memcpy(label_ + label_size_, r, n);
    label_size_ += n;
    r += n;
    if (label_size_ == sizeof label_) {
      if (drawn_label_) handler_->label({label_, label_size_}, false);
      label_size_ = 0;
    }
  }
  if (q != end) take(*q++);
  return q;
}

// PCL mode: nothing but escapes matters.
const char* Hpgl2Scanner::take_pcl(const char* p, const char* end) {
  const void* escape = std::memchr(p, kEscape, static_cast<std::size_t>(end - p));
  if (escape == nullptr) return end;
  state_ = State::kEscape;
  return static_cast<const char*>(escape) + 1;
}

void Hpgl2Scanner::take(char c) {
  if (c == kCtrlZ && state_ != State::kPcl && state_ != State::kEscapeBody) {
    finish();
    return;
  }
  if (c == kEscape && state_ != State::kEscape && state_ != State::kEscapeBody) {
    // An escape ends whatever was under way.
    end_under_way();
    state_ = State::kEscape;
    return;
  }
  switch (state_) {
    case State::kBetween:
      between_byte(c);
      return;
    case State::kSecond:
      if (is_letter(c)) {
        begin_statement(static_cast<Mnemonic>((static_cast<unsigned char>(first_letter_) << 8) |
                                              static_cast<unsigned char>(upper(c))));
      } else if (c == ';') {
        state_ = State::kBetween;  // a lone letter
      } else {
        error();
      }
      return;
    case State::kParameters:
      parameter_byte(c);
      return;
    case State::kNumber:
      number_byte(c);
      return;
    case State::kString:
      if (c == '"') state_ = State::kParameters;
      return;
    case State::kSkip:
      if (c == ';') {
        state_ = State::kBetween;
      } else if (is_letter(c)) {
        state_ = State::kBetween;
        take(c);
      }
      return;
    case State::kLabel:
      label_byte(c);
      return;
    case State::kTerminator:
      terminator_byte(c);
      return;
    case State::kSymbol:
      symbol_byte(c);
      return;
    case State::kEncoded:
      encoded_byte(c);
      return;
    case State::kEscape:
      escape(c);
      return;
    case State::kEscapeBody:
      escape_body(c);
      return;
    case State::kPcl:
      return;  // (only escapes matter; see take_pcl)
    case State::kPjl:
      if (c == '\n') state_ = State::kBetween;
      return;
    case State::kEnded:
      return;
  }
}

void Hpgl2Scanner::between_byte(char c) {
  if (is_letter(c)) {
    first_letter_ = upper(c);
    state_ = State::kSecond;
  } else if (c == '@') {
    state_ = State::kPjl;  // a PJL line
  }
  // Anything else between statements (';', blanks, stray bytes) is passed
  // over.
}

void Hpgl2Scanner::parameter_byte(char c) {
  if (is_separator(c)) return;
  if (starts_number(c)) {
    number_[0] = c;
    number_size_ = 1;
    state_ = State::kNumber;
  } else if (c == ';') {
    end_statement();
    state_ = State::kBetween;
  } else if (is_letter(c)) {
    end_statement();
    take(c);  // the next mnemonic (also after an error)
  } else if (c == '"') {
    state_ = State::kString;
  } else {
    error();
  }
}

void Hpgl2Scanner::number_byte(char c) {
  const char last = number_[number_size_ - 1];
  const bool in_exponent =
      std::memchr(number_, 'e', number_size_) != nullptr || std::memchr(number_, 'E', number_size_) != nullptr;
  const bool exponent_sign = (last == 'e' || last == 'E') && (c == '+' || c == '-');
  if (is_digit(c) || (c == '.' && !in_exponent) || ((c == 'e' || c == 'E') && !in_exponent) || exponent_sign) {
    if (number_size_ == kMaxNumberBytes) {
      error();
      return;
    }
    number_[number_size_++] = c;
    return;
  }
  if (last == 'e' || last == 'E') {
    // No exponent after all: the letter starts the next mnemonic.
    --number_size_;
    end_statement();
    first_letter_ = upper(last);
    state_ = State::kSecond;
    take(c);
    return;
  }
  end_number();  // on to the parameters, or to the end of a statement in error
  take(c);
}

void Hpgl2Scanner::label_byte(char c) {
  if (c == label_terminator_) {
    if (terminator_printed_ && label_size_ < sizeof label_) label_[label_size_++] = c;
    end_label();
    state_ = State::kBetween;
    return;
  }
  if (label_size_ == sizeof label_) {
    if (drawn_label_) handler_->label({label_, label_size_}, false);
    label_size_ = 0;
  }
  label_[label_size_++] = c;
}

void Hpgl2Scanner::terminator_byte(char c) {
  if (c == ';') {
    label_terminator_ = '\x03';
    terminator_printed_ = false;
    handler_->terminator(label_terminator_, false);
    state_ = State::kBetween;
  } else if (c == '\0' || c == '\n') {
    error();
  } else {
    pending_byte_ = c;
    state_ = State::kParameters;
  }
}

void Hpgl2Scanner::symbol_byte(char c) {
  if (c == ';') {
    handler_->symbol_mode(0);
    state_ = State::kBetween;
  } else {
    pending_byte_ = c;
    state_ = State::kParameters;
  }
}

void Hpgl2Scanner::encoded_byte(char c) {
  if (c == ';') {
    handler_->encoded_end();
    state_ = State::kBetween;
    return;
  }
  EncodedStep step{EncodedStep::Kind::kMove};
  if (encoded_.take(static_cast<unsigned char>(c), step)) handler_->encoded_step(step);
}

void Hpgl2Scanner::begin_statement(Mnemonic m) {
  mnemonic_ = m;
  count_ = 0;
  first_part_ = true;
  list_ = is_list(m);
  if (m == mnemonic("LB") || m == mnemonic("BL")) {
    drawn_label_ = m == mnemonic("LB");
    label_size_ = 0;
    if (drawn_label_) handler_->label_begin();
    state_ = State::kLabel;
  } else if (m == mnemonic("DT")) {
    state_ = State::kTerminator;
  } else if (m == mnemonic("SM")) {
    state_ = State::kSymbol;
  } else if (m == mnemonic("PE")) {
    encoded_.begin();
    handler_->encoded_begin();
    state_ = State::kEncoded;
  } else {
    state_ = State::kParameters;
  }
}

void Hpgl2Scanner::add_number(double value) {
  if (count_ == kMaxParameters) {
    if (!list_) {
      error();
      return;
    }
    // A long coordinate list goes on in parts (kMaxParameters is even).
    handler_->statement(mnemonic_, parameters_, count_, first_part_, true);
    first_part_ = false;
    count_ = 0;
  }
  parameters_[count_++] = value;
}

bool Hpgl2Scanner::end_number() {
  double value;
  if (!parse_number({number_, number_size_}, value) || !(std::fabs(value) < kNumberLimit)) {
    error();
    return false;
  }
  state_ = State::kParameters;
  add_number(value);
  return state_ == State::kParameters;
}

void Hpgl2Scanner::end_statement() {
  if (state_ == State::kNumber && !end_number()) return;
  if (state_ == State::kSkip) return;
  if (mnemonic_ == mnemonic("DT")) {
    // DT c[,mode]: mode 0 prints the terminator, 1 (the default) does not.
    const double mode = count_ > 0 ? parameters_[0] : 1;
    if (count_ <= 1 && (mode == 0 || mode == 1)) {
      label_terminator_ = pending_byte_;
      terminator_printed_ = mode == 0;
      handler_->terminator(label_terminator_, terminator_printed_);
    }
  } else if (mnemonic_ == mnemonic("SM")) {
    if (count_ == 0) handler_->symbol_mode(pending_byte_);
  } else {
    handler_->statement(mnemonic_, parameters_, count_, first_part_, false);
  }
  count_ = 0;
  state_ = State::kBetween;
}

void Hpgl2Scanner::error() {
  count_ = 0;
  state_ = State::kSkip;
}

void Hpgl2Scanner::end_label() {
  if (drawn_label_) handler_->label({label_, label_size_}, true);
  label_size_ = 0;
  state_ = State::kBetween;
}

void Hpgl2Scanner::escape(char c) {
  escape_kind_ = c;
  escape_length_ = 0;
  escape_digits_ = false;
  if (c == 'E') {
    // Printer reset: HP-GL/2 is initialized and PCL takes over.
    handler_->reset();
    pcl_ = true;
    end_escape();
  } else if (c == '%' || c == '.' || (c >= '!' && c <= '/')) {
    state_ = State::kEscapeBody;
  } else {
    end_escape();  // a two-byte escape
  }
}

void Hpgl2Scanner::escape_body(char c) {
  if (++escape_length_ > kMaxEscapeChars) {
    end_escape();
    return;
  }
  if (escape_kind_ == '%') {
    // ESC % [-]digits, then A (PCL), B (HP-GL/2) or X (universal exit).
    if (is_digit(c) || (c == '-' && escape_length_ == 1)) {
      escape_digits_ = escape_digits_ || is_digit(c);
      return;
    }
    if (c == 'A') pcl_ = true;
    if (c == 'B') pcl_ = false;
    if (c == 'X') pcl_ = false;  // the job ends; PJL lines may follow
    end_escape();
    return;
  }
  if (escape_kind_ == '.') {
    // ESC . x, then parameters up to ':' for the commands that have them.
    if (escape_length_ == 1) return;  // the command byte
    if (is_digit(c) || c == ';' || c == ',' || c == ' ') return;
    end_escape();
    if (c != ':') take(c);
    return;
  }
  // A parameterized PCL command: a group byte, then values each closed by
  // a parameter byte; a capital one closes the command.
  if (escape_length_ == 1) return;  // the group byte
  if (is_digit(c) || c == '.' || c == '+' || c == '-') return;
  if (c >= 'a' && c <= 'z') return;
  end_escape();
  if (!(c >= '@' && c <= '^')) take(c);
}

void Hpgl2Scanner::end_escape() { state_ = pcl_ ? State::kPcl : State::kBetween; }

}  // namespace vardek
