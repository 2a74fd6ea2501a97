// Fonts vardek wrote, read again for --append; tested in tests/metafont/font_file_test.cc.

#include "metafont/font_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>

#include "metafont/font_head.h"
#include "platform/files.h"

namespace vardek {

namespace {

constexpr std::string_view kCommentStart = "% METAFONT-Quelltext ";
constexpr std::string_view kBeginchar = "beginchar(";
constexpr std::size_t kReadBlock = 64 * 1024;

// The lines of a font, one at a time, checked against the layout. Only a
// line's first bytes are kept: enough for every line that matters.
class FontScan {
 public:
  FontScan(int code, FontLayout& layout) : code_(code), layout_(layout) {}

  // Takes the next bytes of the file; false once it is no font. A font
  // may hold a character of millions of lines: they are found by memchr,
  // not byte by byte.
  bool take(const char* data, std::size_t size) {
    const char* p = data;
    const char* const end = data + size;
    while (p != end && !foreign_) {
      const auto* line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      keep(p, static_cast<std::size_t>((line_end != nullptr ? line_end : end) - p));
      if (line_end == nullptr) break;
      p = line_end + 1;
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
    if (length_ < start_.size())
      std::memcpy(start_.data() + length_, bytes, std::min(size, start_.size() - length_));
    length_ += size;
  }

  std::string_view line() const { return {start_.data(), std::min(length_, start_.size())}; }
  bool line_is(std::string_view text) const { return length_ == text.size() && line() == text; }

  void end_line(std::uint64_t next) {
    const std::uint64_t begin = line_begin_;
    handle(begin, next);
    line_begin_ = next;
    length_ = 0;
    ++lines_;
  }

  void handle(std::uint64_t begin, std::uint64_t end) {
    if (lines_ == 0) {
      foreign_ = !line().starts_with(kCommentStart);
      return;
    }
    if (lines_ == 1) {
      foreign_ = !line_is(kFontMark);
      return;
    }
    const bool opens = line().starts_with(kBeginchar);
    switch (state_) {
      case State::kHead:
      case State::kBetween:
        if (opens) {
          state_ = State::kCharacter;
          character_begin_ = begin;
          character_code_ = character_code(line().substr(kBeginchar.size()));
        } else if (line_is("end;")) {
          state_ = State::kTail;
          layout_.tail = begin;
        }
        break;
      case State::kCharacter:
        if (opens) {
          foreign_ = true;
        } else if (line_is("endchar;")) {
          state_ = State::kBetween;
          if (character_code_ >= 0 && character_code_ == code_) {
            layout_.replaces = true;
            layout_.replaced_begin = character_begin_;
            layout_.replaced_end = end;
          }
        }
        break;
      case State::kTail:
        foreign_ = length_ != 0;
        break;
    }
  }

  int code_;
  FontLayout& layout_;
  std::array<char, 32> start_{};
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

FontCheck scan_font(ByteSource& font, int code, FontLayout& layout) {
  layout = FontLayout{};
  FontScan scan(code, layout);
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
