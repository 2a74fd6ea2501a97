// The classic reading of pen motion statements; tested in tests/classic/interpreter_test.cc.

#include "classic/interpreter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/block_reader.h"
#include "platform/ordered_pool.h"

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

namespace {

// PA or PR: a step for each pair, and for each pen change between the
// numbers (PairSteps).
int compile_coordinate_list(std::string_view s, bool absolute, StepList& steps) {
  const char* p = s.data() + 2;
  const char* end = s.data() + s.size();
  PairSteps pairs{absolute};
  int result = 1;
  while (p < end) {
    char c = *p;
    if (is_number_char(c)) {
      // The token's value is the integer at its start; the rest of the
      // token is passed over.
      std::int32_t v;
      const char* token_end = p;
      if (!scan_int16(token_end, end, false, v)) {
        result = 0;
        break;
      }
      while (token_end != end && is_number_char(*token_end)) ++token_end;
      pairs.coordinate(static_cast<PlotCoord>(v), steps);
      p = token_end;
    } else if (c == 'P') {
      if (end - p < 2 || (p[1] != 'D' && p[1] != 'U')) {
        result = 0;
        break;
      }
      pairs.pen(p[1] == 'D', steps);
      p += 2;
    } else if (c == ',') {
      ++p;
    } else {
      result = 0;
      break;
    }
  }
  pairs.finish(steps);
  return result;
}

// PD or PU: the pen step, then a move to the first pair if there is one.
int compile_pen_statement(std::string_view s, bool down, StepList& steps) {
  steps.push_back({down ? StepKind::kDown : StepKind::kUp});
  if (s.size() <= 2) return 1;
  // The two letters, an integer x, any one separator byte, an integer y.
  const char* p = s.data() + 2;
  const char* end = s.data() + s.size();
  std::int32_t x, y;
  if (!scan_int16(p, end, true, x)) return 0;
  if (p == end) return 0;
  ++p;
  if (!scan_int16(p, end, true, y)) return 0;
  steps.push_back({StepKind::kMove, static_cast<PlotCoord>(x), static_cast<PlotCoord>(y)});
  return 1;
}

}  // namespace

int compile_statement(std::string_view s, StepList& steps) {
  if (s.size() < 2 || s[0] != 'P') return 1;
  switch (s[1]) {
    case 'A':
      return compile_coordinate_list(s, true, steps);
    case 'R':
      return compile_coordinate_list(s, false, steps);
    case 'D':
      return compile_pen_statement(s, true, steps);
    case 'U':
      return compile_pen_statement(s, false, steps);
    default:
      return 1;
  }
}

void StatementStream::feed(const char* text, std::size_t size, StepList& steps) {
  for (const char* p = text; p != text + size && stage_ != Stage::kDone; ++p) {
    if (!removable(*p)) {
      take(*p, steps);
    } else if (*p == '\0') {
      end(steps);  // the statement's text ends at a NUL
    }
  }
}

bool StatementStream::number(std::int32_t& value) const {
  return digits_ && signed_int16(negative_, magnitude_, value);
}

void StatementStream::finish_list(StepList& steps) {
  pairs_.finish(steps);
  stage_ = Stage::kDone;
}

void StatementStream::take(char c, StepList& steps) {
  const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
  switch (stage_) {
    case Stage::kFirst:
      stage_ = c == 'P' ? Stage::kSecond : Stage::kDone;
      return;
    case Stage::kSecond:
      if (c == 'A' || c == 'R') {
        pairs_ = PairSteps{c == 'A'};
        stage_ = Stage::kList;
      } else if (c == 'D' || c == 'U') {
        steps.push_back({c == 'D' ? StepKind::kDown : StepKind::kUp});
        stage_ = Stage::kPenStart;
      } else {
        stage_ = Stage::kDone;
      }
      return;
    case Stage::kToken:
      if (is_number_char(c)) {
        if (value_done_) return;  // the rest of the token is passed over
        if (digit <= 9) {
          if (magnitude_ <= 32768) magnitude_ = magnitude_ * 10 + digit;
          digits_ = true;
        } else if (digits_) {
          value_done_ = true;
        } else {
          finish_list(steps);  // a sign without a digit
        }
        return;
      }
      {
        std::int32_t value;
        if (!number(value)) {
          finish_list(steps);
          return;
        }
        pairs_.coordinate(static_cast<PlotCoord>(value), steps);
      }
      stage_ = Stage::kList;
      [[fallthrough]];
    case Stage::kList:
      if (is_number_char(c)) {
        negative_ = c == '-';
        digits_ = !negative_;
        magnitude_ = negative_ ? 0 : digit;
        value_done_ = false;
        stage_ = Stage::kToken;
      } else if (c == 'P') {
        stage_ = Stage::kPenLetter;
      } else if (c != ',') {
        finish_list(steps);
      }
      return;
    case Stage::kPenLetter:
      if (c != 'D' && c != 'U') {
        finish_list(steps);
        return;
      }
      pairs_.pen(c == 'D', steps);
      stage_ = Stage::kList;
      return;
    case Stage::kPenStart:
      if (c == '+' || c == '-' || digit <= 9) {
        negative_ = c == '-';
        digits_ = digit <= 9;
        magnitude_ = digits_ ? digit : 0;
        stage_ = Stage::kPenDigits;
      } else {
        stage_ = Stage::kDone;
      }
      return;
    case Stage::kPenDigits:
      if (digit <= 9) {
        if (magnitude_ <= 32768) magnitude_ = magnitude_ * 10 + digit;
        digits_ = true;
        return;
      }
      {
        std::int32_t value;
        if (!number(value)) {
          stage_ = Stage::kDone;
        } else if (!have_x_) {
          // x is complete, and this byte is the one separator after it.
          x_ = static_cast<PlotCoord>(value);
          have_x_ = true;
          stage_ = Stage::kPenStart;
        } else {
          steps.push_back({StepKind::kMove, x_, static_cast<PlotCoord>(value)});
          stage_ = Stage::kDone;
        }
      }
      return;
    case Stage::kDone:
      return;
  }
}

void StatementStream::end(StepList& steps) {
  std::int32_t value;
  switch (stage_) {
    case Stage::kToken:
      if (number(value)) pairs_.coordinate(static_cast<PlotCoord>(value), steps);
      finish_list(steps);
      break;
    case Stage::kList:
    case Stage::kPenLetter:
      finish_list(steps);
      break;
    case Stage::kPenDigits:
      // An x alone has no pair; a y completes it.
      if (have_x_ && number(value)) steps.push_back({StepKind::kMove, x_, static_cast<PlotCoord>(value)});
      break;
    default:
      break;
  }
  stage_ = Stage::kDone;
}

// Whole statements of the drawing, read in one go, and their steps.
struct HpglInterpreter::StatementBlock {
  ByteBlock text;
  StepList steps;

  // Cleans every statement in place and compiles it, behind any steps the
  // block holds already.
  void compile() {
    char* p = text.data();
    char* const end = p + text.size();
    for (;;) {
      char* semi = static_cast<char*>(std::memchr(p, ';', static_cast<std::size_t>(end - p)));
      char* stop = semi != nullptr ? semi : end;
      compile_statement(clean_statement(p, static_cast<std::size_t>(stop - p)), steps);
      if (semi == nullptr) break;
      p = semi + 1;
    }
  }
};

namespace {
constexpr std::size_t kReadSize = 128 * 1024;
// A block of a long statement is handed on once it has this many steps.
constexpr std::size_t kStreamSteps = 64 * 1024;
}  // namespace

// Fills `block` with the unfinished statement from before and whole
// statements read behind it: reads until a ';' arrives (BlockReader keeps
// the text after the last one for the next block). At the end of the input
// the block keeps everything. A statement that grows to long_statement_
// bytes goes on in pieces (stream_block). False when there is nothing to
// hand on.
bool HpglInterpreter::fill_block(BlockReader& reader, StatementBlock& block, bool& ended, bool& failed) {
  block.text.resize(0);
  block.steps.clear();
  if (streaming_) return stream_block(reader, block, ended, failed);
  // Whole statements left over behind a long one.
  if (reader.begin_with_carried_statements(block.text)) return true;
  reader.begin(block.text);
  for (;;) {
    if (block.text.size() >= long_statement_) {
      // The block is the start of one statement that has no end in sight.
      stream_.begin();
      stream_.feed(block.text.data(), block.text.size(), block.steps);
      block.text.resize(0);
      streaming_ = true;
      return stream_block(reader, block, ended, failed);
    }
    const BlockReader::Read read = reader.read(block.text, kReadSize);
    if (read.got <= 0) {
      ended = true;
      failed = read.got < 0;
      // After a read error the unfinished statement is not handled.
      return !failed && block.text.size() > 0;
    }
    if (read.cut) return true;
  }
}

// A long statement is under way: its text goes to the stream as it is
// read and is not kept. Hands on the steps once there are many of them, or
// when the statement ends; the text behind its ';' is carried over.
bool HpglInterpreter::stream_block(BlockReader& reader, StatementBlock& block, bool& ended, bool& failed) {
  block.text.reserve(kReadSize);
  char* const text = block.text.data();
  while (block.steps.size() < kStreamSteps) {
    const std::ptrdiff_t got = reader.input().read(text, kReadSize);
    if (got <= 0) {
      ended = true;
      failed = got < 0;
      streaming_ = false;
      if (!failed) stream_.end(block.steps);
      return !block.steps.empty();
    }
    const auto size = static_cast<std::size_t>(got);
    const char* semi = static_cast<const char*>(std::memchr(text, ';', size));
    if (semi == nullptr) {
      stream_.feed(text, size, block.steps);
      continue;
    }
    stream_.feed(text, static_cast<std::size_t>(semi - text), block.steps);
    stream_.end(block.steps);
    streaming_ = false;
    reader.carry(semi + 1, static_cast<std::size_t>(text + size - semi - 1));
    return true;
  }
  return true;
}

bool HpglInterpreter::read_statements(ByteSource& input) {
  BlockReader reader(input);
  streaming_ = false;
  // Two blocks per helper keep each one busy while this thread runs steps.
  OrderedPool<StatementBlock> pool(helpers_, 2, [](StatementBlock& block) { block.compile(); });
  bool ended = false;
  bool failed = false;
  for (;;) {
    while (!ended && !pool.full()) {
      StatementBlock& block = pool.next();
      if (!fill_block(reader, block, ended, failed)) break;
      pool.submit();
    }
    if (pool.empty()) break;
    StatementBlock& block = pool.oldest();
    run_steps(block.steps.data(), block.steps.data() + block.steps.size());
    pool.release();
  }
  return !failed;
}

int HpglInterpreter::run_steps(const PenStep* step, const PenStep* end) {
  auto in_range = [](std::int32_t v) { return v >= kMinCoord && v <= kMaxCoord; };
  int result = 1;
  for (; step != end; ++step) {
    if (skipping_) {
      // The rest of an abandoned relative statement is not carried out.
      skipping_ = step->kind != StepKind::kEndRelative;
      continue;
    }
    bool ok = true;
    switch (step->kind) {
      case StepKind::kMove:
        move_to(step->x, step->y);
        break;
      case StepKind::kX:
        pending_x_ = step->x;
        break;
      case StepKind::kY:
        move_to(pending_x_, step->y);
        break;
      case StepKind::kMoveBy: {
        const std::int32_t x = pen_.position.x + step->x;
        const std::int32_t y = pen_.position.y + step->y;
        ok = in_range(x) && in_range(y);
        if (ok) move_to(static_cast<PlotCoord>(x), static_cast<PlotCoord>(y));
        break;
      }
      case StepKind::kByX: {
        const std::int32_t x = pen_.position.x + step->x;
        ok = in_range(x);
        if (ok) pending_x_ = static_cast<PlotCoord>(x);
        break;
      }
      case StepKind::kByY: {
        const std::int32_t y = pen_.position.y + step->y;
        ok = in_range(y);
        if (ok) move_to(pending_x_, static_cast<PlotCoord>(y));
        break;
      }
      case StepKind::kDown:
        pen_.down = true;
        break;
      case StepKind::kUp:
        if (report_lifts_ && pen_.down) {
          pass_on_drawn();
          sink_.lift_pen();
        }
        pen_.down = false;
        break;
      case StepKind::kEndRelative:
        break;
    }
    if (!ok) {
      result = 0;
      skipping_ = true;
    }
  }
  pass_on_drawn();
  return result;
}

int HpglInterpreter::run_compiled(int compiled) {
  const int ran = run_steps(steps_.data(), steps_.data() + steps_.size());
  return compiled & ran;
}

void HpglInterpreter::dispatch_statement(std::string_view s) {
  steps_.clear();
  run_compiled(compile_statement(s, steps_));
}

int HpglInterpreter::plot_coordinate_list(std::string_view s, bool absolute) {
  steps_.clear();
  return run_compiled(compile_coordinate_list(s, absolute, steps_));
}

int HpglInterpreter::pen_statement(std::string_view s, bool down) {
  steps_.clear();
  return run_compiled(compile_pen_statement(s, down, steps_));
}

}  // namespace vardek
