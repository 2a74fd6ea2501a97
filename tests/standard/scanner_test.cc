// The scanner: the statements it hands on, in every way the bytes may
// arrive, and the same read through helper threads (parallel_scan.h,
// recording.h, block by block).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "standard/parallel_scan.h"
#include "standard/plotting.h"
#include "standard/scanner.h"

namespace vardek {
namespace {

using namespace test;

// Each text is read three ways: whole in a single feed, since a piece longer than the text feeds
// it once; a byte at a time; and in 3-byte pieces. All three must give the same lines, so no
// statement, label, escape or PE step may depend on where a feed happens to end.
TEST(Hpgl2Scanner, ReadsStatementsAsAPlotterDoes) {
  // ESC is kept as a string of its own and joined on. Written inside a literal, as in "\x1bE", the
  // E would be read as one more hex digit of the escape.
  const std::string esc = "\x1b";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"either case", "PA10,20;pu;", {"PA 10 20", "PU"}},
      {"next mnemonic ends a statement", "PUSP0;LTLT;DI0,1DI1,0PU;",
       {"PU", "SP 0", "LT", "LT", "DI 0 1", "DI 1 0", "PU"}},
      {"separators and signs", "PA 10 , -20 +30-4;PA1,,2;", {"PA 10 -20 30 -4", "PA 1 2"}},
      {"decimals and exponents", "DI4.48966e-09,100;PA1.5,.25,-.5,3.;PA10E2,1E+1;",
       {"DI 4.48966e-09 100", "PA 1.5 0.25 -0.5 3", "PA 1000 10"}},
      {"an E that starts a mnemonic", "PA10,10EA20,20;PD5ER1,1;", {"PA 10 10", "EA 20 20", "PD 5", "ER 1 1"}},
      {"blanks, CR and LF", "\r\nPA1,\r\n2;\n\tPD ;", {"PA 1 2", "PD"}},
      {"statements with errors are dropped", "PA1,2#3;PD;PA2000000000,1;PU;PA1..2;P;X1;PR5;",
       {"PD", "PU", "PR 5"}},
      {"a number too long", "PA" + std::string(65, '1') + ";PD;", {"PD"}},
      {"labels run to the terminator", "LBtext;more\x03PA1,1;", {"LB text;more|", "PA 1 1"}},
      {"DT sets the terminator", "DT*,1;LBab*PU;DT#,0;LBcd#DT;LBx\x03", {"DT 42", "LB ab|", "PU", "DT 35 printed", "LB cd#|", "DT 3", "LB x|"}},
      {"a label ends at the end of the input", "LBopen", {"LB open|"}},
      {"SM takes a byte", "SM*;SM;", {"SM 42", "SM 0"}},
      {"quoted strings are passed over", "CO\"a;b\";BP1,\"t;x\";PA1,1;", {"CO", "BP 1", "PA 1 1"}},
      {"device control escapes", esc + ".I81;;17:" + esc + ".N;19:" + esc + ".YIN;PA1,2;", {"IN", "PA 1 2"}},
      {"PCL around HP-GL/2", esc + "E" + esc + "&l1OPA1,1;" + esc + "%0BPA2,2;" + esc + "%0APA3,3;" + esc +
                                  "%1BPU;",
       {"ESC E", "PA 2 2", "PU"}},
      {"an escape ends a statement", "LT" + esc + "%0BPU;", {"LT", "PU"}},
      {"PJL lines", "@PJL SET X=1\nIN;", {"IN"}},
      {"Ctrl-Z ends the drawing", "PA1,1\x1aPA2,2;", {"PA 1 1"}},
      {"bytes from 0x80 up are label data", "LB\xe4\x80\x03PA\xe4;", {"LB \xe4\x80|"}},
      {"PE, base 32 (HP's example)", "PE7<=O]`G~OkHe;", {"PE", "PE> 1000 500 up abs", "PE> 200 -100", "PE;"}},
      {"PE, base 64, line breaks inside", "PE<=O\xde\ng\xceO\xc5\r\nH\xc2;", {"PE", "PE> 1000 500 up abs", "PE> 200 -100", "PE;"}},
      {"PE, fractional bits and pen", "PE7>m=YPsYPs:c;PE;",
       {"PE", "PE> 82.2265625 82.2265625 abs", "PE: pen 2", "PE;", "PE", "PE;"}},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{3}}) {
      // scan feeds the text in pieces of the given size and returns what the handler was told, one
      // line per call.
      EXPECT_EQ(scan(c.text, piece), c.lines) << c.name << ", piece " << piece;
    }
  }
}

// The PD list has 5000 pairs, which is 10000 numbers; the DI list has 4100 numbers. PD arrives in
// parts while DI is dropped whole.
TEST(Hpgl2Scanner, LongCoordinateListsComeInParts) {
  std::string text = "PD";
  const std::size_t pairs = 5000;
  for (std::size_t i = 0; i < pairs; ++i) text += std::to_string(i) + "," + std::to_string(i % 7) + ",";
  text += ";DI";
  for (int i = 0; i < 4100; ++i) text += "1,";
  text += ";PU;";
  Transcript t;
  Hpgl2Scanner scanner(t);
  // One feed of the whole text, so the parts come from the length of the list and not from the way
  // the bytes arrive.
  scanner.feed(text.data(), text.size());
  scanner.finish();
  ASSERT_EQ(t.lines.size(), 4u) << "three parts of PD, the DI with too many parameters dropped, PU";
  EXPECT_TRUE(t.lines[0].starts_with("PD 0 0 1 1 ")) << t.lines[0].substr(0, 40);
  EXPECT_TRUE(t.lines[0].ends_with(" ..."));
  // Worked split: the second part starts at pair 2048, so each full part holds 2048 pairs (4096
  // numbers), and its y is 2048 % 7 = 4. A part other than the first is printed with "+", and "
  // ..." marks that more parts follow.
  EXPECT_TRUE(t.lines[1].starts_with("PD+ 2048 4 ")) << t.lines[1].substr(0, 40);
  EXPECT_TRUE(t.lines[1].ends_with(" ..."));
  // The third part starts at pair 4096, whose y is 4096 % 7 = 1. The last pair, 4999, has 4999 % 7
  // = 1.
  EXPECT_TRUE(t.lines[2].starts_with("PD+ 4096 1 ")) << t.lines[2].substr(0, 40);
  EXPECT_TRUE(t.lines[2].ends_with(" 4999 1")) << "the last part has the rest";
  EXPECT_EQ(t.lines[3], "PU");
}


TEST(Hpgl2Scanner, HelpersScanAsOneThreadDoes) {
  // Blocks cut anywhere: inside a label with a ';', behind a DT that
  // changes the terminator, in PCL mode, in PE data, before a Ctrl-Z.
  const std::string esc = "\x1b";
  const std::string drawings[] = {
      "IN;PA10,20;PD30,40,50,60;LBa;b;c\x03PU;DT*;LBx;y*PA1,1;DT;LBz\x03",
      "PA1,1;" + esc + "E" + esc + "&l1O;PA2,2;" + esc + "%0BPD3,3;" + esc + "%0APU;" + esc + "%1BPU;",
      "PE7<=O]`G~OkHe;PE<=O\xde\ng\xceO\xc5\r\nH\xc2;SM*;SM;CO\"a;b\";PA5,5\x1aPA6,6;",
  };
  for (const std::string& text : drawings) {
    // The reference is a single-threaded scan of the whole text in one feed.
    const std::vector<std::string> expected = scan(text, text.size() + 1);
    // MemorySource hands over the text in pieces of 1, 2 or 7 bytes, so block boundaries fall
    // inside every construct in the drawing. scan_drawing must return true and produce exactly the
    // reference lines.
    for (std::size_t piece : {1, 2, 7}) {
      Transcript t;
      MemorySource source(text, piece);
      EXPECT_TRUE(scan_drawing(source, t, 2));
      EXPECT_EQ(t.lines, expected) << "pieces of " << piece << ": " << text;
    }
  }
}

TEST(EncodedDecoder, PensFractionsAndValuesOutOfRange) {
  const struct {
    const char* name;
    std::string data;
    std::vector<std::string> lines;
  } cases[] = {
      {"a pen number beyond 16 bits is clamped", ":?t\xef", {"PE: pen 32767"}},
      {"a negative pen number", ":\xca", {"PE: pen -5"}},
      {"fractional bits are clamped to 26", ">O\xc0\xc1\xc1", {"PE> 1.490116119e-08 1.490116119e-08"}},
      {"a value beyond 2^54 drops its pair", "??????????\xc1\xc1\xc1\xc1", {"PE> 1 1"}},
  };
  for (const auto& c : cases) {
    // Every case is framed by the begin and end lines of PE. Only the steps in between differ, and
    // each text is fed a byte at a time.
    std::vector<std::string> expected{"PE"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("PE;");
    EXPECT_EQ(scan("PE" + c.data + ";", 1), expected) << c.name;
  }
}

}  // namespace
}  // namespace vardek
