// Reading a Type 1 font back for the tests.

#include "type1/font_reading.h"

#include <algorithm>
#include <cstdlib>

namespace vardek::test {

std::string decrypt(std::string_view cipher, std::uint16_t key, std::size_t skip) {
  std::string plain;
  std::uint16_t r = key;
  for (std::size_t i = 0; i < cipher.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(cipher[i]);
    if (i >= skip) plain.push_back(static_cast<char>(c ^ (r >> 8)));
    r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
  }
  return plain;
}

namespace {

// Reads `lead` N " RD " then N bytes then `close` at `at`; the bytes
// decrypted as a charstring.
bool read_entry(const std::string& t, std::size_t& at, std::string_view close, std::string& plain,
                std::size_t& encrypted) {
  const std::size_t rd = t.find(" RD ", at);
  if (rd == std::string::npos) return false;
  const std::size_t space = t.rfind(' ', rd - 1);
  if (space == std::string::npos || space < at) return false;
  encrypted = std::strtoul(t.c_str() + space + 1, nullptr, 10);
  const std::size_t begin = rd + 4;
  if (begin + encrypted + close.size() > t.size() || t.compare(begin + encrypted, close.size(), close) != 0) {
    return false;
  }
  plain = decrypt(std::string_view(t).substr(begin, encrypted), 4330, 4);
  at = begin + encrypted + close.size();
  return true;
}

}  // namespace

ReadFont read_font(const std::string& pfb) {
  ReadFont font;
  std::size_t at = 0;
  std::vector<std::string> segments;
  for (;;) {
    if (at + 2 > pfb.size() || static_cast<std::uint8_t>(pfb[at]) != 0x80) {
      font.why = "no segment marker at " + std::to_string(at);
      return font;
    }
    const int type = pfb[at + 1];
    if (type == 3) {
      if (at + 2 != pfb.size()) font.why = "bytes after the end marker";
      break;
    }
    if (at + 6 > pfb.size()) return font;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
      n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(pfb[at + 2 + i])) << (8 * i);
    if (at + 6 + n > pfb.size()) {
      font.why = "a segment runs past the end";
      return font;
    }
    segments.push_back(std::string(1, static_cast<char>('0' + type)) + pfb.substr(at + 6, n));
    at += 6 + n;
  }
  if (!font.why.empty()) return font;
  if (segments.size() != 3 || segments[0][0] != '1' || segments[1][0] != '2' || segments[2][0] != '1') {
    font.why = "not ASCII, binary, ASCII";
    return font;
  }
  font.clear = segments[0].substr(1);
  font.binary = segments[1].substr(1);
  font.trailer = segments[2].substr(1);
  font.private_text = decrypt(font.binary, 55665, 4);
  const std::string& t = font.private_text;

  std::size_t p = t.find("/Subrs ");
  if (p == std::string::npos) {
    font.why = "no Subrs";
    return font;
  }
  const std::size_t count = std::strtoul(t.c_str() + p + 7, nullptr, 10);
  p = t.find('\n', p) + 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string lead = "dup " + std::to_string(i) + " ";
    std::string plain;
    std::size_t encrypted = 0;
    if (t.compare(p, lead.size(), lead) != 0 || !read_entry(t, p, " NP\n", plain, encrypted)) {
      font.why = "Subr " + std::to_string(i) + " unreadable";
      return font;
    }
    font.subrs.push_back(plain);
    font.encrypted_lengths.push_back(encrypted);
  }
  p = t.find("/CharStrings ", p);
  if (p == std::string::npos) {
    font.why = "no CharStrings";
    return font;
  }
  p = t.find('\n', p) + 1;
  while (p < t.size() && t[p] == '/') {
    const std::size_t space = t.find(' ', p);
    const std::string name = t.substr(p + 1, space - p - 1);
    std::string plain;
    std::size_t encrypted = 0;
    if (!read_entry(t, p, " ND\n", plain, encrypted)) {
      font.why = "charstring " + name + " unreadable";
      return font;
    }
    font.charstrings[name] = plain;
    font.encrypted_lengths.push_back(encrypted);
  }
  if (t.compare(p, 4, "end\n") != 0) {
    font.why = "the CharStrings do not end";
    return font;
  }
  font.ok = true;
  return font;
}

namespace {

struct Machine {
  const std::vector<std::string>& subrs;
  Drawn& drawn;
  std::vector<std::int64_t> stack;
  std::int64_t x = 0, y = 0;
  bool open = false;  // a contour has been started by a move
  bool ended = false;

  void fail(const std::string& why) {
    if (drawn.why.empty()) drawn.why = why;
  }
  void point() { drawn.largest_coordinate = std::max({drawn.largest_coordinate, std::abs(x), std::abs(y)}); }
  void move(std::int64_t dx, std::int64_t dy) {
    if (open && drawn.contours.back().size() == 1) drawn.contours.pop_back();  // a move without lines
    x += dx;
    y += dy;
    point();
    drawn.contours.push_back({{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}});
    open = true;
  }
  void line(std::int64_t dx, std::int64_t dy) {
    if (!open) return fail("a line before a move");
    x += dx;
    y += dy;
    point();
    drawn.contours.back().push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
  }
  bool need(std::size_t n) {
    if (stack.size() < n) fail("too few operands");
    return stack.size() >= n;
  }

  void run(const std::string& cs, int depth) {
    if (depth > 10) return fail("subroutines nested too deep");
    for (std::size_t i = 0; i < cs.size() && !ended && drawn.why.empty(); ++i) {
      const int b = static_cast<std::uint8_t>(cs[i]);
      if (b >= 32) {
        std::int64_t v;
        if (b <= 246) {
          v = b - 139;
        } else if (b <= 250) {
          v = (b - 247) * 256 + static_cast<std::uint8_t>(cs.at(++i)) + 108;
        } else if (b <= 254) {
          v = -(b - 251) * 256 - static_cast<std::uint8_t>(cs.at(++i)) - 108;
        } else {
          std::uint32_t u = 0;
          for (int k = 0; k < 4; ++k) u = (u << 8) | static_cast<std::uint8_t>(cs.at(++i));
          v = static_cast<std::int32_t>(u);
        }
        drawn.largest_operand = std::max(drawn.largest_operand, std::abs(v));
        stack.push_back(v);
        continue;
      }
      switch (b) {
        case 13:  // hsbw
          if (!need(2)) return;
          drawn.side_bearing = static_cast<std::int32_t>(stack[0]);
          drawn.width = static_cast<std::int32_t>(stack[1]);
          x = stack[0];
          y = 0;
          break;
        case 21:  // rmoveto
          if (!need(2)) return;
          move(stack[0], stack[1]);
          break;
        case 22:  // hmoveto
          if (!need(1)) return;
          move(stack[0], 0);
          break;
        case 4:  // vmoveto
          if (!need(1)) return;
          move(0, stack[0]);
          break;
        case 5:  // rlineto
          if (!need(2)) return;
          line(stack[0], stack[1]);
          break;
        case 6:  // hlineto
          if (!need(1)) return;
          line(stack[0], 0);
          break;
        case 7:  // vlineto
          if (!need(1)) return;
          line(0, stack[0]);
          break;
        case 9:  // closepath: the current point stays
          if (!open) return fail("closepath without a contour");
          open = false;
          break;
        case 10: {  // callsubr
          if (!need(1)) return;
          const std::int64_t n = stack.back();
          stack.clear();
          if (n < 0 || static_cast<std::size_t>(n) >= subrs.size()) return fail("no such Subr");
          ++drawn.calls;
          run(subrs[n], depth + 1);
          continue;
        }
        case 11:  // return
          if (depth == 0) fail("return outside a Subr");
          return;
        case 14:  // endchar
          ended = true;
          break;
        default:
          return fail("unexpected command " + std::to_string(b));
      }
      stack.clear();
    }
  }
};

}  // namespace

Drawn run_charstring(const std::string& charstring, const std::vector<std::string>& subrs) {
  Drawn drawn;
  Machine machine{subrs, drawn, {}};
  machine.run(charstring, 0);
  if (drawn.why.empty() && !machine.ended) drawn.why = "no endchar";
  if (drawn.why.empty() && machine.open) drawn.why = "a contour left open";
  drawn.ok = drawn.why.empty();
  return drawn;
}

}  // namespace vardek::test
