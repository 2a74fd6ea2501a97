// Fonts vardek wrote, read again for --append; tested in tests/metafont/font_file_test.cc.

#include "metafont/font_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "metafont/font_head.h"
#include "platform/files.h"

namespace vardek {

namespace {

constexpr std::string_view kCommentStart = "% METAFONT-Quelltext ";
constexpr std::string_view kBeginchar = "beginchar(";
constexpr std::size_t kReadBlock = 64 * 1024;
// The first bytes of a line that tell where characters begin and end.
constexpr std::size_t kLayoutKept = 32;

// What a byte is to METAFONT, as far as the check of a font cares: a
// letter (of a symbolic token such as "end"), the quote that opens and
// closes a string, the percent sign that opens a comment, a control
// character (refused anywhere), a byte from 0x80 up (refused outside
// strings and comments, where METAFONT calls it an invalid character),
// or anything else (digits, the other punctuation, the space and the tab,
// which METAFONT reads as a space).
enum class ByteKind : std::uint8_t { kOther, kLetter, kQuote, kPercent, kControl, kHigh };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
  std::array<ByteKind, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    ByteKind kind = ByteKind::kOther;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      kind = ByteKind::kLetter;
    } else if (c == '"') {
      kind = ByteKind::kQuote;
    } else if (c == '%') {
      kind = ByteKind::kPercent;
    } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
      kind = ByteKind::kControl;
    } else if (c >= 0x80) {
      kind = ByteKind::kHigh;
    }
    kinds[static_cast<std::size_t>(c)] = kind;
  }
  return kinds;
}();

// The symbolic tokens that a clean font has only in their places.
enum class Word { kNone, kStop, kBegingroup, kEndgroup, kBeginchar, kEndchar };

// The tokens that count: "end", "bye" (plain METAFONT's name for it),
// "dump" and "endinput" end the input; the rest open and close groups and
// characters. Each has an "e" or a "u", which is what a line is searched
// for (kSought); none is longer than kMaxWord.
struct CountedWord {
  std::string_view letters;
  Word word;
};
constexpr CountedWord kCountedWords[] = {
    {"end", Word::kStop},
    {"bye", Word::kStop},
    {"dump", Word::kStop},
    {"endinput", Word::kStop},
    {"begingroup", Word::kBegingroup},
    {"endgroup", Word::kEndgroup},
    {"beginchar", Word::kBeginchar},
    {"endchar", Word::kEndchar},
};
constexpr std::size_t kMaxWord = 10;
static_assert(std::ranges::all_of(kCountedWords, [](const CountedWord& w) {
  return w.letters.find_first_of("eu") != std::string_view::npos && w.letters.size() <= kMaxWord;
}));

// What the letters of a whole symbolic token make, of which only the
// first kMaxWord are kept (`size` counts them all).
Word word_of(const char* letters, std::size_t size) {
  if (size > kMaxWord) return Word::kNone;
  const std::string_view word(letters, size);
  for (const CountedWord& counted : kCountedWords) {
    if (counted.letters == word) return counted.word;
  }
  return Word::kNone;
}

// The bytes a line is searched for: its line feed, and any that may
// matter to its tokens (a quote, a percent sign, another control
// character, the tab too, which a closer look lets pass, a byte from 0x7F
// up, or one of the letters every word of kCountedWords has, "e" and "u"). A
// line without one (digits, punctuation, "mm", "draw") holds no token the
// check counts, and needs no closer look.
constexpr std::array<bool, 256> kSought = [] {
  std::array<bool, 256> sought{};
  for (std::size_t c = 0; c < 256; ++c) {
    sought[c] = c < 0x20 || c >= 0x7F || c == '"' || c == '%' || c == 'e' || c == 'u';
  }
  return sought;
}();

// Sixteen bytes compared with one byte all at once, by GCC's and Clang's
// vectors (SSE2 on x86-64, NEON on ARM, plain code elsewhere); as signed
// bytes, those from 0x80 up are below zero.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using SignedBytes16 = signed char __attribute__((vector_size(16)));
constexpr std::ptrdiff_t kBlock = sizeof(Bytes16);

// The first of the eight lanes of `lanes` (each all ones or all zeros)
// that is set, as they lie in memory.
inline std::ptrdiff_t first_lane(std::uint64_t lanes) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(lanes) / 8;
  return std::countl_zero(lanes) / 8;
}

// The first byte from `p` on that kSought has, or `end`: sixteen bytes at
// a time, the last few one by one.
inline const char* next_sought(const char* p, const char* end) {
  for (; end - p >= kBlock; p += kBlock) {
    Bytes16 v;
    SignedBytes16 s;
    std::memcpy(&v, p, kBlock);
    std::memcpy(&s, p, kBlock);
    const auto found = (v == '"') | (v == '%') | (v == 'e') | (v == 'u') | (v == 0x7F) | (s < 0x20);
    std::uint64_t halves[2];
    std::memcpy(halves, &found, kBlock);
    if (halves[0] != 0) return p + first_lane(halves[0]);
    if (halves[1] != 0) return p + 8 + first_lane(halves[1]);
  }
  while (p != end && !kSought[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// The tokens of a font's lines, read as METAFONT reads them: strings and
// comments stand apart, and a letter token is the longest run of letters
// (so "end" stands in "end;" and "x;end1", not in "endgroup" or "_end").
// Counts for the line under way the tokens that stop the input and those
// of characters, and keeps the depth of groups across lines; marks the
// font damaged at a byte it refuses, a string still open at the end of
// its line, or an endgroup with no group open.
class FontTokens {
 public:
  // True at the start of a line, and wherever bytes without a token
  // that matters may be passed over.
  bool clean() const { return mode_ == Mode::kCode && word_size_ == 0; }

  // Takes bytes of the line under way (no line feed), from `p` up to
  // `stop`, one by one.
  void take(const char* p, const char* stop) {
    while (p != stop) {
      switch (mode_) {
        case Mode::kCode:
          p = take_code(p, stop);
          break;
        case Mode::kString:
          p = take_quoted(p, stop);
          break;
        case Mode::kComment:
          // The rest of the line, up to its line feed.
          damaged_ = damaged_ || any_control(p, stop);
          p = stop;
          break;
      }
    }
  }

  // The line ended; from now on the counts are the next line's.
  void end_line() {
    finish_word();
    if (mode_ == Mode::kString) damaged_ = true;
    mode_ = Mode::kCode;
  }
  void start_line() {
    line_ = {};
    line_depth_ = depth_;
  }

  struct LineCounts {
    int stops = 0;
    int beginchars = 0;
    int endchars = 0;
  };
  const LineCounts& line() const { return line_; }
  bool damaged() const { return damaged_; }
  // The depth of groups now, and as the line under way began.
  std::uint64_t depth() const { return depth_; }
  std::uint64_t line_depth() const { return line_depth_; }

 private:
  enum class Mode { kCode, kString, kComment };

  static bool any_control(const char* p, const char* end) {
    for (; p != end; ++p) {
      if (kByteKinds[static_cast<unsigned char>(*p)] == ByteKind::kControl) return true;
    }
    return false;
  }

  // Bytes outside strings and comments, up to where one begins.
  const char* take_code(const char* p, const char* end) {
    for (; p != end; ++p) {
      const ByteKind kind = kByteKinds[static_cast<unsigned char>(*p)];
      if (kind == ByteKind::kLetter) {
        if (word_size_ < kMaxWord) word_[word_size_] = *p;
        ++word_size_;
        continue;
      }
      finish_word();
      switch (kind) {
        case ByteKind::kOther:
        case ByteKind::kLetter:
          break;
        case ByteKind::kQuote:
          mode_ = Mode::kString;
          return p + 1;
        case ByteKind::kPercent:
          mode_ = Mode::kComment;
          return p + 1;
        case ByteKind::kControl:
        case ByteKind::kHigh:
          damaged_ = true;
          break;
      }
    }
    return p;
  }

  // Bytes of a string, up to its closing quote.
  const char* take_quoted(const char* p, const char* end) {
    const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
    const char* stop = quote != nullptr ? quote : end;
    damaged_ = damaged_ || any_control(p, stop);
    if (quote == nullptr) return end;
    mode_ = Mode::kCode;
    return quote + 1;
  }

  void finish_word() {
    if (word_size_ == 0) return;
    switch (word_of(word_.data(), word_size_)) {
      case Word::kNone:
        break;
      case Word::kStop:
        ++line_.stops;
        break;
      case Word::kBegingroup:
        ++depth_;
        break;
      case Word::kEndgroup:
        if (depth_ == 0)
          damaged_ = true;
        else
          --depth_;
        break;
      case Word::kBeginchar:
        ++line_.beginchars;
        break;
      case Word::kEndchar:
        ++line_.endchars;
        break;
    }
    word_size_ = 0;
  }

  Mode mode_ = Mode::kCode;
  std::array<char, kMaxWord> word_{};
  std::size_t word_size_ = 0;  // letters of the word under way, all of them counted
  LineCounts line_;
  std::uint64_t depth_ = 0;
  std::uint64_t line_depth_ = 0;
  bool damaged_ = false;
};

// The lines of a font, one at a time, checked against the layout and the
// rule of a clean font (font_file.h). Only a line's first bytes are kept:
// enough for every line that matters; its tokens are counted as it goes.
class FontScan {
 public:
  FontScan(int code, FontLayout& layout, FontLines* lines)
      : code_(code), layout_(layout), lines_told_(lines), kept_(lines != nullptr ? kFontLineKept : kLayoutKept) {}

  // Takes the next bytes of the file; false once it is no font. A font
  // may hold a character of millions of lines: each is searched sixteen
  // bytes at a time for its end and for the bytes that may matter to its
  // tokens, and only a line with one is read byte by byte.
  bool take(const char* data, std::size_t size) {
    const char* p = data;
    const char* const end = data + size;
    while (p != end && !foreign_) {
      const char* stop = next_sought(p, end);
      const bool passed = stop != end && *stop == '\n' && tokens_.clean();
      if (!passed) {
        const auto* line_end =
            static_cast<const char*>(std::memchr(stop, '\n', static_cast<std::size_t>(end - stop)));
        stop = line_end != nullptr ? line_end : end;
        tokens_.take(p, stop);
      }
      keep(p, static_cast<std::size_t>(stop - p));
      if (stop == end) break;
      p = stop + 1;
      end_line(at_ + static_cast<std::uint64_t>(p - data));
    }
    at_ += size;
    return !foreign_;
  }

  // The file ended: true when it was a whole font.
  bool finish() {
    if (length_ > 0) end_line(at_);
    return !foreign_ && state_ == State::kTail;
  }

 private:
  enum class State { kHead, kBetween, kCharacter, kTail };

  // Adds `size` bytes to the line under way, keeping its first ones.
  void keep(const char* bytes, std::size_t size) {
    if (length_ < kept_) std::memcpy(start_.data() + length_, bytes, std::min(size, kept_ - length_));
    length_ += size;
  }

  std::string_view line() const { return {start_.data(), std::min(length_, kept_)}; }
  bool whole() const { return length_ <= kept_; }

  // Tells the reader of the lines (when there is one) of a line of the
  // head or of a character.
  void tell(State state, bool opens, bool closes) {
    if (lines_told_ == nullptr) return;
    if (opens) {
      lines_told_->character_begins(character_code_, whole() ? line() : std::string_view());
    } else if (closes) {
      lines_told_->character_ends();
    } else if (whole() && state == State::kHead && line().starts_with("font_size ")) {
      lines_told_->head_line(line());
    } else if (whole() && state == State::kCharacter && line().starts_with("% vardek-")) {
      lines_told_->character_line(line());
    }
  }
  bool line_is(std::string_view text) const { return length_ == text.size() && line() == text; }

  void end_line(std::uint64_t next) {
    tokens_.end_line();
    handle(line_begin_, next);
    tokens_.start_line();
    line_begin_ = next;
    length_ = 0;
    ++lines_;
  }

  void handle(std::uint64_t begin, std::uint64_t end) {
    if (tokens_.damaged()) {
      foreign_ = true;
      return;
    }
    if (lines_ == 0) {
      foreign_ = !line().starts_with(kCommentStart);
      return;
    }
    if (lines_ == 1) {
      foreign_ = !line_is(kFontMark);
      return;
    }
    const bool opens = line().starts_with(kBeginchar);
    const bool closes = line_is("endchar;");
    const bool stops = line_is("end;");
    // beginchar, endchar and what stops the input stand only in the lines
    // that open and close a character and end the font.
    const FontTokens::LineCounts& counts = tokens_.line();
    if (counts.beginchars != (opens ? 1 : 0) || counts.endchars != (closes ? 1 : 0) ||
        counts.stops != (stops ? 1 : 0)) {
      foreign_ = true;
      return;
    }
    switch (state_) {
      case State::kHead:
      case State::kBetween:
        if (opens) {
          state_ = State::kCharacter;
          character_begin_ = begin;
          character_code_ = character_code(line().substr(kBeginchar.size()));
          foreign_ = tokens_.line_depth() != 0;
          tell(state_, true, false);
        } else if (stops) {
          state_ = State::kTail;
          layout_.tail = begin;
          foreign_ = tokens_.depth() != 0;
        } else {
          foreign_ = closes;
          tell(state_, false, false);
        }
        break;
      case State::kCharacter:
        if (opens || stops) {
          foreign_ = true;
        } else if (closes) {
          tell(state_, false, true);
          state_ = State::kBetween;
          foreign_ = tokens_.depth() != 0;
          if (character_code_ >= 0 && character_code_ == code_) {
            layout_.replaces = true;
            layout_.replaced_begin = character_begin_;
            layout_.replaced_end = end;
          }
        } else {
          tell(state_, false, false);
        }
        break;
      case State::kTail:
        foreign_ = length_ != 0;
        break;
    }
  }

  int code_;
  FontLayout& layout_;
  FontLines* lines_told_;
  FontTokens tokens_;
  // The lines' first bytes: enough for the layout, or for the reader of
  // the lines (kFontLineKept) when there is one, which costs a little
  // copying on every line.
  std::array<char, kFontLineKept> start_{};
  std::size_t kept_;
  std::size_t length_ = 0;  // of the line under way
  std::uint64_t at_ = 0;    // bytes taken
  std::uint64_t line_begin_ = 0;
  std::uint64_t lines_ = 0;
  State state_ = State::kHead;
  std::uint64_t character_begin_ = 0;
  int character_code_ = -1;
  bool foreign_ = false;
};

}  // namespace

int decimal_code(std::string_view digits) {
  if (digits.empty() || digits.size() > 3) return -1;
  int code = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    code = code * 10 + (c - '0');
  }
  return code <= 255 ? code : -1;
}

int character_code(std::string_view text) {
  // A character in quotes may be the comma that ends the argument.
  if (text.size() >= 3 && text[0] == '"' && text[2] == '"' && text[1] != '"' &&
      (text.size() == 3 || text[3] == ',')) {
    return static_cast<unsigned char>(text[1]);
  }
  const std::size_t comma = text.find(',');
  return decimal_code(text.substr(0, comma));
}

FontCheck scan_font(ByteSource& font, int code, FontLayout& layout, FontLines* lines) {
  layout = FontLayout{};
  FontScan scan(code, layout, lines);
  const auto block = std::make_unique<char[]>(kReadBlock);
  for (;;) {
    const std::ptrdiff_t got = font.read(block.get(), kReadBlock);
    if (got < 0) return FontCheck::kUnreadable;
    if (got == 0) break;
    if (!scan.take(block.get(), static_cast<std::size_t>(got))) return FontCheck::kForeign;
  }
  if (!scan.finish()) return FontCheck::kForeign;
  return FontCheck::kFont;
}

FontCheck check_font_file(const std::string& path) {
  if (!path_exists(path)) return FontCheck::kMissing;
  const int fd = open_regular_file(path);
  if (fd < 0) return FontCheck::kUnreadable;
  FileSource source(fd);
  FontLayout layout;
  const FontCheck check = scan_font(source, -1, layout);
  close_file(fd);
  return check;
}

bool copy_font_part(int fd, std::uint64_t begin, std::uint64_t end, OutputFile& out) {
  std::array<char, 16 * 1024> block;
  while (begin < end) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - begin));
    const std::ptrdiff_t got = read_at(fd, block.data(), want, begin);
    if (got <= 0) return false;
    out.write(block.data(), static_cast<std::size_t>(got));
    begin += static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace vardek
