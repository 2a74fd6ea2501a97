// The classic writing pass and the frame of every METAFONT file: the
// scaled draw statements, and what becomes of the file when a step fails.

#include "metafont/classic_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include <sstream>
#include <string>
#include <vector>

#include "support/store_fixture.h"
#include "support/test_support.h"

namespace vardek {
namespace {

using test::ScratchDir;

// A spool prepared with segments, and a place to write the METAFONT file.
struct WriterFixture : test::StoreFixture {
  // The character settings the writer is built from; tests change the names, font flag or depth
  // here after construction and before write().
  Character settings;
  // The helper count handed to ClassicWriter; it stays 0 unless a test sets it before write().
  unsigned helpers = 0;

  // Each segment goes into the fixture's spool, and the flush must succeed before a writer reads
  // the spool back. The default pen is what the expected outputs show as "pencircle scaled 0.3mm".
  WriterFixture(std::vector<Segment> segments, float height) {
    for (const Segment& s : segments) store.store_segment(s.x1, s.y1, s.x2, s.y2);
    EXPECT_TRUE(store.flush());
    settings = {.drawing_name = "in.plt", .metafont_name = dir / "out.mf", .height_mm = height, .pen = {}};
  }
  // A fresh writer is built on every call from the current settings and helper count, so changes
  // made after construction take effect.
  WriteOutcome write() {
    ClassicWriter writer(settings, store, helpers);
    return writer.write(FileIdentity{});
  }
  // If the file had no newline, find gives npos and npos + 1 wraps to 0, so the whole text would
  // be returned.
  std::string body() {
    std::string text = test::read_file(settings.metafont_name);
    // Drop the comment line, which names the scratch directory.
    return text.substr(text.find('\n') + 1);
  }
};

// Worked example: the square spans 100 units and the height is 10 mm, so a unit is 0.1 mm.
// Coordinates are shifted by the minimum 100, so (200,100) becomes (10.000mm,0.000mm).
TEST(WriteMetafont, WritesTheScaledCharacter) {
  WriterFixture f({{100, 100, 200, 100}, {200, 100, 200, 200}, {200, 200, 100, 200}, {100, 200, 100, 100}},
                  10);
  ASSERT_EQ(f.write(), WriteOutcome::kWritten);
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
  // The writing pass prints (n + 1) / 10 dots, and for four segments (4 + 1) / 10 is 0.
  EXPECT_EQ(f.console_text.str(), "") << "the writer prints nothing but the store's dots";
}

// Width is x span times height over y span. For 400 by 300 units at 25 mm, that is 400 * 25 / 300
// = 33.333. For a span of 65535 by 65 units at 1 mm, it is 65535 / 65 = 1008.231. With no segment
// the box is square at the height.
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
  // Each case gets its own fixture, so spools and output files never mix.
  for (const auto& c : cases) {
    WriterFixture f(c.segments, c.height);
    ASSERT_EQ(f.write(), WriteOutcome::kWritten) << c.name;
    EXPECT_EQ(f.body(), "mode_setup;\n" + c.body + "endchar;\nend;\n") << c.name;
  }
}

// A y span of zero, from level lines or a single point, leaves nothing to scale the height by.
TEST(WriteMetafont, RefusesADrawingWithoutHeight) {
  for (auto segments : {std::vector<Segment>{{0, 5, 100, 5}, {100, 5, 300, 5}},
                        std::vector<Segment>{{9, 9, 9, 9}}}) {
    WriterFixture f(segments, 25);
    // Existing content proves that a refused drawing never opens or truncates the METAFONT file.
    test::write_file(f.settings.metafont_name, "keep me");
    ClassicWriter writer(f.settings, f.store, 0);
    EXPECT_TRUE(writer.lacks_height());
    EXPECT_EQ(writer.write(FileIdentity{}), WriteOutcome::kNoHeight);
    EXPECT_EQ(test::read_file(f.settings.metafont_name), "keep me");
  }
}

TEST(WriteMetafont, SaysWhyAFileCannotBeWrittenOrRead) {
  {
    WriterFixture f({{0, 0, 1, 1}}, 10);
    // The directory does not exist, so creation fails, and the listing shows no file was left
    // behind.
    f.settings.metafont_name = f.dir / "missing/out.mf";
    EXPECT_EQ(f.write(), WriteOutcome::kCannotCreate);
    EXPECT_EQ(f.dir.list(), std::vector<std::string>{"spool"});
  }
  {
    WriterFixture f({{0, 0, 1, 1}}, 10);
    // On Linux, /dev/full opens but every write fails, so only the writing step goes wrong.
    f.settings.metafont_name = "/dev/full";
    EXPECT_EQ(f.write(), WriteOutcome::kCannotWrite);
    EXPECT_TRUE(test::file_exists("/dev/full")) << "a device is never removed";
  }
  {
    // The file is the spool, by a name the reading pass could not see.
    WriterFixture f({{0, 0, 1, 1}}, 10);
    // The spool's own open descriptor, named through /proc, must be recognised as the drawing. The
    // spool keeps the 8 bytes of its one segment.
    f.settings.metafont_name = "/proc/self/fd/" + std::to_string(f.fd);
    EXPECT_EQ(f.write(), WriteOutcome::kIsTheDrawing);
    EXPECT_EQ(test::read_file(f.dir / "spool").size(), 8u) << "the spool is untouched";
  }
  for (bool old_file : {false, true}) {
    // The spool cannot be read back: no new METAFONT file is left, and an
    // old one is kept as it was.
    SCOPED_TRACE(old_file ? "an old METAFONT file" : "no METAFONT file before");
    WriterFixture f({{0, 0, 1, 1}}, 10);
    if (old_file) test::write_file(f.settings.metafont_name, "old\n");
    ::close(f.fd);
    // Reopening the spool write-only makes reading it back fail after the segment is stored.
    f.fd = ::open((f.dir / "spool").c_str(), O_WRONLY);
    // A second store on the write-only descriptor, sharing the fixture's progress output.
    SegmentStore unreadable(f.fd, f.progress);
    unreadable.store_segment(0, 0, 1, 1);
    ClassicWriter writer(f.settings, unreadable, 0);
    EXPECT_EQ(writer.write(FileIdentity{}), WriteOutcome::kSpoolUnreadable);
    // An old file keeps its content, and the listing shows no stray file beside it.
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
  // 3 * 8192 + 17 = 24593 segments, so the count is not a multiple of 8192.
  for (int i = 0; i < 3 * 8192 + 17; ++i) {
    // For v >= 0, v % 30011 lies in 0..30010, so coordinates run from -15000 to 15010.
    const auto c = [](int v) { return static_cast<PlotCoord>(v % 30011 - 15000); };
    segments.push_back({c(i * 7), c(i * 13 + 5), c(i * 7 + 3), c(i * 11)});
  }
  // The expected text is built with the library's own extent, scale and number formatting, so this
  // test checks order and chunking rather than arithmetic.
  DrawingExtent extent;
  for (const Segment& s : segments) {
    extent.include(s.x1, s.y1);
    extent.include(s.x2, s.y2);
  }
  const float scale = compute_scale(extent, 25).scale;
  auto mm = [&](int offset) {
    return millimetres_text(scale_coordinate(offset, scale));
  };
  std::string draws;
  for (const Segment& s : segments) {
    // Offsets from the minimum x and y, as the writer moves the drawing to the origin.
    draws += "draw (" + mm(s.x1 - extent.min_x) + "mm," + mm(s.y1 - extent.min_y) + "mm)--(" +
             mm(s.x2 - extent.min_x) + "mm," + mm(s.y2 - extent.min_y) + "mm);\n";
  }
  // (24593 + 1) / 10 = 2459 dots, whatever the number of helpers.
  const std::string writing_dots((segments.size() + 1) / 10, '.');
  for (unsigned helpers : {0u, 1u, 3u, 8u}) {
    WriterFixture f(segments, 25);
    f.helpers = helpers;
    // The dots printed while the fixture stored the segments are skipped, so only the writing
    // pass's dots are compared.
    const std::size_t reading_dots = f.console_text.str().size();
    ASSERT_EQ(f.write(), WriteOutcome::kWritten) << helpers;
    const std::string body = f.body();
    // Comparison starts at the first draw, leaving out the head lines.
    const std::size_t first = body.find("draw ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(body.substr(first), draws + "endchar;\nend;\n") << helpers << " helpers";
    EXPECT_EQ(f.console_text.str().substr(reading_dots), writing_dots) << helpers << " helpers";
  }
}

TEST(WriteMetafont, KeepsTheCommentOnOneLine) {
  WriterFixture f({{0, 0, 1, 1}}, 10);
  // Newline, DEL, tab and carriage return each become '?', while a byte above 0x7F passes
  // unchanged.
  f.settings.drawing_name = "a\nb\x7f" "c\t\xe4.plt";
  f.settings.metafont_name = f.dir / "x\ry.mf";
  ASSERT_EQ(f.write(), WriteOutcome::kWritten);
  std::string text = test::read_file(f.settings.metafont_name);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "% METAFONT-Quelltext " + f.dir.path() + "/x?y.mf, erzeugt aus a?b?c?\xe4.plt");
}

// Every output but the classic call's is a font: its mark and head, and a
// depth that moves the drawing down and splits beginchar's height.
TEST(WriteMetafont, WritesAFontWithItsHeadAndDepth) {
  const struct {
    std::int32_t depth;
    // A depth of 2500 thousandths of a 10 mm height is 2.5 mm. Height becomes 7.5, depth becomes
    // 2.5, and every y moves down 2.5. A depth of 10000 leaves a height of 0.
    std::string beginchar, x_height, low, high;
  } cases[] = {
      {0, "10.000mm#,10.000mm#,0", "10.000", "0.000", "10.000"},
      {2500, "10.000mm#,7.500mm#,2.500mm#", "7.500", "-2.500", "7.500"},
      {10000, "10.000mm#,0.000mm#,10.000mm#", "0.000", "-10.000", "0.000"},
  };
  for (const auto& c : cases) {
    // Only the bottom and right sides, so the draws show both the low and the high y.
    WriterFixture f({{100, 100, 200, 100}, {200, 100, 200, 200}}, 10);
    // With font set, the file gains the mark line after the comment and the font_ parameters
    // before beginchar.
    f.settings.font = true;
    f.settings.depth_thousandths = c.depth;
    ASSERT_EQ(f.write(), WriteOutcome::kWritten) << c.depth;
    EXPECT_EQ(test::read_file(f.settings.metafont_name),
              "% METAFONT-Quelltext " + f.settings.metafont_name +
                  ", erzeugt aus in.plt\n"
                  "% vardek-Zeichensatz\n"
                  "mode_setup;\n"
                  "font_size 10.000mm#;\nfont_slant 0;\nfont_normal_space 3.333mm#;\n"
                  "font_normal_stretch 1.667mm#;\nfont_normal_shrink 1.111mm#;\nfont_x_height " +
                  c.x_height +
                  "mm#;\nfont_quad 10.000mm#;\nfont_extra_space 1.111mm#;\n"
                  "font_coding_scheme \"FONTSPECIFIC\";\nfont_identifier \"VARDEK\";\n"
                  "beginchar(\"Z\"," +
                  c.beginchar +
                  ");\n"
                  "pickup pencircle scaled 0.3mm;\n"
                  "draw (0.000mm," +
                  c.low + "mm)--(10.000mm," + c.low + "mm);\ndraw (10.000mm," + c.low + "mm)--(10.000mm," + c.high +
                  "mm);\n"
                  "endchar;\n"
                  "end;\n")
        << c.depth;
  }
}

}  // namespace
}  // namespace vardek
