// A font of three drawings, named and given code points by -n and -u over
// --append, and its LaTeX package (latex/package.h) set by pdflatex,
// lualatex and xelatex in text, a heading, the table of contents and
// math, at \tiny, \normalsize and \Huge: the boxes TeX sets the symbols in
// (written to the log) as high as a capital H of the text at every size,
// in proportion; pdftotext finds their code points; a map file beside the
// package is loaded by each engine; a name LaTeX has is an error naming
// it.
//
// The font reaches TeX as METAFONT's TFM and PK bitmaps (mf beforehand for
// the TFM, which LuaTeX does not make; mktexpk for each size), so that the
// code points come from the package's ActualText; the glyph names that
// outline fonts carry to ToUnicode wait for the Type 1 font of --tex.
//
// Without the engines, METAFONT or poppler's tools these tests are skipped;
// when CI is set they fail instead.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "latex/package.h"
#include "metafont/font_characters.h"
#include "support/program_test.h"
#include "support/test_support.h"
#include "support/tex_run.h"
#include "support/tools.h"

namespace vardek::test {
namespace {

namespace fs = std::filesystem;

const std::string kSource = VARDEK_SOURCE_DIR;

// Builds the font `name`.mf in `dir` by the runs of vardek in `runs`
// (each without the font's name, which comes last but one), writes its
// package and compiles its TFM with METAFONT.
void make_font(const ScratchDir& dir, const ScratchDir& home, const std::string& name,
               const std::vector<std::vector<std::string>>& runs) {
  for (std::vector<std::string> args : runs) {
    args.insert(args.end() - 1, name + ".mf");
    const RunResult r = vardek(args, {.cwd = dir.path()});
    ASSERT_EQ(r.status, 0) << r.output;
  }
  FontListing listing;
  ASSERT_EQ(read_font_listing(dir / (name + ".mf"), listing), FontCheck::kFont);
  write_file(dir / (name + ".sty"), package_text(name, listing));
  const RunResult mf = run_tex(dir, home, {"mf", "\\mode=ljfour; mag=1; nonstopmode; input " + name});
  ASSERT_EQ(mf.status, 0) << mf.output << mf.errors;
  ASSERT_TRUE(file_exists(dir / (name + ".tfm")));
}

// The house 10 mm high (the design size), the arrow 6 mm with 1 mm below
// the baseline, the sun 10 mm with 2 mm below.
std::vector<std::vector<std::string>> three_drawings() {
  const std::string icons = kSource + "/examples/icons/";
  return {
      {"-s", "-c", "A", "-n", "house", "-u", "U+2302", icons + "house.plt", "10"},
      {"-s", "-a", "-c", "B", "-d", "1", "--name=arrow", "--unicode=U+2192", icons + "arrow.plt", "6"},
      {"-s", "-a", "-c", "C", "-d", "2", "-n", "sun", "-u", "u+263c", icons + "sun.plt", "10"},
  };
}

// Each symbol in text, a heading (and so the table of contents and the
// page's head), math with sub- and superscripts; and the boxes of the
// house at three sizes and in a subscript, of the arrow, and of the
// capital H, written to the log.
constexpr const char* kDocument = R"(\documentclass{article}
\usepackage{vdksyms}
\pagestyle{headings}
\newcommand\measure[2]{\setbox0\hbox{#2}\typeout{BOX #1 \the\ht0 \space\the\dp0}}
\begin{document}
\tableofcontents
\section{Sunny \sun\ days}
Home \house, onwards \arrow, sunshine \sun.

Math: $\house_{\sun} + x^{\arrow}$.

{\tiny tiny \house} {\Huge Huge \house}
\measure{capital}{H}
\measure{normal}{\house}
\measure{tiny}{\tiny\house}
\measure{Huge}{\Huge\house}
\measure{script}{$\scriptstyle\house$}
\measure{scriptsize}{\scriptsize H}
\measure{arrow}{\arrow}
\end{document}
)";

struct Measured {
  double height = NAN, depth = NAN;
};

// The box the log shows as "BOX `what` <height>pt <depth>pt".
Measured box(const std::string& log, const std::string& what) {
  const std::size_t at = log.find("BOX " + what + " ");
  if (at == std::string::npos) return {};
  const char* p = log.c_str() + at + what.size() + 5;
  char* end = nullptr;
  Measured m;
  m.height = std::strtod(p, &end);
  if (std::string_view(end).starts_with("pt ")) m.depth = std::strtod(end + 3, nullptr);
  return m;
}

class PackageTex : public ::testing::TestWithParam<const char*> {};

TEST_P(PackageTex, SetsTheSymbolsAtTheSizeOfTheText) {
  const std::string engine = GetParam();
  REQUIRE_TOOLS(engine.c_str(), "mf", "mktexpk", "pdftotext");
  ScratchDir dir, home;
  make_font(dir, home, "vdksyms", three_drawings());
  if (HasFatalFailure()) return;
  write_file(dir / "doc.tex", kDocument);
  for (int run = 0; run < 2; ++run) {  // the second with the table of contents
    const RunResult tex = run_tex(dir, home, {engine, "-interaction=nonstopmode", "-halt-on-error", "doc.tex"});
    ASSERT_EQ(tex.status, 0) << tex.output << tex.errors;
  }
  expect_clean_log(dir / "doc.log");
  EXPECT_TRUE(home.list().empty()) << "TeX wrote into the home directory";

  // The design size (the whole house, 10 mm) as high as the capital H of
  // the text (6.83 pt in Computer Modern and Latin Modern at 10 pt), and
  // in proportion at \tiny (5 pt), \Huge (24.88 pt) and in a subscript
  // (7 pt), against the H that TeX measures in the same document.
  const std::string log = read_file(dir / "doc.log");
  const double capital = box(log, "capital").height;
  ASSERT_NEAR(capital, 6.83, 0.01) << log;
  const double tolerance = 0.002;  // pt, a few of TeX's scaled points for rounding
  const struct {
    const char* what;
    double size_pt;
  } sizes[] = {{"normal", 10}, {"tiny", 5}, {"Huge", 24.88}, {"script", 7}};
  for (const auto& s : sizes) {
    const Measured house = box(log, s.what);
    EXPECT_NEAR(house.height, capital * s.size_pt / 10, tolerance * s.size_pt) << s.what;
    EXPECT_NEAR(house.depth, 0, tolerance) << s.what;
  }
  // The arrow: 6 mm of a design size of 10 mm, 1 mm of it below the
  // baseline.
  const Measured arrow = box(log, "arrow");
  EXPECT_NEAR(arrow.height, capital * 0.5, tolerance * 5);
  EXPECT_NEAR(arrow.depth, capital * 0.1, tolerance * 5);

  // Copied out of the PDF, each symbol is its character: in the running
  // text, in math, and in the heading with the table of contents.
  const RunResult text =
      run_program("/usr/bin/env", {"env", "pdftotext", "-enc", "UTF-8", "doc.pdf", "-"}, {.cwd = dir.path()});
  ASSERT_EQ(text.status, 0) << text.errors;
  for (const char* line : {"Home \u2302, onwards \u2192, sunshine \u263C.", "Sunny \u263C days"}) {
    EXPECT_NE(text.output.find(line), std::string::npos) << line << "\n" << text.output;
  }
  EXPECT_GE(occurrences(text.output, "Sunny \u263C days"), 2u) << "the heading and the table of contents\n"
                                                               << text.output;
  EXPECT_NE(text.output.find("\u2302"), text.output.rfind("\u2302")) << text.output;
  EXPECT_NE(text.output.find("\u2192"), text.output.rfind("\u2192")) << "text and superscript\n" << text.output;
}

INSTANTIATE_TEST_SUITE_P(Engines, PackageTex, ::testing::Values("pdflatex", "lualatex", "xelatex"));

// A map file beside the package is loaded by every engine: here one that
// sets the font in Computer Modern's outlines, which pdffonts then shows
// as an embedded Type 1 font instead of the bitmaps' Type 3.
TEST_P(PackageTex, LoadsTheMapFileBesideIt) {
  const std::string engine = GetParam();
  REQUIRE_TOOLS(engine.c_str(), "mf", "kpsewhich", "pdffonts");
  ScratchDir dir, home;
  make_font(dir, home, "vdksyms", three_drawings());
  if (HasFatalFailure()) return;
  write_file(dir / "vdksyms.map", "vdksyms CMR10 <cmr10.pfb\n");
  write_file(dir / "doc.tex",
             "\\documentclass{article}\n\\usepackage{vdksyms}\n\\begin{document}\n"
             "\\house\\arrow\\sun\n\\end{document}\n");
  const RunResult tex = run_tex(dir, home, {engine, "-interaction=nonstopmode", "-halt-on-error", "doc.tex"});
  ASSERT_EQ(tex.status, 0) << tex.output << tex.errors;
  const RunResult fonts = run_program("/usr/bin/env", {"env", "pdffonts", "doc.pdf"}, {.cwd = dir.path()});
  ASSERT_EQ(fonts.status, 0) << fonts.errors;
  EXPECT_NE(fonts.output.find("CMR10"), std::string::npos) << fonts.output;
  EXPECT_EQ(fonts.output.find("Type 3"), std::string::npos) << fonts.output;
}

// hyperref's bookmarks take each symbol's Unicode character (a heading's
// bookmark as the .out file keeps it, in UTF-16 written in octal: U+263C
// is \046\074).
TEST(PackageTexNames, BookmarksGetTheUnicodeCharacters) {
  REQUIRE_TOOLS("pdflatex", "mf", "kpsewhich");
  if (run_program("/usr/bin/env", {"env", "kpsewhich", "hyperref.sty"}, {}).status != 0) {
    GTEST_SKIP() << "hyperref is not installed";
  }
  ScratchDir dir, home;
  make_font(dir, home, "vdksyms", three_drawings());
  if (HasFatalFailure()) return;
  write_file(dir / "doc.tex",
             "\\documentclass{article}\n\\usepackage{vdksyms}\n\\usepackage{hyperref}\n"
             "\\begin{document}\n\\section{Sunny \\sun\\ days}\n\\end{document}\n");
  const RunResult tex = run_tex(dir, home, {"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "doc.tex"});
  ASSERT_EQ(tex.status, 0) << tex.output << tex.errors;
  EXPECT_EQ(read_file(dir / "doc.log").find("Token not allowed"), std::string::npos);
  EXPECT_NE(read_file(dir / "doc.out").find("\\000y\\000\\040\\046\\074\\000\\040\\000d"), std::string::npos)
      << read_file(dir / "doc.out");
}

// The option scale= sets the design size at its share of the size of the
// text: half of 10.95 pt in 11 pt text; an unknown option is an error.
TEST(PackageTexNames, TheScaleOption) {
  REQUIRE_TOOLS("pdflatex", "mf");
  ScratchDir dir, home;
  make_font(dir, home, "vdksyms", three_drawings());
  if (HasFatalFailure()) return;
  const auto document = [](const std::string& option) {
    return "\\documentclass[11pt,draft]{article}\n\\usepackage[" + option +
           "]{vdksyms}\n\\begin{document}\n\\setbox0\\hbox{\\house}\\typeout{BOX house \\the\\ht0 "
           "\\space\\the\\dp0}\n\\end{document}\n";
  };
  write_file(dir / "doc.tex", document("scale=0.5"));
  const RunResult tex = run_tex(dir, home, {"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "doc.tex"});
  ASSERT_EQ(tex.status, 0) << tex.output << tex.errors;
  EXPECT_NEAR(box(read_file(dir / "doc.log"), "house").height, 10.95 / 2, 0.001);
  write_file(dir / "doc.tex", document("size=2"));
  EXPECT_NE(run_tex(dir, home, {"pdflatex", "-interaction=nonstopmode", "doc.tex"}).status, 0);
  EXPECT_NE(read_file(dir / "doc.log").find("! Package vdksyms Error: Unknown option `size=2'."), std::string::npos)
      << read_file(dir / "doc.log");
}

// A name LaTeX already has is never defined over: the package stops with
// LaTeX's error naming the command.
TEST(PackageTexNames, ANameLatexHasIsAnError) {
  REQUIRE_TOOLS("pdflatex", "mf");
  ScratchDir dir, home;
  make_font(dir, home, "vdkclash",
            {{"-s", "-c", "A", "-n", "section", kSource + "/examples/icons/house.plt", "10"},
             {"-s", "-a", "-c", "B", "-n", "endhouse", kSource + "/examples/icons/arrow.plt", "6"}});
  if (HasFatalFailure()) return;
  write_file(dir / "doc.tex",
             "\\documentclass{article}\n\\usepackage{vdkclash}\n\\begin{document}\n"
             "x\n\\end{document}\n");
  const RunResult tex = run_tex(dir, home, {"pdflatex", "-interaction=nonstopmode", "doc.tex"});
  EXPECT_NE(tex.status, 0);
  const std::string log = read_file(dir / "doc.log");
  EXPECT_NE(log.find("! LaTeX Error: Command \\section already defined."), std::string::npos) << log;
  EXPECT_NE(log.find("! LaTeX Error: Command \\endhouse already defined."), std::string::npos) << log;
}

}  // namespace
}  // namespace vardek::test
