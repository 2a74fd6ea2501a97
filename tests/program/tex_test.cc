// The TeX files of --tex set by the real engines: a font of three drawings
// (the second and third added by --append) is set by pdflatex, by lualatex
// on a first run with empty caches, by xelatex (xdvipdfmx) and by latex with
// dvips and ps2pdf, none of them allowed to run METAFONT; each PDF holds the
// font as an embedded Type 1 and no Type 3 bitmap font. t1lint finds the
// PFB clean, and tftopl shows vardek's TFM as it shows METAFONT's. Each
// character set by pdfTeX at its design size, rasterised at 600 dpi, is
// METAFONT's own 600 dpi picture of it but for a few pixels at its edge.
// And the refusals: an output that is no regular file before anything is
// written, a glyph of too many points with every old file kept.
//
// Without the tools these tests are skipped; in CI a missing tool fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/gf_compare.h"
#include "support/program_test.h"
#include "support/test_support.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

const std::string kFixtures = std::string(VARDEK_SOURCE_DIR) + "/tests/data/fixtures/";

// The three drawings of the font, each with its character.
const struct {
  const char* drawing;
  const char* code;
} kDrawings[] = {
    {"dia_shapes.hpgl", "A"},
    {"inkscape_shapes.hpgl", "B"},
    {"fig2dev_text.hpgl", "C"},
};

// The arguments of the run that converts drawing `i` into `mf` (a font),
// with --tex and, after the first, --append.
std::vector<std::string> font_run(std::size_t i, const std::string& mf, bool tex) {
  std::vector<std::string> args = {"--standard", "-c", kDrawings[i].code, "-p", "0.4"};
  if (tex) args.push_back("--tex");
  if (i > 0) args.push_back("--append");
  args.insert(args.end(), {kFixtures + kDrawings[i].drawing, mf, "20"});
  return args;
}

// The font vdktex of the three drawings, with its TeX files, in `dir`.
void make_font(const ScratchDir& dir) {
  for (std::size_t i = 0; i < std::size(kDrawings); ++i) {
    const RunResult r = vardek(font_run(i, "vdktex.mf", true), {.cwd = dir.path()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("- Schreibe TeX-Dateien \"vdktex.tfm\", \"vdktex.pfb\" und \"vdktex.map\"\n"),
              std::string::npos)
        << r.output;
  }
  EXPECT_EQ(dir.list(),
            (std::vector<std::string>{"vdktex.map", "vdktex.mf", "vdktex.pfb", "vdktex.sty", "vdktex.tfm"}));
}

RunResult sh(const ScratchDir& dir, const std::string& command) {
  return run_program("/bin/sh", {"sh", "-c", command + " 2>&1"}, {.cwd = dir.path()});
}

// A TeX command run in `dir` with TeX's variable trees and caches in a
// fresh folder there, and no font made by METAFONT (mktextfm, mktexpk
// off): the engine must find everything among vardek's files.
std::string tex_env(const ScratchDir& dir) {
  return "env HOME=" + dir / "home" + " TEXMFVAR=" + dir / "var" + " TEXMFCACHE=" + dir / "var" +
         " TEXMFCONFIG=" + dir / "var" + " MKTEXTFM=0 MKTEXPK=0 MKTEXMF=0 ";
}

TEST(Tex, EveryEngineEmbedsTheOutlineFont) {
  REQUIRE_TOOLS("pdflatex", "lualatex", "xelatex", "latex", "dvips", "ps2pdf", "pdffonts", "t1lint", "tftopl",
                "mf");
  ScratchDir dir;
  make_font(dir);
  ASSERT_EQ(sh(dir, "mkdir home var").status, 0);
  const std::string body = "\\begin{document}\\font\\x=vdktex at 20pt \\x ABC\\end{document}\n";
  write_file(dir / "p.tex", "\\pdfmapfile{+vdktex.map}\n\\documentclass{article}\n" + body);
  write_file(dir / "l.tex", "\\pdfextension mapfile{+vdktex.map}\n\\documentclass{article}\n" + body);
  write_file(dir / "x.tex",
             "\\documentclass{article}\n\\AtBeginDocument{\\special{pdf:mapfile vdktex.map}}\n" + body);
  write_file(dir / "d.tex", "\\documentclass{article}\n" + body);
  const std::string env = tex_env(dir);
  const struct {
    const char* engine;
    std::string commands;
    const char* pdf;
    const char* type;
  } engines[] = {
      {"pdflatex", env + "pdflatex -interaction=nonstopmode -halt-on-error p.tex", "p.pdf", "Type 1 "},
      {"lualatex", env + "lualatex -interaction=nonstopmode -halt-on-error l.tex", "l.pdf", "Type 1 "},
      {"xelatex", env + "xelatex -interaction=nonstopmode -halt-on-error x.tex", "x.pdf", "Type 1C"},
      {"dvips",
       env + "latex -interaction=nonstopmode -halt-on-error d.tex && " + env +
           "dvips -q -u +vdktex.map d.dvi -o d.ps && ps2pdf d.ps d.pdf",
       "d.pdf", "Type 1C"},
  };
  for (const auto& e : engines) {
    SCOPED_TRACE(e.engine);
    const RunResult made = sh(dir, e.commands);
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(made.output.find("Missing character"), std::string::npos) << made.output;
    const RunResult fonts = sh(dir, std::string("pdffonts ") + e.pdf);
    ASSERT_EQ(fonts.status, 0) << fonts.output;
    const std::size_t line = fonts.output.find("+vdktex ");
    ASSERT_NE(line, std::string::npos) << fonts.output;
    const std::string row = fonts.output.substr(line, fonts.output.find('\n', line) - line);
    EXPECT_NE(row.find(e.type), std::string::npos) << row;
    EXPECT_NE(row.find(" yes "), std::string::npos) << "not embedded: " << row;
    EXPECT_EQ(fonts.output.find("Type 3"), std::string::npos) << fonts.output;
  }
  // No engine made a font of its own: no PK or GF file, no METAFONT log.
  for (const std::string& name : dir.list()) {
    EXPECT_FALSE(name.ends_with("pk") || name.ends_with("gf") || name == "vdktex.log") << name;
  }

  const RunResult lint = sh(dir, "t1lint vdktex.pfb");
  EXPECT_EQ(lint.status, 0) << lint.output;
  EXPECT_EQ(lint.output, "");

  // METAFONT's TFM of the same text, made in a folder of its own.
  const RunResult ours = sh(dir, "tftopl vdktex.tfm");
  ASSERT_EQ(ours.status, 0) << ours.output;
  const RunResult theirs = sh(dir,
                              "mkdir mf && cp vdktex.mf mf/ && cd mf && mf '\\mode=ljfour; mag=1; batchmode; "
                              "input vdktex' >/dev/null && tftopl vdktex.tfm");
  ASSERT_EQ(theirs.status, 0) << theirs.output;
  EXPECT_NE(ours.output.find("(CHARACTER C C"), std::string::npos) << ours.output;
  EXPECT_EQ(ours.output, theirs.output);
}

// A grey PGM file's pixels, black where the grey is below half: the page
// pdftoppm rasterised, with the reference point of the character at
// (`origin_px`, `origin_px`) from its top left corner, as a picture in
// METAFONT's pixel coordinates (gf_compare.h).
Bitmap page_picture(const std::string& pgm, int origin_px) {
  std::FILE* file = std::fopen(pgm.c_str(), "rb");
  if (file == nullptr) return {};
  int width = 0, height = 0, maxval = 0;
  const int read = std::fscanf(file, "P5 %d %d %d", &width, &height, &maxval);
  std::fgetc(file);  // the white space after the header
  std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height);
  const std::size_t got = read == 3 ? std::fread(grey.data(), 1, grey.size(), file) : 0;
  std::fclose(file);
  if (read != 3 || maxval != 255 || got != grey.size()) return {};
  // Row r from the top is METAFONT's row origin - 1 - r.
  Bitmap picture(-origin_px, origin_px - height, width, height);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      if (grey[static_cast<std::size_t>(r) * width + c] < 128) picture.set(c - origin_px, origin_px - 1 - r);
    }
  }
  return picture;
}

// The pixels that differ between METAFONT's picture and another and lie
// more than one pixel from METAFONT's edge: none of their eight neighbours
// has the other colour in METAFONT's picture.
std::int64_t beyond_edge(const Bitmap& metafont, const Bitmap& other) {
  const int x0 = std::min(metafont.min_x(), other.min_x()), y0 = std::min(metafont.min_y(), other.min_y());
  const int x1 = std::max(metafont.min_x() + metafont.width(), other.min_x() + other.width());
  const int y1 = std::max(metafont.min_y() + metafont.height(), other.min_y() + other.height());
  std::int64_t far = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const bool black = metafont.black(x, y);
      if (black == other.black(x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) near = metafont.black(x + dx, y + dy) != black;
      }
      far += near ? 0 : 1;
    }
  }
  return far;
}

// Each character as pdfTeX sets it from the Type 1 font at its design size
// (one page each, the reference point one inch from the top left corner,
// which is 600 pixels at 600 dpi), rasterised by pdftoppm with
// anti-aliasing, and as METAFONT draws the character's own file at 600 dpi:
// at most 6 % of the ink pixels differ, and 99 % of them within one pixel
// of the other picture's ink.
TEST(Tex, EachCharacterLooksAsMetafontDrawsIt) {
  REQUIRE_TOOLS("pdftex", "pdftoppm", "mf");
  ScratchDir dir;
  make_font(dir);
  ASSERT_EQ(sh(dir, "mkdir home var").status, 0);
  std::string pages = "\\pdfmapfile{+vdktex.map}\\hoffset=-1in \\voffset=-1in \\font\\x=vdktex\n";
  for (const auto& d : kDrawings) {
    // The box of the character as the page, an inch all round.
    pages += std::string("\\setbox0\\hbox{\\x ") + d.code +
             "}\\pdfpagewidth=\\dimexpr\\wd0+2in\\relax \\pdfpageheight=\\dimexpr\\ht0+\\dp0+2in\\relax\n"
             "\\wd0=0pt \\ht0=0pt \\dp0=0pt\n"
             "\\shipout\\vbox{\\kern\\dimexpr1in+\\ht0\\relax\\hbox{\\kern1in\\box0}}\n";
  }
  write_file(dir / "pages.tex", pages + "\\end\n");
  const RunResult tex = sh(dir, tex_env(dir) + "pdftex -interaction=nonstopmode -halt-on-error pages.tex");
  ASSERT_EQ(tex.status, 0) << tex.output;
  const RunResult ppm = sh(dir, "pdftoppm -gray -r 600 -aa yes -aaVector yes pages.pdf page");
  ASSERT_EQ(ppm.status, 0) << ppm.output;

  for (std::size_t i = 0; i < std::size(kDrawings); ++i) {
    SCOPED_TRACE(kDrawings[i].code);
    // METAFONT's picture of the character alone, the same ink.
    ScratchDir alone;
    const RunResult r = vardek(font_run(0, "one.mf", false), {.cwd = alone.path()});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> args = font_run(i, "one.mf", false);
    std::erase(args, "--append");
    const RunResult one = vardek(args, {.cwd = alone.path()});
    ASSERT_EQ(one.status, 0) << one.output;
    Bitmap metafont;
    ASSERT_NO_THROW(metafont = metafont_glyph(alone / "one.mf", 1, alone.path()));
    const Bitmap outline = page_picture(dir / ("page-" + std::to_string(i + 1) + ".pgm"), 600);
    ASSERT_GT(outline.width(), 0) << "no page " << i + 1;
    const GlyphComparison c = compare_glyphs(metafont, outline);
    const std::int64_t far = beyond_edge(metafont, outline);
    const std::string figures = std::to_string(c.only_a) + " pixels only METAFONT's, " + std::to_string(c.only_b) +
                                " only the outline's, of " + std::to_string(c.black_a) + "; " +
                                std::to_string(far) + " beyond a pixel from METAFONT's edge";
    RecordProperty(std::string("figures_") + kDrawings[i].code, figures);
    std::printf("character %s: %.2f %% of the ink pixels differ (%s)\n", kDrawings[i].code, 100 * c.changed_share(),
                figures.c_str());
    EXPECT_GT(c.black_a, 1000) << figures;
    EXPECT_LE(c.changed_share(), 0.06) << figures;
    EXPECT_LE(far * 100, c.changed()) << far << " changed pixels beyond a pixel from METAFONT's edge; " << figures;
  }
}

// --tex writes the font's LaTeX package too: a document needs only
// \usepackage, each engine finds the outlines through the map the package
// loads, and copying the symbols out of the PDF gives their characters.
TEST(Tex, ThePackageSetsTheNamedSymbolsAsOutlines) {
  REQUIRE_TOOLS("pdflatex", "lualatex", "pdffonts", "pdftotext");
  ScratchDir dir;
  ASSERT_EQ(sh(dir, "mkdir home var").status, 0);
  const struct {
    const char* drawing;
    const char* name;
    const char* unicode;
  } symbols[] = {{"dia_shapes.hpgl", "shapes", "U+2302"}, {"inkscape_shapes.hpgl", "blobs", "U+263C"}};
  for (std::size_t i = 0; i < std::size(symbols); ++i) {
    std::vector<std::string> args = {"--standard", "--tex",         "-c", i == 0 ? "A" : "B",
                                     "-n",         symbols[i].name, "-u", symbols[i].unicode};
    if (i > 0) args.push_back("--append");
    args.insert(args.end(), {kFixtures + symbols[i].drawing, "vdkpkg.mf", "10"});
    const RunResult r = vardek(args, {.cwd = dir.path()});
    ASSERT_EQ(r.status, 0) << r.output;
  }
  write_file(dir / "doc.tex",
             "\\documentclass{article}\n\\usepackage{vdkpkg}\n"
             "\\begin{document}\n\\section{Home \\shapes}\nText \\shapes{} and \\blobs, $x_{\\blobs}$.\n"
             "\\end{document}\n");
  for (const char* engine : {"pdflatex", "lualatex"}) {
    SCOPED_TRACE(engine);
    const RunResult made = sh(dir, tex_env(dir) + engine + " -interaction=nonstopmode -halt-on-error doc.tex");
    ASSERT_EQ(made.status, 0) << made.output;
    const RunResult fonts = sh(dir, "pdffonts doc.pdf");
    ASSERT_NE(fonts.output.find("+vdkpkg "), std::string::npos) << fonts.output;
    EXPECT_EQ(fonts.output.find("Type 3"), std::string::npos) << fonts.output;
    const RunResult text = sh(dir, "pdftotext -enc UTF-8 doc.pdf -");
    EXPECT_NE(text.output.find("Home \u2302"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("\u263C"), std::string::npos) << text.output;
  }
}

// Every conversion with options takes --tex: the classic reading written
// as a font, --compact, --standard; the map line names the TFM, the font
// and its file, and t1lint finds the font clean.
TEST(Tex, EveryConversionWritesTheTexFiles) {
  REQUIRE_TOOLS("t1lint");
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-t"}, {"-t", "-k"}, {"--standard", "--tex"}}) {
    SCOPED_TRACE(options.back());
    ScratchDir dir;
    std::vector<std::string> args = options;
    args.insert(args.end(), {kFixtures + "pstoedit_chess_plot.hpgl", "chess.mf", "20"});
    const RunResult r = vardek(args, {.cwd = dir.path()});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(dir.list(),
              (std::vector<std::string>{"chess.map", "chess.mf", "chess.pfb", "chess.sty", "chess.tfm"}));
    EXPECT_EQ(read_file(dir / "chess.map"), "chess chess <chess.pfb\n");
    const RunResult lint = sh(dir, "t1lint chess.pfb");
    EXPECT_EQ(lint.status, 0) << lint.output;
    EXPECT_EQ(lint.output, "");
  }
}

// Outputs --tex cannot replace together with the others, and a font name
// TeX cannot take, are refused before the drawing is read: nothing is
// written.
TEST(Tex, RefusesOutputsItCannotReplaceBeforeReading) {
  ScratchDir dir;
  ASSERT_EQ(sh(dir, "mkdir x.tfm && ln -s /dev/null y.pfb").status, 0);
  write_file(dir / "in.plt", "IN;SP1;PU0,0;PD100,100;");
  const struct {
    std::string mf;
    std::string message;
  } cases[] = {
      {"/dev/stdout", "- --tex schreibt nur gewoehnliche Dateien, \"/dev/stdout\" ist keine"},
      {"/dev/null", "- --tex schreibt nur gewoehnliche Dateien, \"/dev/null\" ist keine"},
      {"x.mf", "- --tex schreibt nur gewoehnliche Dateien, \"x.tfm\" ist keine"},
      {"y.mf", "- --tex schreibt nur gewoehnliche Dateien, \"y.pfb\" ist keine"},
      {"a b.mf", "- Schriftname \"a b\" taugt nicht fuer TeX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mf);
    const RunResult r = vardek({"--standard", "--tex", "in.plt", c.mf, "20"}, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("- Lese HPGL-Datei"), std::string::npos) << r.output;
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "x.tfm", "y.pfb"}));
  }
}

// A grid of `n` by `n` dots.
std::string dots(int n) {
  std::string plt = "IN;SP1;";
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const std::string at = std::to_string(i * 400) + "," + std::to_string(j * 400);
      plt += "PU" + at + ";PD" + at + ";PU;";
    }
  }
  return plt;
}

// A glyph whose outline has more points than FreeType draws, even with
// coarse arcs, fails the run after the METAFONT file is complete: all four
// old files stay as they were, byte for byte, and no new file is left.
// One that fits with coarse arcs is written, with a warning.
TEST(Tex, AGlyphOfTooManyPointsKeepsEveryOldFile) {
  ScratchDir dir;
  make_font(dir);
  write_file(dir / "dots40.plt", dots(40));
  write_file(dir / "dots60.plt", dots(60));
  const std::vector<std::string> files = dir.list();
  std::vector<std::string> old;
  for (const std::string& name : files) old.push_back(read_file(dir / name));

  const RunResult many =
      vardek({"--standard", "--tex", "--append", "-c", "D", "-p", "1", "dots60.plt", "vdktex.mf", "100"},
             {.cwd = dir.path()});
  EXPECT_EQ(many.status, 1);
  EXPECT_NE(many.output.find("\n- Schreibe TeX-Dateien"), std::string::npos) << many.output;
  EXPECT_NE(many.output.find("- Zeichen 68 (\"D\") hat im Umriss "), std::string::npos) << many.output;
  EXPECT_TRUE(many.output.ends_with(
      " zeichnen PDF-Betrachter (kleinere Zeichnungshoehe, weniger Schattierungen), alle Dateien bleiben "
      "unveraendert\n"))
      << many.output;
  EXPECT_EQ(dir.list(), files);
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(read_file(dir / files[i]), old[i]) << files[i];

  const RunResult coarse =
      vardek({"--standard", "--tex", "--append", "-c", "D", "-p", "1", "dots40.plt", "vdktex.mf", "100"},
             {.cwd = dir.path()});
  EXPECT_EQ(coarse.status, 0) << coarse.output;
  EXPECT_NE(coarse.output.find("- Warnung: Zeichen 68 (\"D\") im Umriss mit groeberen Boegen gezeichnet"),
            std::string::npos)
      << coarse.output;
  EXPECT_EQ(dir.list(), files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].ends_with(".mf") || files[i].ends_with(".pfb")) {
      EXPECT_NE(read_file(dir / files[i]), old[i]) << files[i] << " must hold the new character";
    }
  }
}

// Dots of a 10 mm pen: a short METAFONT file, a long outline.
std::string big_dots() {
  std::string plt = "IN;SP1;";
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      const std::string at = std::to_string(i * 4000) + "," + std::to_string(j * 4000);
      plt += "PU" + at + ";PD" + at + ";PU;";
    }
  }
  return plt;
}

// A write that fails after the METAFONT file and the TFM are complete (a
// file size limit above the METAFONT file's size and below the PFB's)
// keeps all four old files byte for byte and leaves no new file.
TEST(Tex, AWriteThatFailsMidwayKeepsEveryOldFile) {
  ScratchDir dir;
  write_file(dir / "big.plt", big_dots());
  const RunResult old_run = vardek(font_run(2, "s.mf", true), {.cwd = dir.path()});
  ASSERT_EQ(old_run.status, 0) << old_run.output;
  // The sizes the new files would have, made in a folder of their own.
  ScratchDir free;
  const RunResult unlimited =
      vardek({"--standard", "--tex", "-p", "10", dir / "big.plt", "s.mf", "150"}, {.cwd = free.path()});
  ASSERT_EQ(unlimited.status, 0) << unlimited.output;
  const std::size_t mf_size = read_file(free / "s.mf").size(), pfb_size = read_file(free / "s.pfb").size();
  ASSERT_LT(mf_size + 1000, pfb_size);

  const std::vector<std::string> files = dir.list();
  ASSERT_EQ(files, (std::vector<std::string>{"big.plt", "s.map", "s.mf", "s.pfb", "s.sty", "s.tfm"}));
  std::vector<std::string> old;
  for (const std::string& name : files) old.push_back(read_file(dir / name));
  const RunResult r = vardek({"--standard", "--tex", "-p", "10", "big.plt", "s.mf", "150"},
                             {.cwd = dir.path(), .file_size_limit = static_cast<long>(mf_size + pfb_size) / 2});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      r.output.ends_with("- Fehler beim Schreiben der TeX-Datei \"s.pfb\", alle Dateien bleiben unveraendert\n"))
      << r.output;
  EXPECT_EQ(dir.list(), files);
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(read_file(dir / files[i]), old[i]) << files[i];
}

}  // namespace
}  // namespace vardek::test
