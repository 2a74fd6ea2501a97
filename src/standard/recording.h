// Everything a handler is told, kept to be told again, in the same order,
// to another handler: a helper thread scans a block of a drawing into a
// recording, and the calling thread replays it to the plotter
// (parallel_scan.h).

#ifndef VARDEK_STANDARD_RECORDING_H_
#define VARDEK_STANDARD_RECORDING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standard/handler.h"

namespace vardek {

class Hpgl2Recording : public Hpgl2Handler {
 public:
  void clear();
  void replay(Hpgl2Handler& handler) const;

  void statement(Mnemonic m, const double* parameters, std::size_t count, bool first, bool more) override;
  void label_begin() override;
  void label(std::string_view text, bool ends) override;
  void terminator(char terminator, bool printed) override;
  void symbol_mode(char symbol) override;
  void encoded_begin() override;
  void encoded_step(const EncodedStep& step) override;
  void encoded_end() override;
  void reset() override;

 private:
  enum class Kind : std::uint8_t {
    kStatement,
    kLabelBegin,
    kLabel,
    kTerminator,
    kSymbol,
    kEncodedBegin,
    kEncodedStep,
    kEncodedEnd,
    kReset,
  };
  // One call; each kind uses the fields its call has.
  struct Call {
    Kind kind;
    bool first = false;    // statement: the first part of its parameters
    bool more = false;     // statement: more parts follow
    bool ends = false;     // label: the last piece of the text
    bool printed = false;  // terminator: printed with the label
    char byte = 0;         // terminator, symbol: the character
    Mnemonic mnemonic = 0;
    std::uint32_t begin = 0;  // into numbers_, text_ or steps_
    std::uint32_t size = 0;
  };
  std::vector<Call> calls_;
  std::vector<double> numbers_;
  std::string text_;
  std::vector<EncodedStep> steps_;
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_RECORDING_H_
