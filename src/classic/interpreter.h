// The HPGL interpreter: splits a drawing into statements at ';', cleans each
// one, and carries out the pen motion statements PA, PR, PD and PU. Every
// other statement is read and ignored. Each line drawn with the pen down
// goes to a SegmentSink.
//
// A statement is carried out in two stages: its text is compiled into pen
// steps (moves, relative moves, pen changes) that no longer depend on the
// text, and the steps are run against the pen. Compiling needs no pen, so
// for a whole drawing helper threads compile blocks of statements while
// the calling thread runs the steps of the blocks before, in order.
//
// Problems inside the drawing are never reported: a statement that cannot
// be used is ignored, or abandoned where it stops making sense, with the
// pairs completed before that point kept.

#ifndef VARDEK_CLASSIC_INTERPRETER_H_
#define VARDEK_CLASSIC_INTERPRETER_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/plot_types.h"
#include "platform/byte_source.h"
#include "platform/digits.h"
#include "store/segment_sink.h"

namespace vardek {

class BlockReader;

// The text of one statement, held on its own.
using StatementBuffer = std::string;

// The plotter pen: it starts down at (0, 0).
struct PenState {
  bool down = true;
  PlotPoint position;
};

// True for '-' and the digits '0' to '9', the bytes of a number token.
inline bool is_number_char(char c) { return c == '-' || (c >= '0' && c <= '9'); }

// Cuts the statement at its first NUL byte, then removes every byte whose
// value as a signed 8-bit number is at most 32: control characters, the
// space, and every byte from 0x80 up. Returns the length left.
std::size_t clean_statement(StatementBuffer& statement);
// The same over `size` bytes at `text`, in place; returns the cleaned text,
// which starts behind any bytes removed from the front.
std::string_view clean_statement(char* text, std::size_t size);

// One step of pen motion, as a statement's text comes down to once it has
// been read: what is left to do depends only on the pen.
enum class StepKind : std::uint8_t {
  kMove,         // to (x, y)
  kX,            // x of a pair whose y comes after a pen step
  kY,            // y of such a pair: to (the x before, y)
  kMoveBy,       // by (x, y); out of range ends the statement
  kByX,          // x of a relative pair whose y comes after a pen step
  kByY,          // y of such a pair
  kDown,         // pen down
  kUp,           // pen up
  kEndRelative,  // end of a PR statement
};
struct PenStep {
  StepKind kind;
  PlotCoord x = 0;
  PlotCoord y = 0;
  friend bool operator==(const PenStep&, const PenStep&) = default;
};
using StepList = std::vector<PenStep>;

// The pairs of a PA (absolute) or PR statement as its numbers and pen
// changes come: an x waits for its y; a pen change between them splits the
// pair into two steps, so that the x is taken (and, relative, checked)
// before the pen changes, as the text has it.
struct PairSteps {
  bool absolute = true;
  bool have_x = false;     // an x waits for its y
  bool x_stepped = false;  // and has had its own step
  PlotCoord x = 0;

  void coordinate(PlotCoord value, StepList& steps) {
    if (!have_x) {
      x = value;
      have_x = true;
      x_stepped = false;
    } else if (x_stepped) {
      steps.push_back({absolute ? StepKind::kY : StepKind::kByY, 0, value});
      have_x = false;
    } else {
      steps.push_back({absolute ? StepKind::kMove : StepKind::kMoveBy, x, value});
      have_x = false;
    }
  }
  // PD or PU between the numbers.
  void pen(bool down, StepList& steps) {
    if (have_x && !x_stepped) {
      steps.push_back({absolute ? StepKind::kX : StepKind::kByX, x, 0});
      x_stepped = true;
    }
    steps.push_back({down ? StepKind::kDown : StepKind::kUp});
  }
  // The statement ends. An x without its y is dropped; a relative one is
  // still checked, which can only change the result.
  void finish(StepList& steps) {
    if (absolute) return;
    if (have_x && !x_stepped) steps.push_back({StepKind::kByX, x, 0});
    steps.push_back({StepKind::kEndRelative});
  }
};

// Appends the steps of one cleaned statement: PA, PR, PD and PU have
// steps, anything else none. Returns 0 when the statement stops at a byte
// or token it cannot use (the steps before that point stay), 1 otherwise.
int compile_statement(std::string_view statement, StepList& steps);

// Compiles one statement whose text arrives in pieces, as it stands in the
// drawing (not cleaned): the same steps, in the same order, as cleaning the
// whole text and handing it to compile_statement, with no more memory than
// the steps. For statements too long to hold. Once the statement can have
// no more steps (it is not a pen motion statement, it stopped at a byte
// it cannot use, its text ended at a NUL, or PD/PU has its pair), the
// rest of its text is passed over.
class StatementStream {
 public:
  // A new statement begins.
  void begin() { *this = StatementStream(); }
  // The next `size` bytes of the statement's text, none of them the ';'.
  void feed(const char* text, std::size_t size, StepList& steps);
  // The statement's text is complete.
  void end(StepList& steps);

 private:
  enum class Stage : std::uint8_t {
    kFirst,      // before the first letter
    kSecond,     // before the second letter
    kList,       // PA or PR: between tokens
    kToken,      // PA or PR: inside a number token
    kPenLetter,  // PA or PR: after a 'P', before its 'D' or 'U'
    kPenStart,   // PD or PU: before the sign or first digit of x or y
    kPenDigits,  // PD or PU: in the digits of x or y
    kDone,       // nothing more can come of the statement
  };
  void take(char c, StepList& steps);
  // The number read so far is complete; false when it is out of range or
  // has no digit.
  bool number(std::int32_t& value) const;
  // PA or PR: the statement can have no more steps.
  void finish_list(StepList& steps);

  Stage stage_ = Stage::kFirst;
  bool negative_ = false;    // the number has a minus sign
  bool digits_ = false;      // and at least one digit
  bool value_done_ = false;  // its integer ended inside the token
  std::uint32_t magnitude_ = 0;
  PairSteps pairs_;      // PA or PR
  bool have_x_ = false;  // PD or PU: x is read
  PlotCoord x_ = 0;
};

// Statements longer than this are carried out in pieces as they arrive.
inline constexpr std::size_t kLongStatement = 256 * 1024;

class HpglInterpreter {
 public:
  // Up to `helpers` threads read the statements of a drawing into steps
  // while the calling thread carries them out; the segments drawn are the
  // same for any number, 0 included. A statement that has not ended after
  // `long_statement` bytes is carried out in pieces (StatementStream), so
  // memory stays bounded whatever the drawing; the segments are the same.
  explicit HpglInterpreter(SegmentSink& sink, unsigned helpers = 0, std::size_t long_statement = kLongStatement)
      : sink_(sink),
        helpers_(helpers),
        long_statement_(std::max<std::size_t>(1, long_statement)),
        report_lifts_(sink.wants_pen_lifts()) {}

  // Reads statements from `input` until it ends, cleaning and dispatching
  // each one: the text before every ';', and the text after the last ';'
  // if there is any. Returns false when the input reported a read error;
  // every statement completed before it has been carried out (and of a
  // long statement under way, the part before).
  bool read_statements(ByteSource& input);

  // Hands a cleaned statement to the handler its first two bytes name:
  // PA, PR, PD or PU. Anything else is ignored.
  void dispatch_statement(std::string_view statement);

  // PA (absolute) or PR (relative): a list of x,y pairs, from the third
  // byte on, with PD and PU allowed between the numbers. Returns 1 at the
  // end of the statement, 0 when it stops at a byte or token it cannot use.
  int plot_coordinate_list(std::string_view statement, bool absolute);

  // PD (down) or PU (up): sets the pen, then moves it to the statement's
  // first x,y pair if it has one. Returns 1 when done, 0 when the pair
  // cannot be read (the pen is set all the same).
  int pen_statement(std::string_view statement, bool down);

  // Carries out steps in order. Returns 0 when a relative move left the
  // coordinate range (its statement's remaining steps are skipped, also
  // those of a later call up to the statement's end), else 1.
  int run_steps(const PenStep* begin, const PenStep* end);

  const PenState& pen() const { return pen_; }

 private:
  struct StatementBlock;
  bool fill_block(BlockReader& reader, StatementBlock& block, bool& ended, bool& failed);
  bool stream_block(BlockReader& reader, StatementBlock& block, bool& ended, bool& failed);
  // Runs the steps compiled into steps_; `compiled` is the compiler's result.
  int run_compiled(int compiled);
  void move_to(PlotCoord x, PlotCoord y) {
    if (pen_.down) {
      drawn_[drawn_count_++] = {pen_.position.x, pen_.position.y, x, y};
      if (drawn_count_ == kDrawnBatch) pass_on_drawn();
    }
    pen_.position = {x, y};
  }
  // Hands the segments drawn so far to the sink.
  void pass_on_drawn() {
    sink_.store_segments(drawn_, drawn_count_);
    drawn_count_ = 0;
  }

  SegmentSink& sink_;
  unsigned helpers_;
  std::size_t long_statement_;
  bool report_lifts_;  // the sink hears where the pen is lifted
  PenState pen_;
  PlotCoord pending_x_ = 0;  // x of a pair split by a pen step
  bool skipping_ = false;    // up to the end of an abandoned PR statement
  StepList steps_;           // of the statement handled on its own
  // Segments drawn and not yet handed on; run_steps hands them all on
  // before it returns.
  static constexpr std::size_t kDrawnBatch = 256;
  Segment drawn_[kDrawnBatch];
  std::size_t drawn_count_ = 0;
  StatementStream stream_;  // a long statement under way
  bool streaming_ = false;
};

}  // namespace vardek

#endif  // VARDEK_CLASSIC_INTERPRETER_H_
