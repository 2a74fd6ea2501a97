// The scanner of HP-GL/2 as a plotter reads it: the bytes of a drawing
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
//   them; PE data runs to ';' and is decoded into moves (pe_decoder.h).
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

#ifndef VARDEK_STANDARD_SCANNER_H_
#define VARDEK_STANDARD_SCANNER_H_

#include <cstddef>
#include <cstdint>

#include "platform/byte_source.h"
#include "standard/handler.h"
#include "standard/pe_decoder.h"

namespace vardek {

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
  // The bytes of the states that take more than a line or two.
  void between_byte(char c);
  void parameter_byte(char c);
  void number_byte(char c);
  void label_byte(char c);
  void terminator_byte(char c);
  void symbol_byte(char c);
  void encoded_byte(char c);
  void escape(char c);
  void escape_body(char c);
  void end_escape();

  Hpgl2Handler* handler_;
  State state_;
  char first_letter_ = 0;
  Mnemonic mnemonic_ = 0;
  bool list_ = false;  // PA, PR, PU or PD: parameters may come in parts
  bool first_part_ = true;
  double parameters_[kMaxParameters];
  std::size_t count_ = 0;
  // The number being read: longer than this, it is an error.
  static constexpr std::size_t kMaxNumberBytes = 64;
  char number_[kMaxNumberBytes];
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
  bool pcl_;              // in PCL mode: everything up to ESC % # B is passed over
  char escape_kind_ = 0;  // the byte after ESC
  std::size_t escape_length_ = 0;
  bool escape_digits_ = false;  // ESC % sequence: a number has been read
  EncodedDecoder encoded_;      // PE
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_SCANNER_H_
