// Fuzz target: arbitrary bytes read as a font that --append adds to,
// checking what must always hold:
// - the answer (a clean font of vardek's or not) and, for a font, where a
//   character goes do not depend on how the bytes arrive: whole, one by
//   one, or in pieces of a size the input picks;
// - they are what a plain model of the rule gives (font_file.h), which
//   splits the text into lines and reads every byte of each one by one,
//   where the scan passes over most lines sixteen bytes at a time.
// The first byte picks the code of the character and the size of the
// pieces; the rest is the font.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "metafont/font_file.h"
#include "metafont/font_head.h"
#include "platform/byte_source.h"

namespace {

using namespace vardek;
using fuzz::check;

// What a plain reading of a line's tokens finds.
struct LineTokens {
  bool bad = false;  // a byte refused, a string open at the end
  int stops = 0;
  int beginchars = 0;
  int endchars = 0;
  int depth_change_min = 0;  // the lowest the depth of groups went, from the line's start
  int depth_change = 0;
};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

LineTokens read_line(std::string_view line) {
  LineTokens t;
  std::size_t i = 0;
  while (i < line.size()) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (is_control(c)) t.bad = true;
    if (line[i] == '%') break;  // checked for control bytes below
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        t.bad = true;
        break;
      }
      for (std::size_t k = i + 1; k < close; ++k) t.bad |= is_control(static_cast<unsigned char>(line[k]));
      i = close + 1;
      continue;
    }
    if (c >= 0x80) t.bad = true;
    if (!is_letter(line[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && is_letter(line[j])) ++j;
    const std::string_view word = line.substr(i, j - i);
    if (word == "end" || word == "bye" || word == "dump" || word == "endinput") ++t.stops;
    if (word == "beginchar") ++t.beginchars;
    if (word == "endchar") ++t.endchars;
    if (word == "begingroup") ++t.depth_change;
    if (word == "endgroup") t.depth_change_min = std::min(t.depth_change_min, --t.depth_change);
    i = j;
  }
  // A comment runs to the end of the line.
  for (std::size_t k = line.find('%', i); k < line.size(); ++k)
    t.bad |= is_control(static_cast<unsigned char>(line[k]));
  return t;
}

// The plain model: the font's lines one after the other.
FontCheck model(std::string_view text, int code, FontLayout& layout) {
  layout = FontLayout{};
  std::vector<std::string_view> lines;
  std::vector<std::size_t> begins;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t feed = text.find('\n', at);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
    lines.push_back(text.substr(at, end - at));
    begins.push_back(at);
    at = feed == std::string_view::npos ? text.size() : feed + 1;
  }
  if (lines.size() < 2 || !lines[0].starts_with("% METAFONT-Quelltext ") || lines[1] != kFontMark) {
    return FontCheck::kForeign;
  }
  enum { kOutside, kInside, kEnded } state = kOutside;
  int depth = 0;
  std::size_t character_begin = 0;
  int character = -1;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    const LineTokens t = read_line(line);
    if (t.bad || depth + t.depth_change_min < 0) return FontCheck::kForeign;
    if (n < 2) continue;
    const bool opens = line.starts_with("beginchar(");
    const bool closes = line == "endchar;";
    const bool stops = line == "end;";
    if (t.beginchars != (opens ? 1 : 0) || t.endchars != (closes ? 1 : 0) || t.stops != (stops ? 1 : 0)) {
      return FontCheck::kForeign;
    }
    if (state == kEnded) {
      if (!line.empty()) return FontCheck::kForeign;
    } else if (state == kOutside) {
      if (closes || ((opens || stops) && depth != 0)) return FontCheck::kForeign;
      if (opens) {
        state = kInside;
        character_begin = begins[n];
        character = character_code(line.substr(10));
      } else if (stops) {
        state = kEnded;
        layout.tail = begins[n];
      }
    } else {
      if (opens || stops) return FontCheck::kForeign;
      if (closes) {
        if (depth + t.depth_change != 0) return FontCheck::kForeign;
        state = kOutside;
        if (character >= 0 && character == code) {
          layout.replaces = true;
          layout.replaced_begin = character_begin;
          layout.replaced_end = n + 1 < lines.size() ? begins[n + 1] : text.size();
        }
      }
    }
    depth += t.depth_change;
  }
  return state == kEnded ? FontCheck::kFont : FontCheck::kForeign;
}

bool same_layout(const FontLayout& a, const FontLayout& b) {
  return a.tail == b.tail && a.replaces == b.replaces &&
         (!a.replaces || (a.replaced_begin == b.replaced_begin && a.replaced_end == b.replaced_end));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int code = data[0] % 4 == 0 ? 65 : data[0];
  const std::size_t piece = 1 + data[0] % 23;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  FontLayout expected;
  const FontCheck want = model(text, code, expected);
  for (std::size_t p : {text.size() + 1, std::size_t{1}, piece}) {
    MemorySource source(text, p);
    FontLayout layout;
    const FontCheck got = scan_font(source, code, layout);
    check(got == want, "the scan and the model agree on the font");
    if (got == FontCheck::kFont) check(same_layout(layout, expected), "the scan and the model agree on the layout");
  }
  return 0;
}
