// A glyph's charstring and its Subrs; tested in tests/type1/charstring_test.cc.

#include "type1/charstring.h"

#include <algorithm>
#include <cstdlib>

#include "type1/encryption.h"

namespace vardek {

// Numbers take the shortest charstring form. -107 to 107 is one byte, v + 139, so 0 becomes 139.
// 108 to 1131 is two bytes, 247 to 250 and then (v - 108) % 256, so 1000 becomes 250, 124. -1131
// to -108 is the same with 251 to 254. Anything else is 255 followed by four big-endian bytes.
CharstringText& CharstringText::number(std::int32_t v) {
  if (v >= -107 && v <= 107) {
    bytes_.push_back(static_cast<char>(v + 139));
  } else if (v >= 108 && v <= 1131) {
    bytes_.push_back(static_cast<char>((v - 108) / 256 + 247));
    bytes_.push_back(static_cast<char>((v - 108) % 256));
  } else if (v >= -1131 && v <= -108) {
    bytes_.push_back(static_cast<char>((-v - 108) / 256 + 251));
    bytes_.push_back(static_cast<char>((-v - 108) % 256));
  } else {
    // Converting to uint32 keeps the two's complement bits, so a negative value such as -2000 goes
    // out as its 32-bit pattern.
    const auto u = static_cast<std::uint32_t>(v);
    bytes_.push_back(static_cast<char>(255));
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<char>((u >> shift) & 0xff));
  }
  return *this;
}

// Escaped commands are stored as 12 * 256 + x, so they come out as the byte 12 followed by x;
// kPop, for example, becomes 12, 17.
CharstringText& CharstringText::command(Command command) {
  const int code = static_cast<int>(command);
  if (code >= 256) bytes_.push_back(12);
  bytes_.push_back(static_cast<char>(code & 0xff));
  return *this;
}

namespace {

// The path of a glyph, with where each command ends.
class PathText {
 public:
  // The path starts at (left, 0), where hsbw leaves the current point, so the first move is
  // relative to the side bearing.
  explicit PathText(UnitPoint start) : at_(start) {}

  void move_to(UnitPoint p) { step_to(p, false); }
  void line_to(UnitPoint p) { step_to(p, true); }
  void close() { end_command(Command::kClosepath); }

  const std::string& bytes() const { return text_.bytes(); }
  const std::vector<std::size_t>& ends() const { return ends_; }
  std::uint64_t points() const { return points_; }

 private:
  // To `p` in equal parts of at most kMaxStep in each direction.
  void step_to(UnitPoint p, bool line) {
    // The differences are taken in 64 bits, because subtracting two int32 coordinates can overflow
    // 32 bits.
    const std::int64_t dx = static_cast<std::int64_t>(p.x) - at_.x, dy = static_cast<std::int64_t>(p.y) - at_.y;
    // parts is the ceiling of the longer leg over kMaxStep, and at least 1, so a zero-length move
    // still writes one command. For example, dx = 70000 gives (70000 + 31999) / 32000 = 3 parts.
    const std::int64_t parts =
        std::max<std::int64_t>(1, (std::max(std::llabs(dx), std::llabs(dy)) + kMaxStep - 1) / kMaxStep);
    std::int64_t done_x = 0, done_y = 0;
    for (std::int64_t i = 1; i <= parts; ++i) {
      // Each step is the difference between successive rounded partial targets, so the steps add
      // up to exactly dx and dy with no drift. For dx = 70000 the steps are 23333, 23333 and
      // 23334.
      const std::int64_t to_x = dx * i / parts, to_y = dy * i / parts;
      step(static_cast<std::int32_t>(to_x - done_x), static_cast<std::int32_t>(to_y - done_y), line);
      done_x = to_x;
      done_y = to_y;
    }
    // A move counts its point once, however many parts it is cut into, while every line step
    // counts one point.
    if (!line) ++points_;  // the contour's first point
    at_ = p;
  }

  void step(std::int32_t dx, std::int32_t dy, bool line) {
    // The horizontal form is used when dy is 0 (always for a move), the vertical form when dx is
    // 0. A zero-length line therefore becomes vlineto 0.
    if (dy == 0 && (dx != 0 || !line)) {
      text_.number(dx);
      end_command(line ? Command::kHlineto : Command::kHmoveto);
    } else if (dx == 0) {
      text_.number(dy);
      end_command(line ? Command::kVlineto : Command::kVmoveto);
    } else {
      text_.number(dx).number(dy);
      end_command(line ? Command::kRlineto : Command::kRmoveto);
    }
    if (line) ++points_;
  }

  // ends_ records the byte offset after each command; glyph_program cuts Subrs only at these
  // offsets, so no command is split.
  void end_command(Command command) {
    text_.command(command);
    ends_.push_back(text_.bytes().size());
  }

  CharstringText text_;
  std::vector<std::size_t> ends_;
  UnitPoint at_;
  std::uint64_t points_ = 0;
};

}  // namespace

// left is the smallest x of all points, or 0 when the outline has none; it becomes both the side
// bearing and the path's start.
GlyphProgram glyph_program(const Outline& outline, std::int32_t width, std::size_t first_subr) {
  std::int32_t left = 0;
  bool any = false;
  for (const Contour& contour : outline.contours) {
    for (const UnitPoint& p : contour) {
      left = any ? std::min(left, p.x) : p.x;
      any = true;
    }
  }
  PathText path({left, 0});
  for (const Contour& contour : outline.contours) {
    // An empty contour writes neither a move nor a closepath.
    if (contour.empty()) continue;
    path.move_to(contour[0]);
    for (std::size_t i = 1; i < contour.size(); ++i) path.line_to(contour[i]);
    path.close();
  }

  GlyphProgram program;
  program.points = path.points();
  CharstringText main;
  main.number(left).number(width).command(Command::kHsbw);
  const std::string& body = path.bytes();
  // The check counts the lenIV bytes, hsbw, the whole path and the one byte of endchar against the
  // limit.
  if (kLenIV + main.bytes().size() + body.size() + 1 <= kMaxCharstringBytes) {
    main.bytes().append(body);
  } else {
    // Pieces cut after a command, each with its return within the limit.
    const std::size_t room = kMaxCharstringBytes - kLenIV - 1;
    // begin is where the current piece starts in body; last_end is the end of the last command
    // seen, the latest place a cut may fall.
    std::size_t begin = 0;
    std::size_t last_end = 0;
    // A cut makes body[begin, end) plus return into a Subr. Its number is first_subr plus the
    // Subrs made so far, and main calls it in path order.
    auto cut = [&](std::size_t end) {
      CharstringText subr;
      subr.bytes().assign(body, begin, end - begin);
      subr.command(Command::kReturn);
      main.number(static_cast<std::int32_t>(first_subr + program.subrs.size())).command(Command::kCallsubr);
      program.subrs.push_back(std::move(subr.bytes()));
      begin = end;
    };
    // Cutting is greedy: when the piece through this command would pass room, it is cut at the end
    // of the previous command.
    for (const std::size_t end : path.ends()) {
      if (end - begin > room) cut(last_end);
      last_end = end;
    }
    // The rest of the path after the last cut becomes the final piece.
    if (last_end > begin) cut(last_end);
  }
  main.command(Command::kEndchar);
  program.charstring = std::move(main.bytes());
  return program;
}

// In each call the argument count comes before the othersubr number. Subr 0 calls othersubr 0 with
// 3 arguments, pops twice and sets the current point. Subrs 1 and 2 call othersubrs 1 and 2 with
// no arguments. Subr 3 only returns.
std::vector<std::string> standard_subrs() {
  std::vector<std::string> subrs(4);
  CharstringText flex_end, flex_start, flex_point, hints;
  flex_end.number(3).number(0).command(Command::kCallothersubr).command(Command::kPop).command(Command::kPop);
  flex_end.command(Command::kSetcurrentpoint).command(Command::kReturn);
  flex_start.number(0).number(1).command(Command::kCallothersubr).command(Command::kReturn);
  flex_point.number(0).number(2).command(Command::kCallothersubr).command(Command::kReturn);
  hints.command(Command::kReturn);
  subrs[0] = flex_end.bytes();
  subrs[1] = flex_start.bytes();
  subrs[2] = flex_point.bytes();
  subrs[3] = hints.bytes();
  return subrs;
}

}  // namespace vardek
