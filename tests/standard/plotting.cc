// What the tests of the standard reading share (plotting.h).
#include "standard/plotting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/byte_source.h"
#include "standard/parallel_scan.h"
#include "standard/plotter.h"
#include "standard/scanner.h"

namespace vardek::test {

std::string Transcript::number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

void Transcript::statement(Mnemonic m, const double* v, std::size_t n, bool first, bool more) {
  std::string line{static_cast<char>(m >> 8), static_cast<char>(m & 0xFF)};
  if (!first) line += "+";
  for (std::size_t i = 0; i < n; ++i) line.append(" ").append(number(v[i]));
  if (more) line += " ...";
  lines.push_back(line);
}

void Transcript::label(std::string_view text, bool ends) {
  lines.back() += std::string(text);
  if (ends) lines.back() += "|";
}

void Transcript::terminator(char t, bool printed) {
  lines.push_back("DT " + std::to_string(static_cast<int>(t)) + (printed ? " printed" : ""));
}

void Transcript::symbol_mode(char c) { lines.push_back("SM " + std::to_string(static_cast<int>(c))); }

void Transcript::encoded_step(const EncodedStep& s) {
  if (s.kind == EncodedStep::Kind::kSelectPen) {
    lines.push_back("PE: pen " + std::to_string(s.pen));
  } else {
    lines.push_back("PE> " + number(s.x) + " " + number(s.y) + (s.pen_up ? " up" : "") + (s.absolute ? " abs" : ""));
  }
}

std::vector<std::string> scan(const std::string& text, std::size_t piece) {
  Transcript t;
  Hpgl2Scanner scanner(t);
  for (std::size_t at = 0; at < text.size(); at += piece) scanner.feed(text.data() + at, std::min(piece, text.size() - at));
  scanner.finish();
  return t.lines;
}

void Paths::move_to(double x, double y) {
  pending = Point{x, y};
  moved = true;
}

void Paths::line_to(double x, double y) {
  if (moved || paths.empty()) {
    paths.push_back({pending});
    path_inks.push_back(ink);
  }
  moved = false;
  paths.back().push_back({x, y});
  pending = {x, y};
}

void Paths::fill_point(PathKind kind, double x, double y) {
  if (kind == PathKind::kFill) {
    fills.emplace_back();
    fill_inks.push_back(ink);
  }
  if (kind != PathKind::kEdge) fills.back().emplace_back();
  fills.back().back().push_back({x, y});
  moved = true;
}

Plot plot(const std::string& text, const std::string& font) {
  Plot first;
  bool have = false;
  for (int way = 0; way < 4; ++way) {
    Paths sink;
    Hpgl2Plotter plotter(sink, font);
    if (way < 3) {
      Hpgl2Scanner scanner(plotter);
      const std::size_t piece = way == 0 ? text.size() + 1 : way == 1 ? 1 : 3;
      for (std::size_t at = 0; at < text.size(); at += piece) scanner.feed(text.data() + at, std::min(piece, text.size() - at));
      scanner.finish();
    } else {
      MemorySource source(text, 5);
      EXPECT_TRUE(scan_drawing(source, plotter, 3));
    }
    plotter.finish();
    Plot p{sink.paths, plotter.position(), plotter.pen_down(), sink.fills, sink.path_inks, sink.fill_inks};
    if (!have) {
      first = p;
      have = true;
      continue;
    }
    EXPECT_TRUE(p.paths == first.paths) << "way " << way << ": " << text;
    EXPECT_TRUE(p.fills == first.fills) << "way " << way << ": " << text;
    EXPECT_TRUE(p.path_inks == first.path_inks && p.fill_inks == first.fill_inks) << "way " << way << ": " << text;
    EXPECT_TRUE(p.position == first.position && p.down == first.down) << "way " << way << ": " << text;
  }
  return first;
}

void expect_paths(const std::string& text, const std::vector<Path>& expected, const char* name) {
  const Plot p = plot(text);
  ASSERT_EQ(p.paths.size(), expected.size()) << name;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(p.paths[i].size(), expected[i].size()) << name << ", path " << i;
    for (std::size_t k = 0; k < expected[i].size(); ++k) {
      EXPECT_NEAR(p.paths[i][k].x, expected[i][k].x, 1e-6) << name << ", path " << i << ", point " << k;
      EXPECT_NEAR(p.paths[i][k].y, expected[i][k].y, 1e-6) << name << ", path " << i << ", point " << k;
    }
  }
}

BoxFont::BoxFont() {
  std::string text;
  for (int i = 0; i < 95; ++i) text += "    1  6JZJFZFZ[J[JF\n";
  write_file(path, text);
}

}  // namespace vardek::test
