// The way from a drawing into a document, with the tools a user has: a
// font of three drawings made with --append (one character replaced by a
// second --append) is set by pdflatex, which makes the font through
// mktextfm and mktexpk from the METAFONT file beside the document, at its
// own size and at 24 pt. tftopl shows the font's design size and its
// characters' boxes; the pages, rendered by pdftoppm, show each glyph's ink
// where TeX set it and as high as asked.
//
// Without pdflatex, pdftoppm or METAFONT these tests are skipped; when CI
// is set they fail instead.

#include <sys/time.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_test.h"
#include "support/test_support.h"
#include "support/tex_run.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

namespace fs = std::filesystem;

// A grey picture as pdftoppm -gray writes it (binary PGM, one byte a
// pixel); empty when the file is none.
struct Picture {
  int width = 0, height = 0;
  std::string pixels;
  bool ink(int x, int y) const { return static_cast<unsigned char>(pixels[y * width + x]) < 128; }
};

Picture read_pgm(const std::string& path) {
  const std::string data = read_file(path);
  Picture p;
  int maxval = 0, used = 0;
  if (std::sscanf(data.c_str(), "P5 %d %d %d%n", &p.width, &p.height, &maxval, &used) != 3 || maxval != 255)
    return {};
  const std::size_t start = static_cast<std::size_t>(used) + 1;  // one blank after the header
  if (data.size() != start + static_cast<std::size_t>(p.width) * p.height) return {};
  p.pixels = data.substr(start);
  return p;
}

// Where the ink lies on a page that holds one glyph and, to the right of
// it, a short rule standing on the baseline: the glyph's bounding box and
// the baseline, in pixels from the page's top left corner (right and
// bottom are the edges behind the last pixel of ink).
struct PageInk {
  int left = -1, right = -1, top = -1, bottom = -1;
  int baseline = -1;
};

PageInk measure(const Picture& page) {
  std::vector<bool> column(page.width, false);
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) column[x] = column[x] || page.ink(x, y);
  }
  // The rule: the rightmost run of inked columns.
  int rule_right = page.width - 1;
  while (rule_right >= 0 && !column[rule_right]) --rule_right;
  int rule_left = rule_right;
  while (rule_left > 0 && column[rule_left - 1]) --rule_left;
  PageInk ink;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (!page.ink(x, y)) continue;
      if (x >= rule_left) {
        ink.baseline = y + 1;
        continue;
      }
      if (ink.top < 0) ink.top = y;
      ink.bottom = y + 1;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x + 1 > ink.right) ink.right = x + 1;
    }
  }
  return ink;
}

// A character of the font: its code, and the height and depth asked of
// vardek.
struct Glyph {
  char code;
  double height_mm, depth_mm;
};

// The box tftopl shows for the character `code`, in millimetres: width,
// height and depth (a dimension left out is 0).
struct Box {
  double width = NAN, height = NAN, depth = NAN;
};

Box tfm_box(const std::string& pl, char code, double design_mm) {
  const std::size_t at = pl.find(std::string("(CHARACTER C ") + code + "\n");
  if (at == std::string::npos) return {};
  const std::string entry = pl.substr(at, pl.find("(CHARACTER", at + 1) - at);
  return {number_after(entry, "(CHARWD R ", 0) * design_mm, number_after(entry, "(CHARHT R ", 0) * design_mm,
          number_after(entry, "(CHARDP R ", 0) * design_mm};
}

TEST(Latex, SetsAFontOfThreeDrawingsAtItsSizeAndAt24pt) {
  REQUIRE_TOOLS("pdflatex", "pdftoppm", "mf", "tftopl", "mktextfm", "mktexpk");
  ScratchDir dir;
  ScratchDir home;
  const std::string source = VARDEK_SOURCE_DIR;
  // "B" is made 8 mm high from one drawing, then replaced by another 6 mm
  // high, 1 mm of it below the baseline; the font keeps the design size of
  // its first character, 10 mm.
  const std::vector<std::vector<std::string>> runs = {
      {"-s", "-c", "A", source + "/examples/house.plt", "vdkicons.mf", "10"},
      {"-s", "-a", "-d", "2", "-c", "B", source + "/tests/data/fixtures/fig2dev_shapes.hpgl", "vdkicons.mf", "8"},
      {"-s", "--append", "--depth=3", "-c", "C", source + "/tests/data/fixtures/inkscape_shapes.hpgl",
       "vdkicons.mf", "12"},
      {"-s", "-a", "-d", "1", "-c", "B", source + "/tests/data/fixtures/chiplotle_foal.hpgl", "vdkicons.mf", "6"},
  };
  for (const auto& args : runs) {
    const RunResult r = vardek(args, {.cwd = dir.path()});
    ASSERT_EQ(r.status, 0) << r.output;
  }
  const Glyph glyphs[] = {{'A', 10, 0}, {'B', 6, 1}, {'C', 12, 3}};
  const double design_mm = 10;
  const std::string font = read_file(dir / "vdkicons.mf");
  EXPECT_EQ(occurrences(font, "\nbeginchar("), 3u) << font.substr(0, 2000);

  // Each glyph on a page of its own, at the left margin, 10 mm from the
  // page's left edge, with a rule 5 mm behind it that stands on the
  // baseline.
  write_file(dir / "doc.tex",
             "\\documentclass{article}\n\\pagestyle{empty}\n"
             "\\pdfpagewidth=80mm \\pdfpageheight=40mm\n"
             "\\hoffset=-1in \\voffset=-1in \\oddsidemargin=10mm \\topmargin=5mm\n"
             "\\headheight=0pt \\headsep=0pt \\textwidth=60mm \\textheight=30mm \\parindent=0pt\n"
             "\\font\\x=vdkicons\n\\font\\y=vdkicons at 24pt\n"
             "\\newcommand\\sample[2]{#1#2\\kern5mm\\vrule width 2mm height .5mm depth 0pt\\newpage}\n"
             "\\begin{document}\n\\sample\\x A\\sample\\x B\\sample\\x C\\sample\\y A\\sample\\y B\\sample\\y C\n"
             "\\end{document}\n");
  const RunResult tex = run_tex(dir, home, {"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "doc.tex"});
  ASSERT_EQ(tex.status, 0) << tex.output << tex.errors;
  expect_clean_log(dir / "doc.log");
  EXPECT_TRUE(home.list().empty()) << "pdflatex wrote into the home directory";
  ASSERT_TRUE(file_exists(dir / "vdkicons.tfm"));

  // The font as TeX reads it.
  const RunResult pl = run_program("/usr/bin/env", {"env", "tftopl", "vdkicons.tfm"}, {.cwd = dir.path()});
  ASSERT_EQ(pl.status, 0) << pl.errors;
  const double design_pt = number_after(pl.output, "(DESIGNSIZE R ");
  EXPECT_NEAR(design_pt, design_mm * kPointsPerMm, 1e-3);
  EXPECT_EQ(occurrences(pl.output, "(CHARACTER "), 3u) << pl.output;
  const double tfm_unit = design_pt / (1 << 20) / kPointsPerMm + 1e-5;  // in mm
  for (const Glyph& g : glyphs) {
    SCOPED_TRACE(std::string("character ") + g.code);
    const Box box = tfm_box(pl.output, g.code, design_pt / kPointsPerMm);
    EXPECT_NEAR(box.width, number_after(font, std::string("\nbeginchar(\"") + g.code + "\","), tfm_unit);
    EXPECT_NEAR(box.height, g.height_mm - g.depth_mm, tfm_unit);
    EXPECT_NEAR(box.depth, g.depth_mm, tfm_unit);
  }

  // The six pages at 300 dpi: each glyph's ink reaches half the pen's
  // width (0.3 mm) out of its box on every side, and the box stands on the
  // baseline at the left margin.
  const RunResult ppm = run_program("/usr/bin/env", {"env", "pdftoppm", "-gray", "-r", "300", "doc.pdf", "page"},
                                    {.cwd = dir.path()});
  ASSERT_EQ(ppm.status, 0) << ppm.errors;
  const double px_per_mm = 300 / 25.4;
  const double pen_mm = 0.3;
  for (int page = 1; page <= 6; ++page) {
    const Glyph& g = glyphs[(page - 1) % 3];
    // \y sets the font at 24 pt, its design size of 10 mm scaled to that.
    const double scale = page <= 3 ? 1.0 : 24 / (design_mm * kPointsPerMm);
    SCOPED_TRACE(std::string("page ") + std::to_string(page) + ", character " + g.code);
    const Picture picture = read_pgm(dir / ("page-" + std::to_string(page) + ".pgm"));
    ASSERT_GT(picture.width, 0) << "no page " << page;
    const PageInk ink = measure(picture);
    ASSERT_GE(ink.top, 0) << "no glyph";
    ASSERT_GE(ink.baseline, 0) << "no rule";
    const double width_mm = number_after(font, std::string("\nbeginchar(\"") + g.code + "\",");
    EXPECT_NEAR(ink.bottom - ink.top, (g.height_mm + pen_mm) * scale * px_per_mm, 2.0);
    EXPECT_NEAR(ink.bottom - ink.baseline, (g.depth_mm + pen_mm / 2) * scale * px_per_mm, 2.0);
    EXPECT_NEAR(ink.right - ink.left, (width_mm + pen_mm) * scale * px_per_mm, 2.0);
    EXPECT_NEAR(ink.left, (10 - pen_mm / 2 * scale) * px_per_mm, 2.0);
  }
}

// The README's example, examples/icons: make builds the font of three
// drawings with its TeX files (--tex) and the document that sets it as
// outlines, without METAFONT; when a drawing changes, make builds the
// font and its TeX files anew.
TEST(Latex, TheExampleBuildsItsFontAndPage) {
  REQUIRE_TOOLS("make", "pdflatex", "tftopl", "pdffonts");
  ScratchDir dir;
  ScratchDir home;
  for (const char* name : {"Makefile", "doc.tex", "house.plt", "arrow.plt", "sun.plt"}) {
    fs::copy_file(std::string(VARDEK_SOURCE_DIR) + "/examples/icons/" + name, dir / name);
  }
  // The Makefile calls vardek as a user has it, on the PATH.
  const std::string bin = fs::path(VARDEK_BINARY).parent_path();
  const char* path = std::getenv("PATH");
  const std::vector<std::string> make = {"PATH=" + bin + ":" + (path != nullptr ? path : "/usr/bin:/bin"), "make"};
  for (const char* round : {"first", "after a drawing changed"}) {
    SCOPED_TRACE(round);
    const RunResult r = run_tex(dir, home, make);
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    EXPECT_EQ(r.errors.find("Running mktex"), std::string::npos) << r.errors;
    expect_clean_log(dir / "doc.log");
    ASSERT_TRUE(file_exists(dir / "doc.pdf"));
    const RunResult fonts = run_program("/usr/bin/env", {"env", "pdffonts", "doc.pdf"}, {.cwd = dir.path()});
    const std::size_t at = fonts.output.find("+icons ");
    ASSERT_NE(at, std::string::npos) << fonts.output;
    const std::string row = fonts.output.substr(at, fonts.output.find('\n', at) - at);
    EXPECT_NE(row.find(" Type 1 "), std::string::npos) << row;
    EXPECT_NE(row.find(" yes "), std::string::npos) << "not embedded: " << row;
    EXPECT_EQ(fonts.output.find("Type 3"), std::string::npos) << fonts.output;
    const RunResult pl = run_program("/usr/bin/env", {"env", "tftopl", "icons.tfm"}, {.cwd = dir.path()});
    EXPECT_NEAR(number_after(pl.output, "(DESIGNSIZE R "), 10 * kPointsPerMm, 1e-3);
    for (const char* code : {"A", "B", "C"}) {
      EXPECT_NE(pl.output.find(std::string("(CHARACTER C ") + code + "\n"), std::string::npos) << code;
    }
    // The font older than its drawings, as after a drawing changed.
    const struct timeval long_ago[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimes((dir / "icons.mf").c_str(), long_ago), 0);
  }
  EXPECT_TRUE(home.list().empty()) << "TeX wrote into the home directory";
}

// The README shows the example's rule and document as they are, and the
// manual its rule (written for groff, with "\\-" for each "-").
TEST(Latex, TheReadmeAndTheManualShowTheExampleAsItIs) {
  const std::string source = VARDEK_SOURCE_DIR;
  const std::string makefile = read_file(source + "/examples/icons/Makefile");
  const std::size_t rule = makefile.find("icons.mf:");
  ASSERT_NE(rule, std::string::npos);
  const std::string shown = makefile.substr(rule, makefile.find("\n\n", rule) + 1 - rule);
  const std::string readme = read_file(source + "/README.md");
  EXPECT_NE(readme.find("```\n" + shown + "```\n"), std::string::npos) << shown;
  const std::string document = read_file(source + "/examples/icons/doc.tex");
  EXPECT_NE(readme.find("```\n" + document + "```\n"), std::string::npos) << document;
  std::string manual = read_file(source + "/man/vardek.1");
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.erase(at, 1);
  EXPECT_NE(manual.find(".nf\n" + shown + ".fi\n"), std::string::npos) << shown;
}

}  // namespace
}  // namespace vardek::test
