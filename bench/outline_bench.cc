// The outline pass and the Type 1 font on drawings that cost it much,
// built here as GlyphInk: many strokes on top of one another, touching
// hatching with areas erased from it and drawn again, and a field of dots.
// For each it times outline_glyph with and without helpers, and, for the
// record, the two plain ways the tiles replace (one union of all the ink;
// each erased area cut out of all the ink before it); then the size of
// the .pfb, and, when METAFONT is there, the time it takes to compile the
// same ink and the size of its 600 dpi GF file.
//
// usage: outline_bench [--plain] [SCRATCH_DIR]
//   --plain  also time the plain ways (slow: tens of seconds)

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "outline/glyph_ink.h"
#include "support/glyph_ink_builder.h"
#include "outline/outline.h"
#include "type1/type1_font.h"

namespace {

using vardek::GlyphInk;
using vardek::Point;

constexpr double kDesignMm = 50;

using vardek::test::add_stroke;

void add_area(GlyphInk& ink, const std::vector<Point>& contour, bool erases) {
  vardek::test::add_area(ink, {contour}, erases);
}

// 100,000 strokes of 2 to 6 points, each a few millimetres long, over a
// field of 50 x 50 mm: every place lies under dozens of them.
GlyphInk overlapping_strokes() {
  GlyphInk ink;
  std::mt19937 random(27);
  std::uniform_real_distribution<double> at(0, 50), step(-2, 2);
  std::uniform_int_distribution<int> length(2, 6);
  for (int i = 0; i < 100000; ++i) {
    std::vector<Point> points{{at(random), at(random)}};
    for (int n = length(random); n > 1; --n) {
      const Point last = points.back();
      points.push_back(
          {std::clamp(last.x + step(random), 0.0, 50.0), std::clamp(last.y + step(random), 0.0, 50.0)});
    }
    add_stroke(ink, points, 0.3, false);
  }
  return ink;
}

// A shaded map as the writer draws one: cells of 1 x 1 mm in `cells` x
// `cells`, each shaded with lines a pen's width apart at 45 degrees or
// left empty, and after every second row 30 small areas erased and 30
// drawn again.
GlyphInk shaded_map(int cells) {
  GlyphInk ink;
  std::mt19937 random(72);
  std::uniform_real_distribution<double> at(0, cells), size(0.3, 2.5);
  std::uniform_int_distribution<int> tone(0, 3);
  const double pen = 0.1;
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      if (tone(random) == 0) continue;
      // Lines x - y = c across the cell, clipped to it.
      const double x0 = column, y0 = row;
      for (double c = -1 + pen / 2; c < 1; c += pen * std::sqrt(2.0)) {
        const double ax = std::max(0.0, c), bx = std::min(1.0, 1 + c);
        add_stroke(ink, {{x0 + ax, y0 + ax - c}, {x0 + bx, y0 + bx - c}}, pen, false);
      }
    }
    if (row % 2 == 1) {
      for (int k = 0; k < 60; ++k) {
        const double x = at(random), y = at(random), s = size(random);
        const bool draws = k % 2 == 1;
        add_area(ink, {{x, y}, {x + s, y}, {x + s, y + s * 0.7}, {x, y + s}}, !draws);
      }
    }
  }
  return ink;
}

GlyphInk erased_map() { return shaded_map(40); }
GlyphInk small_map() { return shaded_map(12); }

// A symbol as drawings for a font have them: a frame of 40 x 40 mm drawn
// with a pen of 0.5 mm, a roof shaded with lines 0.3 mm apart, a window
// erased from it, a door filled, and a few curves of short strokes.
GlyphInk symbol() {
  GlyphInk ink;
  add_stroke(ink, {{2, 2}, {38, 2}, {38, 26}, {2, 26}, {2, 2}}, 0.5, false);
  for (double y = 26; y < 38; y += 0.3) {
    const double half = (38 - y) * 18 / 12;
    add_stroke(ink, {{20 - half, y}, {20 + half, y}}, 0.3, false);
  }
  add_area(ink, {{16, 29}, {24, 29}, {24, 33}, {16, 33}}, true);
  add_area(ink, {{17, 2}, {23, 2}, {23, 14}, {17, 14}}, false);
  for (int c = 0; c < 6; ++c) {
    std::vector<Point> curve;
    for (int k = 0; k <= 40; ++k) {
      const double a = k * 3.14159 / 40;
      curve.push_back({8 + c * 5 + 2 * std::cos(a), 18 + 2 * std::sin(a) + c * 0.5});
    }
    add_stroke(ink, curve, 0.4, false);
  }
  return ink;
}

// 40,000 dots apart from one another: the outline has as many contours.
GlyphInk dots() {
  GlyphInk ink;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) add_stroke(ink, {{i * 0.25, j * 0.25}}, 0.15, false);
  }
  return ink;
}

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain way: every item's ground (as outline/ draws it), drawn ink
// united all at once, and each erased item cut out of all the ink before
// it.
ClipperLib::Paths item_ground(const GlyphInk& ink, const GlyphInk::Item& item, double per_mm) {
  auto grid = [&](Point p) { return ClipperLib::IntPoint(std::llround(p.x * per_mm), std::llround(p.y * per_mm)); };
  ClipperLib::Paths out;
  if (item.area) {
    ClipperLib::Path path;
    for (std::uint32_t c = item.begin; c < item.end; ++c) {
      for (std::uint32_t i = ink.contours[c].first; i < ink.contours[c].second; ++i)
        path.push_back(grid(ink.points[i]));
    }
    ClipperLib::SimplifyPolygon(path, out, ClipperLib::pftPositive);
    return out;
  }
  ClipperLib::Path path;
  for (std::uint32_t i = item.begin; i < item.end; ++i) path.push_back(grid(ink.points[i]));
  ClipperLib::ClipperOffset offset;
  offset.ArcTolerance = vardek::arc_tolerance_mm(item.pen_mm / 2) * per_mm;
  offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
  offset.Execute(out, (item.pen_mm / 2 + vardek::kStrokeGrowMm) * per_mm);
  return out;
}

std::size_t plain_outline(const GlyphInk& ink, double per_mm) {
  ClipperLib::Paths all, pending;
  bool pending_erases = false;
  auto flush = [&] {
    if (pending.empty()) return;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(all, ClipperLib::ptSubject, true);
    clipper.AddPaths(pending, pending_erases ? ClipperLib::ptClip : ClipperLib::ptSubject, true);
    clipper.Execute(pending_erases ? ClipperLib::ctDifference : ClipperLib::ctUnion, all, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    pending.clear();
  };
  for (const GlyphInk::Item& item : ink.items) {
    // Drawn ink waits to be united all at once; every erased item is cut
    // out of all the ink on its own.
    if (item.erases || pending_erases) flush();
    pending_erases = item.erases;
    const ClipperLib::Paths ground = item_ground(ink, item, per_mm);
    pending.insert(pending.end(), ground.begin(), ground.end());
  }
  flush();
  return all.size();
}

std::string mm(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4fmm", v);
  return text;
}

// The same ink as METAFONT text: draw and fill, undraw and unfill, culled
// where drawing turns to erasing and back.
void write_metafont(const GlyphInk& ink, const std::string& path) {
  std::ofstream out(path);
  out << "mode_setup; font_size " << kDesignMm << "mm#;\n";
  out << "beginchar(65," << mm(kDesignMm) << "#," << mm(kDesignMm) << "#,0);\n";
  double pen = -1;
  bool erasing = false;
  for (const GlyphInk::Item& item : ink.items) {
    if (item.erases != erasing) out << "cullit;\n";
    erasing = item.erases;
    std::string p;
    auto point = [&](std::uint32_t i) { return "(" + mm(ink.points[i].x) + "," + mm(ink.points[i].y) + ")"; };
    if (item.area) {
      for (std::uint32_t i = ink.contours[item.begin].first; i < ink.contours[item.begin].second; ++i) {
        p += point(i) + "--";
      }
      out << (item.erases ? "unfill " : "fill ") << p << "cycle;\n";
      continue;
    }
    if (item.pen_mm != pen) {
      pen = item.pen_mm;
      out << "pickup pencircle scaled " << mm(pen) << ";\n";
    }
    for (std::uint32_t i = item.begin; i < item.end; ++i) p += (i > item.begin ? "--" : "") + point(i);
    out << (item.erases ? "undraw " : "draw ") << p << ";\n";
  }
  out << "cullit;\nendchar;\nend\n";
}

long file_size(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<long>(size);
}

}  // namespace

int main(int argc, char** argv) {
  bool plain = false;
  std::string scratch = "/tmp";
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--plain") {
      plain = true;
    } else {
      scratch = argv[i];
    }
  }
  const bool have_mf = std::system("command -v mf >/dev/null 2>&1") == 0;
  const struct {
    const char* name;
    GlyphInk (*make)();
  } scenes[] = {{"strokes", overlapping_strokes},
                {"erased-map", erased_map},
                {"small-map", small_map},
                {"symbol", symbol},
                {"dots", dots}};
  std::printf("%-11s %8s %8s %8s %9s %9s %8s %9s %9s %9s\n", "drawing", "items", "out-0", "out-3", "plain",
              "points", "pfb", "mf", "gf600", "pfb/gf");
  for (const auto& scene : scenes) {
    const GlyphInk ink = scene.make();
    const double units_per_mm = 10000 / kDesignMm;  // as the font takes it for ink within the design size
    vardek::Outline outline;
    const double alone = seconds([&] { outline = vardek::outline_glyph(ink, units_per_mm, 0); });
    const double helped = seconds([&] { outline = vardek::outline_glyph(ink, units_per_mm, 3); });
    double plain_time = NAN;
    if (plain) plain_time = seconds([&] { plain_outline(ink, units_per_mm * vardek::kSubunits); });
    vardek::Type1Font font;
    seconds([&] { font = vardek::type1_font("bench", kDesignMm, {{65, kDesignMm, &ink}}, 3); });
    double mf_time = NAN;
    long gf = -1;
    if (have_mf) {
      const std::string base = scratch + "/outline-bench-" + scene.name;
      write_metafont(ink, base + ".mf");
      const std::string command = "cd " + scratch +
                                  " && mf '\\mode=ljfour; mag=1; batchmode; input outline-bench-" + scene.name +
                                  "' >/dev/null 2>&1";
      mf_time = seconds([&] {
        // METAFONT's status does not matter here: the GF file's size tells.
        if (std::system(command.c_str()) != 0) return;
      });
      gf = file_size(base + ".600gf");
    }
    const long pfb = font.problem == vardek::Type1Problem::kNone ? static_cast<long>(font.pfb.size()) : -1;
    std::printf("%-11s %8zu %7.2fs %7.2fs %8.2fs %9llu %8ld %8.2fs %9ld %9.2f\n", scene.name, ink.items.size(),
                alone, helped, plain_time, static_cast<unsigned long long>(outline.points()), pfb, mf_time, gf,
                gf > 0 && pfb > 0 ? static_cast<double>(pfb) / gf : NAN);
    if (font.problem != vardek::Type1Problem::kNone) {
      std::printf("  (no font: problem %d, %llu points)\n", static_cast<int>(font.problem),
                  static_cast<unsigned long long>(font.points));
    }
  }
}
