#include "metafont/classic_writer.h"

#include <fcntl.h>
#include <bit>
#include <charconv>
#include <cstdint>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/store_fixture.h"
#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

std::string fmt(float v) {
  char buffer[kMaxNumberChars];
  return std::string(buffer, format_millimetres(buffer, v));
}

TEST(FormatMillimetres, PrintsThreeDecimalsOfTheExactValueTiesToEven) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.000"},         {-0.0f, "-0.000"},      {-0.0004f, "-0.000"},
      {0.0625f, "0.062"},      {0.1875f, "0.188"},     {10.0f, "10.000"},
      {1.9875f, "1.987"},      {-25.0f, "-25.000"},    {0.0005f, "0.001"},
      {33333.332f, "33333.332"}, {2147450880.0f, "2147450880.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt(c.value), c.text) << c.value;
}

TEST(FormatMillimetres, AgreesWithTheLibraryOnMillionsOfValues) {
  auto library = [](float v) {
    char buffer[kMaxNumberChars];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v),
                                             std::chars_format::fixed, 3)
                                   .ptr);
  };
  auto check = [&](float v) {
    if (fmt(v) != library(v)) {
      ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(v) << ": " << fmt(v)
                    << " != " << library(v);
      return false;
    }
    return true;
  };
  // Every exponent and sign, the mantissa in steps (the whole finite range,
  // the library path above 2^40 included) ...
  for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 331) {
    if (!check(std::bit_cast<float>(static_cast<std::uint32_t>(bits))) ||
        !check(-std::bit_cast<float>(static_cast<std::uint32_t>(bits))))
      return;
  }
  // ... every float near the halfway points of the thousandths that this
  // program prints most ...
  for (std::uint32_t k = 0; k < 40000; ++k) {
    float tie = static_cast<float>((k + 0.5) / 1000.0);
    std::uint32_t b = std::bit_cast<std::uint32_t>(tie);
    for (std::uint32_t d = b - 2; d <= b + 2; ++d) {
      if (!check(std::bit_cast<float>(d))) return;
    }
  }
  // ... and the exact halves, which round to even.
  for (std::uint32_t k = 0; k < 4096; ++k) {
    if (!check(static_cast<float>(k) / 2048.0f)) return;
  }
}

TEST(ComputeScale, RoundsWidthScaleAndCoordinatesToSinglePrecision) {
  const struct {
    std::int16_t span_x, span_y;
    float height;
    const char* width;
    const char* rightmost;
  } cases[] = {
      {100, 100, 10, "10.000", "10.000"},
      {400, 300, 25, "33.333", "33.333"},
      {159, 80, 1, "1.987", "1.988"},
      {100, 3, 1000, "33333.332", "33333.336"},
      {100, 100, 0, "0.000", "0.000"},
      {100, 50, -10, "-20.000", "-20.000"},
  };
  for (const auto& c : cases) {
    DrawingExtent e;
    e.include(0, 0);
    e.include(c.span_x, c.span_y);
    CharacterScale cs = compute_scale(e, c.height);
    EXPECT_EQ(fmt(cs.width_mm), c.width);
    EXPECT_EQ(fmt(scale_coordinate(c.span_x, cs.scale)), c.rightmost);
  }
  // An empty drawing keeps a square box.
  EXPECT_EQ(fmt(compute_scale(DrawingExtent{}, 25).width_mm), "25.000");
}

// A spool prepared with segments, and a place to write the METAFONT file.
struct WriterFixture : test::StoreFixture {
  Character settings;
  unsigned helpers = 0;

  WriterFixture(std::vector<Segment> segments, float height) {
    for (const Segment& s : segments) store.store_segment(s.x1, s.y1, s.x2, s.y2);
    EXPECT_TRUE(store.flush());
    settings = {.drawing_name = "in.plt", .metafont_name = dir / "out.mf", .height_mm = height};
  }
  int write() { return write_metafont(settings, store, FileIdentity{}, console, helpers); }
  std::string body() {
    std::string text = test::read_file(settings.metafont_name);
    // Drop the comment line, which names the scratch directory.
    return text.substr(text.find('\n') + 1);
  }
};

TEST(WriteMetafont, WritesTheScaledCharacter) {
  WriterFixture f({{100, 100, 200, 100}, {200, 100, 200, 200}, {200, 200, 100, 200}, {100, 200, 100, 100}},
                  10);
  ASSERT_EQ(f.write(), 0);
  EXPECT_EQ(test::read_file(f.settings.metafont_name),
            "% METAFONT-Quelltext " + f.settings.metafont_name +
                ", erzeugt aus in.plt\n"
                "mode_setup;\n"
                "beginchar(\"Z\",10.000mm#,10.000mm#,0);\n"
                "pickup pencircle scaled 0.3mm;\n"
                "draw (0.000mm,0.000mm)--(10.000mm,0.000mm);\n"
                "draw (10.000mm,0.000mm)--(10.000mm,10.000mm);\n"
                "draw (10.000mm,10.000mm)--(0.000mm,10.000mm);\n"
                "draw (0.000mm,10.000mm)--(0.000mm,0.000mm);\n"
                "endchar;\n"
                "end;\n");
  EXPECT_EQ(f.console_text.str(), "\n\n- Schreibe METAFONT-Datei \"" + f.settings.metafont_name + "\"\n\n");
}

TEST(WriteMetafont, ScalesEveryKindOfDrawing) {
  const struct {
    const char* name;
    std::vector<Segment> segments;
    float height;
    std::string body;
  } cases[] = {
      {"aspect ratio", {{0, 0, 400, 0}, {400, 0, 400, 300}, {400, 300, 0, 300}}, 25,
       "beginchar(\"Z\",33.333mm#,25.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
       "draw (0.000mm,0.000mm)--(33.333mm,0.000mm);\n"
       "draw (33.333mm,0.000mm)--(33.333mm,25.000mm);\n"
       "draw (33.333mm,25.000mm)--(0.000mm,25.000mm);\n"},
      {"no segment", {}, 25, "beginchar(\"Z\",25.000mm#,25.000mm#,0);\npickup pencircle scaled 0.3mm;\n"},
      {"negative coordinates fill the box", {{-500, -400, -100, -200}}, 10,
       "beginchar(\"Z\",20.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
       "draw (0.000mm,0.000mm)--(20.000mm,10.000mm);\n"},
      {"far above 30000", {{31000, 31000, 32000, 31500}}, 10,
       "beginchar(\"Z\",20.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
       "draw (0.000mm,0.000mm)--(20.000mm,10.000mm);\n"},
      {"span of 65535 units", {{-32768, 0, 32767, 65}}, 1,
       "beginchar(\"Z\",1008.231mm#,1.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
       "draw (0.000mm,0.000mm)--(1008.231mm,1.000mm);\n"},
      {"height zero", {{0, 0, 10, 10}}, 0,
       "beginchar(\"Z\",0.000mm#,0.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
       "draw (0.000mm,0.000mm)--(0.000mm,0.000mm);\n"},
      {"negative height", {{0, 0, 10, 20}}, -10,
       "beginchar(\"Z\",-5.000mm#,-10.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
       "draw (-0.000mm,-0.000mm)--(-5.000mm,-10.000mm);\n"},
      {"vertical line only", {{7, 0, 7, 10}}, 10,
       "beginchar(\"Z\",0.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
       "draw (0.000mm,0.000mm)--(0.000mm,10.000mm);\n"},
  };
  for (const auto& c : cases) {
    WriterFixture f(c.segments, c.height);
    ASSERT_EQ(f.write(), 0) << c.name;
    EXPECT_EQ(f.body(), "mode_setup;\n" + c.body + "endchar;\nend;\n") << c.name;
  }
}

TEST(WriteMetafont, RefusesADrawingWithoutHeight) {
  for (auto segments : {std::vector<Segment>{{0, 5, 100, 5}, {100, 5, 300, 5}},
                        std::vector<Segment>{{9, 9, 9, 9}}}) {
    WriterFixture f(segments, 25);
    test::write_file(f.settings.metafont_name, "keep me");
    EXPECT_EQ(f.write(), 1);
    EXPECT_EQ(f.console_text.str(), "\n\n- Zeichnung hat keine Hoehe\n");
    EXPECT_EQ(test::read_file(f.settings.metafont_name), "keep me");
  }
}

TEST(WriteMetafont, ReportsFilesThatCannotBeWrittenOrRead) {
  const std::string head = "\n\n- Schreibe METAFONT-Datei \"";
  {
    WriterFixture f({{0, 0, 1, 1}}, 10);
    f.settings.metafont_name = f.dir / "missing/out.mf";
    EXPECT_EQ(f.write(), 1);
    EXPECT_EQ(f.console_text.str(), head + f.settings.metafont_name + "\"\n" +
                                        "- Fehler beim Erzeugen der METAFONT-Datei \"" +
                                        f.settings.metafont_name + "\"\n");
  }
  {
    WriterFixture f({{0, 0, 1, 1}}, 10);
    f.settings.metafont_name = "/dev/full";
    EXPECT_EQ(f.write(), 1);
    EXPECT_EQ(f.console_text.str(),
              head + "/dev/full\"\n\n- Fehler beim Schreiben der METAFONT-Datei \"/dev/full\"\n");
    EXPECT_TRUE(test::file_exists("/dev/full")) << "a device is never removed";
  }
  for (bool old_file : {false, true}) {
    // The spool cannot be read back: no new METAFONT file is left, and an
    // old one is kept as it was.
    SCOPED_TRACE(old_file ? "an old METAFONT file" : "no METAFONT file before");
    WriterFixture f({{0, 0, 1, 1}}, 10);
    if (old_file) test::write_file(f.settings.metafont_name, "old\n");
    ::close(f.fd);
    f.fd = ::open((f.dir / "spool").c_str(), O_WRONLY);
    SegmentStore unreadable(f.fd, f.progress);
    unreadable.store_segment(0, 0, 1, 1);
    EXPECT_EQ(write_metafont(f.settings, unreadable, FileIdentity{}, f.console, 0), 1);
    EXPECT_EQ(f.console_text.str(), head + f.settings.metafont_name +
                                        "\"\n\n- Fehler beim Lesen der Temporaerdatei \"VARDEK-XXXXXX.TMP\"\n");
    if (old_file) {
      EXPECT_EQ(test::read_file(f.settings.metafont_name), "old\n");
      EXPECT_EQ(f.dir.list(), (std::vector<std::string>{"out.mf", "spool"}));
    } else {
      EXPECT_EQ(f.dir.list(), std::vector<std::string>{"spool"});
    }
  }
}

// Big drawings are formatted in chunks, by helper threads when there are
// any: every segment's statement must come out once, in spool order, with
// the same progress, whatever the number of helpers.
TEST(WriteMetafont, WritesBigDrawingsInOrderWithAnyNumberOfHelpers) {
  std::vector<Segment> segments;
  for (int i = 0; i < 3 * 8192 + 17; ++i) {
    const auto c = [](int v) { return static_cast<PlotCoord>(v % 30011 - 15000); };
    segments.push_back({c(i * 7), c(i * 13 + 5), c(i * 7 + 3), c(i * 11)});
  }
  DrawingExtent extent;
  for (const Segment& s : segments) {
    extent.include(s.x1, s.y1);
    extent.include(s.x2, s.y2);
  }
  const float scale = compute_scale(extent, 25).scale;
  auto mm = [&](int offset) {
    char text[kMaxNumberChars];
    return std::string(text, format_millimetres(text, scale_coordinate(offset, scale)));
  };
  std::string draws;
  for (const Segment& s : segments) {
    draws += "draw (" + mm(s.x1 - extent.min_x) + "mm," + mm(s.y1 - extent.min_y) + "mm)--(" +
             mm(s.x2 - extent.min_x) + "mm," + mm(s.y2 - extent.min_y) + "mm);\n";
  }
  const std::string writing_dots((segments.size() + 1) / 10, '.');
  for (unsigned helpers : {0u, 1u, 3u, 8u}) {
    WriterFixture f(segments, 25);
    f.helpers = helpers;
    ASSERT_EQ(f.write(), 0) << helpers;
    const std::string body = f.body();
    const std::size_t first = body.find("draw ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(body.substr(first), draws + "endchar;\nend;\n") << helpers << " helpers";
    const std::string console = f.console_text.str();
    EXPECT_EQ(console.substr(console.find("\"\n", console.find("Schreibe")) + 2), writing_dots + "\n")
        << helpers << " helpers";
  }
}

TEST(WriteMetafont, KeepsTheCommentOnOneLine) {
  WriterFixture f({{0, 0, 1, 1}}, 10);
  f.settings.drawing_name = "a\nb\x7f" "c\t\xe4.plt";
  f.settings.metafont_name = f.dir / "x\ry.mf";
  ASSERT_EQ(f.write(), 0);
  std::string text = test::read_file(f.settings.metafont_name);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "% METAFONT-Quelltext " + f.dir.path() + "/x?y.mf, erzeugt aus a?b?c?\xe4.plt");
  EXPECT_NE(f.console_text.str().find("x\ry.mf"), std::string::npos) << "the console shows names as given";
}

}  // namespace
}  // namespace vardek
