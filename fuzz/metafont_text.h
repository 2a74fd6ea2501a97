// The fuzz targets' one reader of the METAFONT text vardek writes: a
// cursor that walks the text from its start, each step taking what it
// expects next or nothing (and then saying so), and the checks every
// METAFONT file shares: its head, its tail, and the run of a drawing
// without height, which writes none. The conversion and standard targets
// read their output with it; a broken check stops the run loudly.

#ifndef VARDEK_FUZZ_METAFONT_TEXT_H_
#define VARDEK_FUZZ_METAFONT_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_support.h"

namespace vardek::fuzz {

class MetafontText {
 public:
  explicit MetafontText(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  // How far the cursor has come.
  std::size_t position() const { return at_; }
  bool at_end() const { return at_ == text_.size(); }
  // Whether `what` comes next (the cursor stays).
  bool next_is(std::string_view what) const { return text_.compare(at_, what.size(), what) == 0; }

  // `what`, if it comes next; moves past it.
  bool literal(std::string_view what) {
    if (!next_is(what)) return false;
    at_ += what.size();
    return true;
  }

  // A number as the writers print it (an optional '-', digits, '.', three
  // digits); moves past it.
  bool number() {
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    std::size_t digits = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_, ++digits;
    if (digits == 0 || at_ + 4 > text_.size() || text_[at_] != '.') return false;
    for (std::size_t i = 1; i <= 3; ++i) {
      if (text_[at_ + i] < '0' || text_[at_ + i] > '9') return false;
    }
    at_ += 4;
    return true;
  }

  // A number as number() reads it, its value in thousandths; false where
  // it has more than 18 digits.
  bool thousandths(long long& value) {
    const std::size_t start = at_;
    if (!number()) return false;
    std::string digits;
    for (std::size_t i = start; i < at_; ++i) {
      if (text_[i] != '.') digits += text_[i];
    }
    if (digits.size() > 18) return false;
    value = std::stoll(digits);
    return true;
  }

  // A point of a path, "(X mm,Y mm)"; moves past it.
  bool point() { return literal("(") && number() && literal("mm,") && number() && literal("mm)"); }

  // The same, its coordinates in thousandths.
  bool point(long long& x, long long& y) {
    return literal("(") && thousandths(x) && literal("mm,") && thousandths(y) && literal("mm)");
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// The head of every METAFONT file: the comment naming the two files, the
// mode, the character's width and height, the pen.
inline void check_head(MetafontText& mf, const std::string& metafont_name, const std::string& drawing_name) {
  check(mf.literal("% METAFONT-Quelltext " + metafont_name + ", erzeugt aus " + drawing_name + "\n"), "comment");
  check(mf.literal("mode_setup;\nbeginchar(\"Z\","), "head");
  check(mf.number() && mf.literal("mm#,") && mf.number() && mf.literal("mm#,0);\n"), "beginchar");
  check(mf.literal("pickup pencircle scaled 0.3mm;\n"), "pickup");
}

// The tail of every METAFONT file, and nothing after it.
inline void check_tail(MetafontText& mf) { check(mf.literal("endchar;\nend;\n") && mf.at_end(), "tail"); }

// A drawing without height is refused by the writer (`refused`: it said
// so before and after), which writes no METAFONT text.
inline void check_no_height(bool refused, const std::string& metafont) {
  check(refused, "no height: outcome");
  check(metafont.empty(), "no height: nothing written");
}

}  // namespace vardek::fuzz

#endif  // VARDEK_FUZZ_METAFONT_TEXT_H_
