/*
 * These tests cover the classic HPGL reader. clean_statement strips a statement's bytes,
 * compile_statement and StatementStream turn it into a StepList, and HpglInterpreter reads a
 * ByteSource and hands each drawn line to a SegmentSink. Whole drawings are run through interpret
 * from a MemorySource in blocks of several sizes, with and without helpers, and with several
 * long-statement limits. Each combination must give the same segments and final pen. A seeded
 * random test checks that feeding a statement in pieces compiles to the same steps as the whole
 * cleaned text. Further tests pin handler return values, one very long statement, and a failing
 * read.
 */
#include "classic/interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardek {
namespace {

using namespace std::string_literals;

// Keeps every segment in arrival order, so a comparison checks the order as well.
struct RecordingSink : SegmentSink {
  std::vector<Segment> segments;
  void store_segment(PlotCoord x1, PlotCoord y1, PlotCoord x2, PlotCoord y2) override {
    segments.push_back({x1, y1, x2, y2});
  }
};

struct Drawing {
  std::vector<Segment> segments;
  PenState pen;
};

// piece is the most bytes each read of the MemorySource returns; SIZE_MAX takes the whole text in
// one read. The pen is read after reading ends, giving the final position and whether it is down.
Drawing interpret(const std::string& text, std::size_t piece, unsigned helpers = 0,
                  std::size_t long_statement = kLongStatement) {
  RecordingSink sink;
  HpglInterpreter interpreter(sink, helpers, long_statement);
  MemorySource source(text, piece);
  EXPECT_TRUE(interpreter.read_statements(source));
  return {sink.segments, interpreter.pen()};
}

// Bytes below 0x20 and from 0x80 up are removed, but DEL (0x7F) stays. The first NUL cuts off the
// rest. The return is the new length. Removing a byte can join digits: "PA1\xE4" "2,3" becomes
// "PA12,3".
TEST(CleanStatement, RemovesBlanksControlsAndHighBytesAndStopsAtNul) {
  const struct {
    std::string raw, clean;
  } cases[] = {
      {"PA 100 , 200", "PA100,200"},
      {"PA100,\n  200", "PA100,200"},
      {"\n  PD", "PD"},
      {" ", ""},
      {"", ""},
      {"PA1\xE4" "2,3", "PA12,3"},
      {"\x80\xFF\x7F\x21", "\x7F\x21"},
      {"\t\x01PU\x1F", "PU"},
      {"PA10\0,20"s, "PA10"},
  };
  for (const auto& c : cases) {
    StatementBuffer s = c.raw;
    EXPECT_EQ(clean_statement(s), c.clean.size()) << c.raw;
    EXPECT_EQ(s, c.clean) << c.raw;
  }
}

// Whole drawings, from a fresh pen (down at (0, 0)), each read once in a
// single block and once a byte at a time.
struct DrawingCase {
  const char* name;
  std::string text;
  std::vector<Segment> segments;
  PlotPoint end_position;
  bool end_down;
};

// The pen starts down at (0, 0). A bad token abandons the rest of its statement, but pairs before
// it still draw. In "relative sum out of range", 32000+700 gives 32700, and adding 100 would give
// 32800, past 32767. That pair is dropped, so the pen ends at (32700, 0). At the edge, 32000+767 =
// 32767 and -32000-768 = -32768 are still drawn.
const DrawingCase kDrawings[] = {
    {"pen up then down", "PU100,100;PD200,300;", {{100, 100, 200, 300}}, {200, 300}, true},
    {"pen starts down at origin", "PA100,100;", {{0, 0, 100, 100}}, {100, 100}, true},
    {"bare PU and PD only switch", "PU;PA10,10;PD;PA20,10;", {{10, 10, 20, 10}}, {20, 10}, true},
    {"relative pairs", "PU5,5;PD;PR10,0,0,10;", {{5, 5, 15, 5}, {15, 5, 15, 15}}, {15, 15}, true},
    {"pen changes inside PA", "PA10,10PU20,20PD30,30;", {{0, 0, 10, 10}, {20, 20, 30, 30}}, {30, 30},
     true},
    {"PD between x and y decides", "PU;PA10PD20;", {{0, 0, 10, 20}}, {10, 20}, true},
    {"lone x dropped", "PA10,10,20;", {{0, 0, 10, 10}}, {10, 10}, true},
    {"decimal point abandons", "PA10.5,3;", {}, {0, 0}, true},
    {"plus abandons PA", "PA+10,5;", {}, {0, 0}, true},
    {"PD without y", "PU;PD5;", {}, {0, 0}, true},
    {"PD with empty y", "PU;PD1,,2;", {}, {0, 0}, true},
    {"plus accepted by PD", "PD+5,+6;", {{0, 0, 5, 6}}, {5, 6}, true},
    {"PU moves to first pair only", "PU100,200,300,400;", {}, {100, 200}, false},
    {"PD uses first pair only", "PD10,10,20,20;", {{0, 0, 10, 10}}, {10, 10}, true},
    {"PDX lowers the pen", "PU;PDX;", {}, {0, 0}, true},
    {"PAPX abandoned", "PAPX;", {}, {0, 0}, true},
    {"P at the end abandons", "PA5,5P;", {{0, 0, 5, 5}}, {5, 5}, true},
    {"PD separator is any byte", "PD1x2;PD10-20;PD10--20;",
     {{0, 0, 1, 2}, {1, 2, 10, 20}, {10, 20, 10, -20}}, {10, -20}, true},
    {"token value is its leading integer", "PA12-3,007;PA-0,5;", {{0, 0, 12, 7}, {12, 7, 0, 5}},
     {0, 5}, true},
    {"PD is absolute after PR", "PU10,10;PR5,5;PD1,1;", {{15, 15, 1, 1}}, {1, 1}, true},
    {"lower case ignored", "pa100,100;", {}, {0, 0}, true},
    {"other statements ignored", "IN;SP1;PU0,0;LBPA5,5\x03;", {}, {0, 0}, false},
    {"blanks around numbers", "PA 100 , 200;PA100,\n  200;", {{0, 0, 100, 200}, {100, 200, 100, 200}},
     {100, 200}, true},
    {"line break before statement", "PU;\n  PA5,5;\n  PD;\n", {}, {5, 5}, true},
    {"empty and blank statements", "PA1,2;;PD3,4; ;PU;", {{0, 0, 1, 2}, {1, 2, 3, 4}}, {3, 4}, false},
    {"last statement without ';'", "PA1,1;PU", {{0, 0, 1, 1}}, {1, 1}, false},
    {"no ';' at all", "PA5,5,6,6", {{0, 0, 5, 5}, {5, 5, 6, 6}}, {6, 6}, true},
    {"NUL ends the statement's text", "PA10\0,20;PA3,4;"s, {{0, 0, 3, 4}}, {3, 4}, true},
    {"high byte removed", "PA1\xE4" "2,3;", {{0, 0, 12, 3}}, {12, 3}, true},
    {"long token", "PA" + std::string(90, '0') + "7,1;", {{0, 0, 7, 1}}, {7, 1}, true},
    {"lone minus abandons", "PA5,5,-,3;", {{0, 0, 5, 5}}, {5, 5}, true},
    {"double minus abandons", "PA5,5,--5,3;", {{0, 0, 5, 5}}, {5, 5}, true},
    {"out of range abandons", "PA5,5,32768,1;PA6,-32769;", {{0, 0, 5, 5}}, {5, 5}, true},
    {"extremes of the range", "PA-32768,32767;", {{0, 0, -32768, 32767}}, {-32768, 32767}, true},
    {"relative sum out of range", "PU32000,0;PR700,0,100,0;", {}, {32700, 0}, false},
    {"relative sum at the edge", "PU32000,-32000;PD;PR767,-768;",
     {{32000, -32000, 32767, -32768}}, {32767, -32768}, true},
    {"PD out of range", "PU;PD70000,5;PU;PD5,-40000;", {}, {0, 0}, true},
    {"PD between relative x and y", "PU10,10;PR5PD5;", {{10, 10, 15, 15}}, {15, 15}, true},
    {"relative x out of range before PD", "PU32000,0;PR1000PD5;", {}, {32000, 0}, false},
    {"abandoned PR skips its pen steps", "PU32000,0;PR1000,0,PD;PA1,1;", {}, {1, 1}, false},
    {"relative y out of range after PD", "PU0,32000;PR5PD900;PA0,0;", {{0, 32000, 0, 0}}, {0, 0}, true},
};

TEST(Interpreter, DrawsWhatThePenWouldDraw) {
  // In pieces of 1 and 3 bytes the statements arrive in many blocks, which
  // helpers read in parallel and the interpreter must carry out in order.
  // With a long statement of 1 or 4 bytes, every statement that does not
  // arrive whole is carried out in pieces as it comes.
  for (const auto& c : kDrawings) {
    // SIZE_MAX reads everything at once; 1 and 3 split statements across reads.
    for (std::size_t piece : {SIZE_MAX, std::size_t{1}, std::size_t{3}}) {
      for (unsigned helpers : {0u, 3u}) {
        for (std::size_t long_statement : {kLongStatement, std::size_t{1}, std::size_t{4}}) {
          Drawing d = interpret(c.text, piece, helpers, long_statement);
          const auto trace = std::string(c.name) + ", piece " + std::to_string(piece) + ", helpers " +
                             std::to_string(helpers) + ", long statement " + std::to_string(long_statement);
          EXPECT_EQ(d.segments, c.segments) << trace;
          EXPECT_EQ(d.pen.position, c.end_position) << trace;
          EXPECT_EQ(d.pen.down, c.end_down) << trace;
        }
      }
    }
  }
}

// Statements that arrive in pieces compile to exactly the steps of the
// whole cleaned text: random statements over the bytes that matter, cut
// at random places.
TEST(StatementStream, CompilesPiecesAsTheWholeCleanedStatement) {
  // P, minus and comma appear more than once, so they come up more often. Blank, newline, the high
  // bytes and NUL are there to test cleaning and the NUL cut.
  const std::string alphabet = "PPPADRU0123456789---,,+ .x\n\x80\xE4"s + '\0';
  // A fixed seed gives the same 40000 statements on every run. The upper bits of the linear
  // congruential state are used.
  std::uint64_t state = 12345;
  auto next = [&](std::uint64_t bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % bound;
  };
  const char* heads[] = {"PA", "PR", "PD", "PU", "P", "PX", " P\nA", ""};
  for (int i = 0; i < 40000; ++i) {
    std::string raw = heads[next(std::size(heads))];
    const auto length = next(14);
    for (std::uint64_t k = 0; k < length; ++k) raw += alphabet[next(alphabet.size())];
    // Sometimes appends zeros and "32768", so long tokens and out-of-range values occur.
    if (next(8) == 0) raw += std::string(next(12), '0') + "32768";

    std::string cleaned = raw;
    clean_statement(cleaned);
    StepList whole;
    compile_statement(cleaned, whole);

    StepList pieces;
    StatementStream stream;
    stream.begin();
    for (std::size_t at = 0; at < raw.size();) {
      // Chunks are 1 to 4 bytes, with the last one cut to what remains, so cuts fall anywhere,
      // even inside a number.
      const std::size_t n = std::min<std::size_t>(raw.size() - at, 1 + next(4));
      stream.feed(raw.data() + at, n, pieces);
      at += n;
    }
    stream.end(pieces);
    // ASSERT stops at the first mismatch and prints its raw statement.
    ASSERT_EQ(pieces, whole) << "statement \"" << raw << "\"";
  }
}

// A statement whose pairs were all carried out returns 1, even when a lone x is dropped
// ("PA10,20,30"). An abandoned one returns 0. PU with only an x, or with an empty y, returns 0.
TEST(Interpreter, HandlerResults) {
  RecordingSink sink;
  HpglInterpreter in(sink);
  EXPECT_EQ(in.plot_coordinate_list("PA10,20,30", true), 1);
  EXPECT_EQ(in.plot_coordinate_list("PA10.5,3", true), 0);
  EXPECT_EQ(in.plot_coordinate_list("PAPX", true), 0);
  EXPECT_EQ(in.plot_coordinate_list("PA1,-", true), 0);
  EXPECT_EQ(in.pen_statement("PD", true), 1);
  EXPECT_EQ(in.pen_statement("PU5", false), 0);
  EXPECT_EQ(in.pen_statement("PU5,", false), 0);
  EXPECT_EQ(in.pen_statement("PU5,6", false), 1);
}

// One PA of 20000 pairs is read in 4096-byte blocks, so it spans many reads. After PU0,0 and PD,
// each pair draws one segment from the previous point. The last segment runs from pair 19999,
// which is (19999, 0), to pair 20000, which is (20000, 1).
TEST(Interpreter, StatementsOfAnyLengthAreHandledWhole) {
  std::string text = "PU0,0;PD;PA";
  const int pairs = 20000;
  for (int i = 1; i <= pairs; ++i) text += std::to_string(i % 30000) + "," + std::to_string(i % 7) + ",";
  text += ";";
  for (unsigned helpers : {0u, 2u}) {
    Drawing d = interpret(text, 4096, helpers);
    ASSERT_EQ(d.segments.size(), static_cast<std::size_t>(pairs));
    EXPECT_EQ(d.segments.back(), (Segment{19999 % 30000, 19999 % 7, 20000 % 30000, 20000 % 7}));
  }
}

// Gives one byte, "P", then -1 on every later call, so the failure comes after some input.
struct FailingSource : ByteSource {
  int calls = 0;
  std::ptrdiff_t read(char* buffer, std::size_t) override {
    if (calls++ == 0) {
      buffer[0] = 'P';
      return 1;
    }
    return -1;
  }
};

// A read error makes read_statements return false even though input had started.
TEST(Interpreter, ReportsReadErrors) {
  RecordingSink sink;
  HpglInterpreter in(sink);
  FailingSource source;
  EXPECT_FALSE(in.read_statements(source));
}

}  // namespace
}  // namespace vardek
