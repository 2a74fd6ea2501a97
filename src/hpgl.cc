#include "hpgl.h"

#include <cstring>

namespace vardek {

namespace {

// True when any of the 8 bytes in `word` is one that cleaning removes:
// 0x00 to 0x20 (x - 0x21 borrows into the lane's top bit) or 0x80 to 0xFF
// (top bit set). A borrow can only flag a lane above one that is flagged
// anyway, so the answer is exact.
bool has_removable_byte(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  return (((word - kOnes * 0x21) | word) & (kOnes * 0x80)) != 0;
}

bool removable(char c) { return static_cast<signed char>(c) <= 32; }

}  // namespace

std::string_view clean_statement(char* text, std::size_t size) {
  char* p = text;
  char* const end = text + size;
  // Bytes in front of the text (the line break after the previous ';')
  // are skipped, not moved over.
  while (p != end && removable(*p)) {
    if (*p == '\0') return {};  // the statement's text ends at a NUL
    ++p;
  }
  char* const start = p;
  // Most statements have nothing more to remove: find the first such byte
  // eight at a time.
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (has_removable_byte(word)) break;
    p += 8;
  }
  while (p != end && !removable(*p)) ++p;
  // From there on, close up over the bytes that go.
  char* out = p;
  for (const char* in = p; in != end; ++in) {
    const char c = *in;
    if (!removable(c)) {
      *out++ = c;
    } else if (c == '\0') {
      break;
    }
  }
  return {start, static_cast<std::size_t>(out - start)};
}

std::size_t clean_statement(StatementBuffer& statement) {
  std::string_view clean = clean_statement(statement.data(), statement.size());
  statement.erase(0, static_cast<std::size_t>(clean.data() - statement.data()));
  statement.resize(clean.size());
  return statement.size();
}

bool HpglInterpreter::read_statements(ByteSource& input) {
  statement_.clear();
  for (;;) {
    std::ptrdiff_t got = input.read(block_.data(), block_.size());
    if (got < 0) return false;
    if (got == 0) break;
    char* p = block_.data();
    char* const end = p + got;
    while (char* semi = static_cast<char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)))) {
      if (statement_.empty()) {
        // The whole statement lies in this block: clean it where it is.
        dispatch_statement(clean_statement(p, static_cast<std::size_t>(semi - p)));
      } else {
        statement_.append(p, static_cast<std::size_t>(semi - p));
        handle_statement(statement_);
        statement_.clear();
      }
      p = semi + 1;
    }
    statement_.append(p, static_cast<std::size_t>(end - p));
  }
  // Text after the last ';' is a statement too.
  if (!statement_.empty()) handle_statement(statement_);
  return true;
}

void HpglInterpreter::dispatch_statement(std::string_view s) {
  if (s.size() < 2 || s[0] != 'P') return;
  switch (s[1]) {
    case 'A': plot_coordinate_list(s, true); break;
    case 'R': plot_coordinate_list(s, false); break;
    case 'D': pen_statement(s, true); break;
    case 'U': pen_statement(s, false); break;
    default: break;
  }
}

void HpglInterpreter::move_to(std::int32_t x, std::int32_t y) {
  PlotPoint to{static_cast<PlotCoord>(x), static_cast<PlotCoord>(y)};
  if (pen_.down) sink_.store_segment(pen_.position.x, pen_.position.y, to.x, to.y);
  pen_.position = to;
}

int HpglInterpreter::plot_coordinate_list(std::string_view s, bool absolute) {
  const char* p = s.data() + 2;
  const char* end = s.data() + s.size();
  bool expect_x = true;
  std::int32_t pending_x = 0;
  while (p < end) {
    char c = *p;
    if (is_number_char(c)) {
      // The token's value is the integer at its start; the rest of the
      // token is passed over.
      std::int32_t v;
      const char* token_end = p;
      if (!scan_coord(token_end, end, false, v)) return 0;
      while (token_end != end && is_number_char(*token_end)) ++token_end;
      const PlotPoint& at = pen_.position;
      std::int32_t coord = absolute ? v : (expect_x ? at.x : at.y) + v;
      if (coord < kMinCoord || coord > kMaxCoord) return 0;
      if (expect_x) {
        pending_x = coord;
      } else {
        move_to(pending_x, coord);
      }
      expect_x = !expect_x;
      p = token_end;
    } else if (c == 'P') {
      if (end - p < 2 || (p[1] != 'D' && p[1] != 'U')) return 0;
      pen_.down = p[1] == 'D';
      p += 2;
    } else if (c == ',') {
      ++p;
    } else {
      return 0;
    }
  }
  // An x without its y is dropped.
  return 1;
}

int HpglInterpreter::pen_statement(std::string_view s, bool down) {
  pen_.down = down;
  if (s.size() <= 2) return 1;
  // The two letters, an integer x, any one separator byte, an integer y.
  const char* p = s.data() + 2;
  const char* end = s.data() + s.size();
  std::int32_t x, y;
  if (!scan_coord(p, end, true, x)) return 0;
  if (p == end) return 0;
  ++p;
  if (!scan_coord(p, end, true, y)) return 0;
  move_to(x, y);
  return 1;
}

}  // namespace vardek
