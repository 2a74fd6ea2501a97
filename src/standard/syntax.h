// The syntax of HP-GL/2 as a plotter reads it: the bytes of a drawing
// become statements, each a two-letter mnemonic with its parameters,
// handed to an Hpgl2Handler as they are read, in constant memory.
//
// - Mnemonics in either case; a statement ends at ';', at the next
//   mnemonic's first letter, at an escape, or at the end of the input.
// - Parameters are numbers, separated by commas, blanks, control bytes or
//   a sign: [+-]digits[.digits] or [+-].digits, optionally with an
//   exponent e[+-]digits. Consecutive separators count as one. Quoted
//   strings ("...") among them are passed over.
// - LB text runs to the label terminator (ETX unless DT set another) and
//   may hold any byte, ';' included; DT and SM take the byte that follows
//   them; PE data runs to ';' and is decoded here into moves.
// - Escape sequences are passed over: ESC . x ... : device control, PCL
//   commands, and everything in PCL mode, which ESC E and ESC % # A enter
//   and ESC % # B leaves. ESC E also resets (IN). @PJL lines are passed
//   over. Ctrl-Z ends the drawing.
// - A statement with a syntax error (a malformed or too long number, a
//   magnitude of 2^30 or more, a stray byte, a lone letter) is dropped
//   whole, and reading resumes at the next mnemonic. The one exception is
//   a long list of coordinates: PA, PR, PU and PD come in parts of at most
//   kMaxParameters parameters, and the parts before an error stay.
// - Bytes from 0x80 up are data in labels and PE; elsewhere they are
//   stray bytes.

#ifndef VARDEK_STANDARD_SYNTAX_H_
#define VARDEK_STANDARD_SYNTAX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"

namespace vardek {

// A mnemonic as a number: the two upper-case letters, first in the high
// byte.
using Mnemonic = std::uint16_t;
constexpr Mnemonic mnemonic(const char (&name)[3]) {
  return static_cast<Mnemonic>((static_cast<unsigned char>(name[0]) << 8) | static_cast<unsigned char>(name[1]));
}

// Parameters of one statement (or one part of a long coordinate list).
inline constexpr std::size_t kMaxParameters = 4096;

// One step of an encoded polyline (PE).
struct EncodedStep {
  enum class Kind : std::uint8_t {
    kMove,       // to (x, y): absolute or relative, pen up or down
    kSelectPen,  // pen number `pen`
  } kind;
  double x = 0;
  double y = 0;
  bool absolute = false;
  bool pen_up = false;
  int pen = 0;
};

// Receives what the scanner reads.
class Hpgl2Handler {
 public:
  virtual ~Hpgl2Handler() = default;
  // A statement and its numeric parameters. A long coordinate list comes in
  // parts of an even number of parameters: `first` on the first part,
  // `more` on every part but the last.
  virtual void statement(Mnemonic m, const double* parameters, std::size_t count, bool first, bool more) = 0;
  // LB: a label begins, then its text in pieces as it arrives; `ends` with
  // the last piece (a printing terminator is part of the text). A label cut
  // short by an escape or the end of the input ends there.
  virtual void label_begin() = 0;
  virtual void label(std::string_view text, bool ends) = 0;
  // DT: the label terminator and whether it is printed (mode 0). The
  // scanner keeps the terminator itself; this is for the record.
  virtual void terminator(char terminator, bool printed) = 0;
  // SM: the symbol character, or 0 for symbol mode off.
  virtual void symbol_mode(char symbol) = 0;
  // PE: begins (with its parameters still to come), one step, ends. A PE
  // without data is begin and end alone.
  virtual void encoded_begin() = 0;
  virtual void encoded_step(const EncodedStep& step) = 0;
  virtual void encoded_end() = 0;
  // ESC E: the printer resets, and HP-GL/2 with it (as IN).
  virtual void reset() = 0;
};

// What a scanner between two statements carries from one to the next.
struct ScanContext {
  char label_terminator = '\x03';
  bool terminator_printed = false;
  bool pcl = false;
  friend bool operator==(const ScanContext&, const ScanContext&) = default;
};

class Hpgl2Scanner {
 public:
  explicit Hpgl2Scanner(Hpgl2Handler& handler, const ScanContext& context = ScanContext())
      : handler_(&handler),
        state_(context.pcl ? State::kPcl : State::kBetween),
        label_terminator_(context.label_terminator),
        terminator_printed_(context.terminator_printed),
        pcl_(context.pcl) {}
  // Everything read from now on goes to `handler`.
  void set_handler(Hpgl2Handler& handler) { handler_ = &handler; }
  // True between two statements, where the context says all there is to
  // know about the scanner.
  bool between_statements() const { return state_ == State::kBetween || state_ == State::kPcl; }
  ScanContext context() const { return {label_terminator_, terminator_printed_, pcl_}; }

  // Reads `input` to its end (or a Ctrl-Z) and hands everything read to the
  // handler. Returns false when the input reported a read error; what came
  // before it has been handed on.
  bool read(ByteSource& input);

  // Reads `size` bytes; the same as read() in pieces. finish() ends the
  // input (a statement under way is completed as if it ended there).
  void feed(const char* data, std::size_t size);
  void finish();
  // True once a Ctrl-Z has ended the drawing.
  bool ended() const { return state_ == State::kEnded; }

 private:
  enum class State : std::uint8_t {
    kBetween,     // before a mnemonic
    kSecond,      // after a mnemonic's first letter
    kParameters,  // in a parameter list
    kNumber,      // in a number
    kString,      // in a quoted string among parameters
    kSkip,        // dropping a statement with an error, up to its end
    kLabel,       // in LB or BL text
    kTerminator,  // after DT, before the terminator byte
    kSymbol,      // after SM, before the symbol byte
    kEncoded,     // in PE data
    kEscape,      // after ESC
    kEscapeBody,  // in a PCL or device-control escape sequence
    kPcl,         // in PCL mode, waiting for ESC
    kPjl,         // in a @PJL line
    kEnded,       // after Ctrl-Z
  };

  // One byte, whatever the state.
  void take(char c);
  // The fast ways through long runs of the commonest bytes; each returns
  // where it stopped.
  const char* take_parameters(const char* p, const char* end);
  const char* take_label(const char* p, const char* end);
  const char* take_pcl(const char* p, const char* end);

  void begin_statement(Mnemonic m);
  void add_number(double value);
  bool end_number();
  void end_statement();
  // Ends the statement, label or encoded polyline under way, if any.
  void end_under_way();
  void error();
  void end_label();
  void encoded(unsigned char c);
  void escape(char c);
  void escape_body(char c);
  void end_escape();

  Hpgl2Handler* handler_;
  State state_;
  char first_letter_ = 0;
  Mnemonic mnemonic_ = 0;
  bool list_ = false;        // PA, PR, PU or PD: parameters may come in parts
  bool first_part_ = true;
  double parameters_[kMaxParameters];
  std::size_t count_ = 0;
  // The number being read.
  char number_[72];
  std::size_t number_size_ = 0;
  // Labels.
  char label_terminator_;
  bool terminator_printed_;
  bool drawn_label_ = true;  // LB (drawn) or BL (kept by the plotter only)
  char label_[4096];
  std::size_t label_size_ = 0;
  // DT and SM keep their byte until the statement ends.
  char pending_byte_ = 0;
  // Escapes.
  bool pcl_;               // in PCL mode: everything up to ESC % # B is passed over
  char escape_kind_ = 0;   // the byte after ESC
  std::size_t escape_length_ = 0;
  bool escape_digits_ = false;  // ESC % sequence: a number has been read
  // PE decoding.
  struct Encoded {
    bool base32 = false;
    int fraction_bits = 0;
    bool pending_pen = false, pending_fraction = false, pending_up = false, pending_absolute = false;
    bool have_x = false;
    double x = 0;
    std::uint64_t value = 0;
    std::uint64_t scale = 1;
    bool overflow = false;
  } pe_;
};

// Everything a handler is told, kept to be told again, in the same order,
// to another handler.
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
    kStatement, kLabelBegin, kLabel, kTerminator, kSymbol, kEncodedBegin, kEncodedStep, kEncodedEnd, kReset,
  };
  struct Call {
    Kind kind;
    bool flag_a = false;  // first / ends / printed
    bool flag_b = false;  // more
    char byte = 0;
    Mnemonic mnemonic = 0;
    std::uint32_t begin = 0;  // into numbers_, text_ or steps_
    std::uint32_t size = 0;
  };
  std::vector<Call> calls_;
  std::vector<double> numbers_;
  std::string text_;
  std::vector<EncodedStep> steps_;
};

// Reads a whole drawing as Hpgl2Scanner::read does, handing everything to
// `handler` in order. With helpers, they scan blocks of the drawing (each
// cut behind a ';') while the calling thread hands the statements of the
// blocks before to the handler. A helper takes its block to begin between
// two statements in the context known when it was handed out; where that
// turns out wrong (a ';' in a label, a DT in a block not yet scanned), the
// calling thread scans the block again from the true state. Returns false
// when the input reported a read error; the statements before it have
// been handed on.
bool scan_drawing(ByteSource& input, Hpgl2Handler& handler, unsigned helpers);

}  // namespace vardek

#endif  // VARDEK_STANDARD_SYNTAX_H_
