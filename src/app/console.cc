// What the console shows of a name; tested in tests/app/console_test.cc.

#include "app/console.h"

namespace vardek {

namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it
// is none (a stray continuation byte, a sequence cut short, one longer
// than it needs, a surrogate, or beyond U+10FFFF).
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t least;
  char32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  // U+0080 to U+009F: the C1 controls.
  if (code <= 0x9F) return 0;
  return length;
}

void escape(std::string& out, unsigned char byte) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + (byte >> 3 & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t take = 1;
    if (byte >= 0x80) {
      take = utf8_length(text);
      if (take == 0) {
        escape(out, byte);
        text.remove_prefix(1);
        continue;
      }
    } else if (byte < 0x20 || byte == 0x7F) {
      escape(out, byte);
      text.remove_prefix(1);
      continue;
    }
    out.append(text.substr(0, take));
    text.remove_prefix(take);
  }
  return out;
}

}  // namespace vardek
