// METAFONT's tokens of a text: symbolic tokens as runs of one class of
// characters, numbers with METAFONT's values, strings, comments, and the
// bytes and shapes METAFONT refuses.

#include "metafont/metafont_tokens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/byte_source.h"

namespace vardek {
namespace {

// The tokens of `text`, each as "kind:text" (s symbol, n number with its
// value, q string), read in pieces of `piece` bytes; "error" ends them
// when METAFONT would refuse.
std::vector<std::string> tokens(const std::string& text, std::size_t piece = SIZE_MAX) {
  MemorySource source(text, piece);
  MetafontTokens reader(source);
  std::vector<std::string> out;
  for (;;) {
    const MetafontToken& t = reader.next();
    switch (t.kind) {
      case MetafontToken::Kind::kSymbol:
        out.push_back("s:" + std::string(t.text));
        break;
      case MetafontToken::Kind::kNumber:
        out.push_back("n:" + std::string(t.text) + "=" + std::to_string(t.value));
        break;
      case MetafontToken::Kind::kString:
        out.push_back("q:" + std::string(t.text));
        break;
      case MetafontToken::Kind::kEnd:
        return out;
      case MetafontToken::Kind::kError:
        out.push_back("error");
        return out;
    }
  }
}

using Tokens = std::vector<std::string>;

TEST(MetafontTokens, TextIsCutAsMetafontCutsIt) {
  const struct {
    std::string text;
    Tokens expected;
  } cases[] = {
      {"draw (1.5mm,-2mm)--cycle;",
       {"s:draw", "s:(", "n:1.5=98304", "s:mm", "s:,", "s:-", "n:2=131072", "s:mm", "s:)", "s:--", "s:cycle",
        "s:;"}},
      {"beginchar(\"Z\",23.905mm#,0);",
       {"s:beginchar", "s:(", "q:Z", "s:,", "n:23.905=1566638", "s:mm", "s:#", "s:,", "n:0=0", "s:)", "s:;"}},
      {"interim turningcheck:=0;", {"s:interim", "s:turningcheck", "s::=", "n:0=0", "s:;"}},
      {"((;;", {"s:(", "s:(", "s:;", "s:;"}},
      {"font_x_height .5", {"s:font_x_height", "n:.5=32768"}},
      {"1..2", {"n:1=65536", "s:..", "n:2=131072"}},
      {"a+-b", {"s:a", "s:+-", "s:b"}},
      {"% METAFONT-Quelltext \x01\xc3\xa9\n  x\t% more\n\ny", {"s:x", "s:y"}},
      {"\"\xc3\xa9 %;\"", {"q:\xc3\xa9 %;"}},
      {"end;\n", {"s:end", "s:;"}},
      {"x\x0cy", {"s:x", "s:y"}},  // a form feed is a space
      {"", {}},
      // What METAFONT complains of.
      {"draw\r\n", {"s:draw", "error"}},
      {"x \x01", {"s:x", "error"}},
      {"\xc3\xa9", {"error"}},
      {"\"open\n\"", {"error"}},
      {"a . b", {"s:a", "error"}},
      {"4096", {"error"}},
      {"4095.99999 4095.999999", {"n:4095.99999=268435455", "error"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tokens(c.text), c.expected) << c.text;
    EXPECT_EQ(tokens(c.text, 1), c.expected) << c.text << " byte by byte";
  }
}

TEST(MetafontTokens, LinesAreCountedAndLongLinesKeptWhole) {
  const std::string long_name(200000, 'x');
  const std::string text = "a\n\n% c\n" + long_name + " b\nc";
  MemorySource source(text, 1000);
  MetafontTokens reader(source);
  EXPECT_TRUE(reader.next().is("a"));
  EXPECT_EQ(reader.line(), 1u);
  const MetafontToken& t = reader.next();
  EXPECT_EQ(t.text.size(), long_name.size());
  EXPECT_EQ(reader.line(), 4u);
  EXPECT_TRUE(reader.next().is("b"));
  EXPECT_TRUE(reader.next().is("c"));
  EXPECT_EQ(reader.line(), 5u);
  EXPECT_EQ(reader.next().kind, MetafontToken::Kind::kEnd);
  EXPECT_FALSE(reader.read_error());
}

// A source that fails after its first bytes.
class FailingSource : public ByteSource {
 public:
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    if (sent_ || capacity < 5) return -1;
    sent_ = true;
    std::memcpy(buffer, "a b\nc", 5);
    return 5;
  }

 private:
  bool sent_ = false;
};

TEST(MetafontTokens, AReadErrorEndsTheTokens) {
  FailingSource source;
  MetafontTokens reader(source);
  EXPECT_TRUE(reader.next().is("a"));
  EXPECT_TRUE(reader.next().is("b"));
  EXPECT_EQ(reader.next().kind, MetafontToken::Kind::kError);
  EXPECT_TRUE(reader.read_error());
  EXPECT_EQ(reader.next().kind, MetafontToken::Kind::kError);
}

}  // namespace
}  // namespace vardek
