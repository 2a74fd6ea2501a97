#include "hpgl.h"

#include <cstring>

namespace vardek {

namespace {
constexpr std::size_t kBlockSize = 256 * 1024;
}

std::size_t clean_statement(StatementBuffer& statement) {
  std::size_t nul = statement.find('\0');
  if (nul != StatementBuffer::npos) statement.resize(nul);
  char* out = statement.data();
  for (char c : statement) {
    if (static_cast<signed char>(c) > 32) *out++ = c;
  }
  statement.resize(static_cast<std::size_t>(out - statement.data()));
  return statement.size();
}

bool scan_coord(const char*& p, const char* end, bool allow_plus, std::int32_t& value) {
  const char* q = p;
  bool negative = false;
  if (q != end && (*q == '-' || (allow_plus && *q == '+'))) {
    negative = *q == '-';
    ++q;
  }
  if (q == end || *q < '0' || *q > '9') return false;
  // Leading zeros and any number of digits are fine; past 32768 the value
  // is out of range whatever follows, so it stops growing there.
  std::int32_t magnitude = 0;
  for (; q != end && *q >= '0' && *q <= '9'; ++q) {
    if (magnitude <= 32768) magnitude = magnitude * 10 + (*q - '0');
  }
  p = q;
  std::int32_t v = negative ? -magnitude : magnitude;
  if (v < kMinCoord || v > kMaxCoord) return false;
  value = v;
  return true;
}

bool HpglInterpreter::read_statements(ByteSource& input) {
  block_.resize(kBlockSize);
  statement_.clear();
  for (;;) {
    std::ptrdiff_t got = input.read(block_.data(), block_.size());
    if (got < 0) return false;
    if (got == 0) break;
    const char* p = block_.data();
    const char* end = p + got;
    while (const char* semi = static_cast<const char*>(std::memchr(p, ';', end - p))) {
      statement_.append(p, semi);
      handle_statement(statement_);
      statement_.clear();
      p = semi + 1;
    }
    statement_.append(p, end);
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
      const char* token_end = p;
      while (token_end != end && is_number_char(*token_end)) ++token_end;
      // The token's value is the integer at its start; the rest of the
      // token is passed over.
      std::int32_t v;
      const char* q = p;
      if (!scan_coord(q, token_end, false, v)) return 0;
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
