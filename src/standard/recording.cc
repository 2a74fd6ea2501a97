// A recording of what a scanner hands on, to be replayed; tested in tests/standard/scanner_test.cc.

#include "standard/recording.h"

namespace vardek {

void Hpgl2Recording::clear() {
  // Empties the pools too, so offsets held in later calls start again at zero.
  calls_.clear();
  numbers_.clear();
  text_.clear();
  steps_.clear();
}

void Hpgl2Recording::statement(Mnemonic m, const double* parameters, std::size_t count, bool first, bool more) {
  // The call stores an offset into numbers_ rather than the pointer, because the pool can
  // reallocate as it grows. replay rebuilds the pointer from data().
  calls_.push_back({.kind = Kind::kStatement,
                    .first = first,
                    .more = more,
                    .mnemonic = m,
                    .begin = static_cast<std::uint32_t>(numbers_.size()),
                    .size = static_cast<std::uint32_t>(count)});
  // With a count of zero nothing is copied, and the offset is still the pool's size.
  numbers_.insert(numbers_.end(), parameters, parameters + count);
}
void Hpgl2Recording::label_begin() { calls_.push_back({.kind = Kind::kLabelBegin}); }
void Hpgl2Recording::label(std::string_view text, bool ends) {
  // All label pieces share text_. Example: "AB" then "CDE" give offsets 0 and 2, sizes 2 and 3,
  // and text_ holds "ABCDE".
  calls_.push_back({.kind = Kind::kLabel,
                    .ends = ends,
                    .begin = static_cast<std::uint32_t>(text_.size()),
                    .size = static_cast<std::uint32_t>(text.size())});
  text_.append(text);
}
void Hpgl2Recording::terminator(char terminator, bool printed) {
  calls_.push_back({.kind = Kind::kTerminator, .printed = printed, .byte = terminator});
}
void Hpgl2Recording::symbol_mode(char symbol) { calls_.push_back({.kind = Kind::kSymbol, .byte = symbol}); }
void Hpgl2Recording::encoded_begin() { calls_.push_back({.kind = Kind::kEncodedBegin}); }
void Hpgl2Recording::encoded_step(const EncodedStep& step) {
  // Each step takes its own slot in steps_, so its size is always 1.
  calls_.push_back({.kind = Kind::kEncodedStep, .begin = static_cast<std::uint32_t>(steps_.size()), .size = 1});
  steps_.push_back(step);
}
void Hpgl2Recording::encoded_end() { calls_.push_back({.kind = Kind::kEncodedEnd}); }
void Hpgl2Recording::reset() { calls_.push_back({.kind = Kind::kReset}); }

// Replays the calls in the order they were recorded. Being const, it can replay to several
// handlers.
void Hpgl2Recording::replay(Hpgl2Handler& to) const {
  for (const Call& c : calls_) {
    switch (c.kind) {
      case Kind::kStatement:
        // Handlers get pointers and views into the pools. These stay valid only while the
        // recording is neither cleared nor added to.
        to.statement(c.mnemonic, numbers_.data() + c.begin, c.size, c.first, c.more);
        break;
      case Kind::kLabelBegin:
        to.label_begin();
        break;
      case Kind::kLabel:
        // substr makes a view into text_ and copies nothing.
        to.label(std::string_view(text_).substr(c.begin, c.size), c.ends);
        break;
      case Kind::kTerminator:
        to.terminator(c.byte, c.printed);
        break;
      case Kind::kSymbol:
        to.symbol_mode(c.byte);
        break;
      case Kind::kEncodedBegin:
        to.encoded_begin();
        break;
      case Kind::kEncodedStep:
        to.encoded_step(steps_[c.begin]);
        break;
      case Kind::kEncodedEnd:
        to.encoded_end();
        break;
      case Kind::kReset:
        to.reset();
        break;
    }
  }
}

}  // namespace vardek
