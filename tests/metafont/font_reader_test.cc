// vardek's METAFONT text read back: each statement's ink as the writers
// mean it (strokes of the pen in hand, areas band by band, erasing where
// the text erases), the metrics worked out with METAFONT's arithmetic, and
// every text the reader does not know refused with its line.

#include "metafont/font_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/byte_source.h"

namespace vardek {
namespace {

// The head of a font as vardek writes it, for a character 10 mm high.
const std::string kHead =
    "% METAFONT-Quelltext a.mf, erzeugt aus a.plt\n% vardek-Zeichensatz\nmode_setup;\n"
    "font_size 10.000mm#;\nfont_slant 0;\nfont_normal_space 3.333mm#;\nfont_normal_stretch 1.667mm#;\n"
    "font_coding_scheme \"FONTSPECIFIC\";\nfont_identifier \"VARDEK\";\n";

// A font of one character "A" with `body` between its pickup and endchar.
std::string font(const std::string& body) {
  return kHead + "beginchar(\"A\",4.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n" + body +
         "endchar;\nend;\n";
}

// An item of ink, spelled out: a stroke's points or an area's contours.
struct Expected {
  bool area;
  bool erases;
  double pen_mm;
  std::vector<std::vector<Point>> paths;
};

std::vector<Expected> spelled(const GlyphInk& ink) {
  std::vector<Expected> out;
  for (const GlyphInk::Item& item : ink.items) {
    Expected e{item.area, item.erases, item.pen_mm, {}};
    if (item.area) {
      for (std::uint32_t c = item.begin; c < item.end; ++c) {
        const auto [first, end] = ink.contours[c];
        e.paths.emplace_back(ink.points.begin() + first, ink.points.begin() + end);
      }
    } else {
      e.paths.emplace_back(ink.points.begin() + item.begin, ink.points.begin() + item.end);
    }
    out.push_back(e);
  }
  return out;
}

void expect_ink(const std::vector<Expected>& got, const std::vector<Expected>& expected, const std::string& text) {
  ASSERT_EQ(got.size(), expected.size()) << text;
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].area, expected[k].area) << text << " item " << k;
    EXPECT_EQ(got[k].erases, expected[k].erases) << text << " item " << k;
    if (!expected[k].area) {
      EXPECT_DOUBLE_EQ(got[k].pen_mm, expected[k].pen_mm) << text << " item " << k;
    }
    EXPECT_EQ(got[k].paths, expected[k].paths) << text << " item " << k;
  }
}

struct Reading {
  FontReadResult result;
  FontMetrics metrics;
  std::vector<int> codes;
  std::vector<std::vector<Expected>> ink;
};

Reading read(const std::string& text, std::size_t piece = SIZE_MAX) {
  MemorySource source(text, piece);
  Reading r;
  r.result = read_font(source, r.metrics, [&](int code, GlyphInk& ink) {
    r.codes.push_back(code);
    r.ink.push_back(spelled(ink));
    return true;
  });
  return r;
}

TEST(FontReader, EachStatementGivesItsInk) {
  const struct {
    std::string body;
    std::vector<Expected> ink;
  } cases[] = {
      // A dot, and a line.
      {"draw (1.000mm,2.000mm);\n", {{false, false, 0.3, {{{1, 2}}}}}},
      {"draw (0.000mm,0.000mm)--(3.500mm,-1.250mm)--\n  (4.000mm,9.999mm);\n",
       {{false, false, 0.3, {{{0, 0}, {3.5, -1.25}, {4, 9.999}}}}}},
      // Erasing after a cull, with another pen.
      {"draw (0.000mm,0.000mm)--(1.000mm,0.000mm);\ncull currentpicture keeping (1,infinity);\n"
       "pickup pencircle scaled 1.25mm;\nundraw (0.500mm,0.000mm);\n",
       {{false, false, 0.3, {{{0, 0}, {1, 0}}}}, {false, true, 1.25, {{{0.5, 0}}}}}},
      // An unfill of one contour.
      {"begingroup interim autorounding:=0; interim turningcheck:=0;\n"
       "unfill (0.000mm,0.000mm)--(2.000mm,0.000mm)--(2.000mm,2.000mm)--cycle;\nendgroup;\n",
       {{true, true, 0, {{{0, 0}, {2, 0}, {2, 2}}}}}},
      // A fill of two bands, the first with a hole: an area for each band.
      {"cull currentpicture keeping (1,infinity);\n"
       "begingroup interim autorounding:=0; interim turningcheck:=0;\n"
       "fill (0.000mm,0.000mm)--(4.000mm,0.000mm)--(4.000mm,4.000mm)--(0.000mm,4.000mm)--cycle;\n"
       "fill (1.000mm,1.000mm)--(1.000mm,2.000mm)--(2.000mm,2.000mm)--\n  cycle;\n"
       "cull currentpicture keeping (1,infinity);\n"
       "fill (0.000mm,4.000mm)--(4.000mm,4.000mm)--(2.000mm,8.000mm)--cycle;\nendgroup;\n",
       {{true, false, 0, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}}}},
        {true, false, 0, {{{0, 4}, {4, 4}, {2, 8}}}}}},
      // A shade: its lines as strokes of its pen, culls between them.
      {"begingroup % shade\npickup pencircle scaled 0.1mm;\ndraw (0.000mm,0.000mm)--(1.000mm,1.000mm);\n"
       "cull currentpicture keeping (1,infinity);\ndraw (0.500mm,0.000mm)--(1.000mm,0.500mm);\nendgroup;\n"
       "draw (-0.001mm,0.000mm);\n",
       {{false, false, 0.1, {{{0, 0}, {1, 1}}}},
        {false, false, 0.1, {{{0.5, 0}, {1, 0.5}}}},
        {false, false, 0.1, {{{-0.001, 0}}}}}},
      // Nothing drawn.
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::string text = font(c.body);
    for (const std::size_t piece : {SIZE_MAX, std::size_t{1}}) {
      const Reading r = read(text, piece);
      ASSERT_EQ(r.result.status, FontReading::kRead) << text << "\nline " << r.result.line;
      ASSERT_EQ(r.codes, std::vector<int>{'A'});
      expect_ink(r.ink[0], c.ink, text);
    }
  }
}

TEST(FontReader, TheMetricsAreMetafontsNumbers) {
  // plain METAFONT's mm# is 2.84528 pt, 186468 as a scaled number; every
  // product below is that times the token's scaled value, rounded.
  const std::string text = kHead +
                           "beginchar(\"A\",4.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
                           "draw (0.000mm,0.000mm);\nendchar;\n"
                           "beginchar(66,4.000mm#,7.500mm#,2.500mm#);\npickup pencircle scaled 0.3mm;\n"
                           "draw (0.000mm,-2.500mm);\nendchar;\n"
                           "end;\nthis is never read";
  const Reading r = read(text);
  ASSERT_EQ(r.result.status, FontReading::kRead) << r.result.line;
  EXPECT_EQ(r.metrics.design_size, 1864680);  // 10 * 186468
  // slant 0; space 3.333mm#: 218431 * 186468 / 65536 = 621495.98;
  // stretch 1.667mm#: 109249 * 186468 / 65536 = 310843.9.
  EXPECT_EQ(r.metrics.parameters, (std::vector<Scaled>{0, 621496, 310844}));
  ASSERT_EQ(r.metrics.characters.size(), 2u);
  const FontMetrics::Char& a = r.metrics.characters[0];
  EXPECT_EQ(a.code, 'A');
  EXPECT_EQ(a.width, 745872);  // 4 * 186468
  EXPECT_EQ(a.height, 1864680);
  EXPECT_EQ(a.depth, 0);
  EXPECT_EQ(a.italic, 0);
  const FontMetrics::Char& b = r.metrics.characters[1];
  EXPECT_EQ(b.code, 66);
  EXPECT_EQ(b.height, 1398510);  // 7.5 * 186468
  EXPECT_EQ(b.depth, 466170);    // 2.5 * 186468
  EXPECT_EQ(r.codes, (std::vector<int>{'A', 66}));
}

TEST(FontReader, TheClassicOutputHasNoDesignSize) {
  const Reading r = read(
      "% METAFONT-Quelltext house.mf, erzeugt aus house.plt\nmode_setup;\n"
      "beginchar(\"Z\",21.739mm#,25.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
      "draw (0.000mm,0.000mm)--(21.739mm,0.000mm);\nendchar;\nend;\n");
  ASSERT_EQ(r.result.status, FontReading::kRead);
  EXPECT_EQ(r.metrics.design_size, 0);
  EXPECT_TRUE(r.metrics.parameters.empty());
  ASSERT_EQ(r.metrics.characters.size(), 1u);
  EXPECT_EQ(r.metrics.characters[0].code, 'Z');
}

TEST(FontReader, TextItDoesNotKnowIsRefusedWithItsLine) {
  const std::string group = "begingroup interim autorounding:=0; interim turningcheck:=0;\n";
  const struct {
    std::string text;
    std::uint64_t line;
  } cases[] = {
      {font("fill (0.000mm,0.000mm)--(1.000mm,0.000mm)--(1.000mm,1.000mm)--cycle;\n"), 12},  // outside a group
      {font("filldraw (0.000mm,0.000mm);\n"), 12},
      {font("draw (0.000mm,0.000mm)..(1.000mm,0.000mm);\n"), 12},
      {font("draw (0.000mm,0.000mm)--cycle;\n"), 12},
      {font("draw (0.000mm,0.000mm)\n"), 13},  // no semicolon: endchar is no point
      {font("draw (0.000mm,0.000mm);;\n"), 12},
      {font("draw (0.000,0.000mm);\n"), 12},
      {font("draw (4096.000mm,0.000mm);\n"), 12},  // too large for METAFONT
      {font("pickup pencircle scaled 0mm;\n"), 12},
      {font("cull currentpicture keeping (0,infinity);\n"), 12},
      {font("cull currentpicture dropping (1,infinity);\n"), 12},
      {font(group + "fill (0.000mm,0.000mm)--(1.000mm,0.000mm)--cycle;\n"
                    "unfill (0.000mm,0.000mm)--(1.000mm,0.000mm)--cycle;\nendgroup;\n"),
       14},                               // fill and unfill in one group
      {font(group + "endgroup;\n"), 13},  // an empty group
      {font(group + "draw (0.000mm,0.000mm);\nendgroup;\n"), 13},
      {font("begingroup draw (0.000mm,0.000mm);\n"), 13},  // not closed
      {font("begingroup begingroup draw (0.000mm,0.000mm); endgroup; endgroup;\n"), 12},
      {font("begingroup interim autorounding:=2; interim turningcheck:=0;\n"), 12},
      {kHead + "beginchar(\"A\",4.000mm#,10.000mm#,0);\ndraw (0.000mm,0.000mm);\nendchar;\nend;\n", 11},  // no pen
      {kHead + "beginchar(\"AB\",4.000mm#,10.000mm#,0);\nendchar;\nend;\n", 10},
      {kHead + "beginchar(256,4.000mm#,10.000mm#,0);\nendchar;\nend;\n", 10},
      {kHead + "beginchar(65.5,4.000mm#,10.000mm#,0);\nendchar;\nend;\n", 10},
      {kHead + "beginchar(\"A\",4.000pt#,10.000mm#,0);\nendchar;\nend;\n", 10},
      {kHead + "beginchar(\"A\",4.000mm,10.000mm#,0);\nendchar;\nend;\n", 10},
      {kHead + "beginchar(\"A\",4.000mm#,10.000mm#,0);\nendchar;\n", 11},  // no end
      {kHead + "font_size 10.000mm#\nbeginchar(\"A\",4.000mm#,10.000mm#,0);\nendchar;\nend;\n", 11},
      {kHead + "fontdimen 8: 1;\nend;\n", 10},
      {"mode_setup;\nmode_setup;\nend;\n", 2},
      {"beginchar(\"A\",4.000mm#,10.000mm#,0);\nendchar;\nend;\n", 1},  // no mode_setup
      {"mode_setup;\n\xff end;\n", 2},
      {font("draw (0.000mm,0.000mm);\r\n"), 12},
  };
  for (const auto& c : cases) {
    const Reading r = read(c.text);
    EXPECT_EQ(r.result.status, FontReading::kNotUnderstood) << c.text;
    EXPECT_EQ(r.result.line, c.line) << c.text;
  }
}

TEST(FontReader, TheReceiverMayStopTheReading) {
  const std::string text = font("draw (0.000mm,0.000mm);\n");
  MemorySource source(text);
  FontMetrics metrics;
  int calls = 0;
  const FontReadResult r = read_font(source, metrics, [&](int, GlyphInk& ink) {
    ++calls;
    EXPECT_EQ(ink.items.size(), 1u);
    return false;
  });
  EXPECT_EQ(r.status, FontReading::kStopped);
  EXPECT_EQ(calls, 1);
}

// A source that fails after its first block.
class FailingSource : public ByteSource {
 public:
  explicit FailingSource(std::string text) : text_(std::move(text)) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override {
    if (sent_ || capacity < text_.size()) return -1;
    sent_ = true;
    std::memcpy(buffer, text_.data(), text_.size());
    return static_cast<std::ptrdiff_t>(text_.size());
  }

 private:
  std::string text_;
  bool sent_ = false;
};

TEST(FontReader, AReadErrorIsNoRefusal) {
  FailingSource source(kHead + "beginchar(\"A\",4.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n");
  FontMetrics metrics;
  const FontReadResult r = read_font(source, metrics, nullptr);
  EXPECT_EQ(r.status, FontReading::kUnreadable);
}

}  // namespace
}  // namespace vardek
