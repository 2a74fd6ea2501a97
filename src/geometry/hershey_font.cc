// The Hershey font reader; tested in tests/geometry/hershey_font_test.cc and,
// through the labels, in tests/standard/labels_test.cc.

#include "geometry/hershey_font.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/files.h"

namespace vardek {

std::string HersheyFont::path_of(const std::string& name, const std::string& directory) {
  if (name.find('/') != std::string::npos || name.ends_with(".jhf")) return name;
  return directory + "/" + name + ".jhf";
}

bool HersheyFont::load(const std::string& path) {
  // A FIFO would hold the open until something writes to it, and a device
  // or a directory is no font either: only a regular file is read.
  const int fd = open_regular_file(path);
  if (fd < 0) return false;
  FileSource source(fd);
  std::string text;
  char buffer[65536];
  std::ptrdiff_t got;
  // The biggest of Debian's fonts is about 50 KB; a file far beyond that
  // is no font.
  while ((got = source.read(buffer, sizeof buffer)) > 0 && text.size() < (16u << 20)) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close_file(fd);
  return got == 0 && parse(text);
}

bool parse_hershey_pairs(std::string_view pairs, HersheyGlyph& glyph) {
  if (pairs.size() % 2 != 0) return false;
  glyph = HersheyGlyph();
  std::vector<HersheyGlyph::Vertex> stroke;
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    const char a = pairs[i], b = pairs[i + 1];
    if (i == 0) {  // the margins
      glyph.left = static_cast<std::int8_t>(a - 'R');
      glyph.right = static_cast<std::int8_t>(b - 'R');
      continue;
    }
    if (a == ' ' && b == 'R') {
      if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
      stroke.clear();
      continue;
    }
    stroke.push_back({static_cast<std::int8_t>(a - 'R'), static_cast<std::int8_t>(b - 'R')});
  }
  if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
  return true;
}

bool HersheyFont::parse(std::string_view text) {
  present_.fill(false);
  std::size_t at = 0;
  // The next character of a record, passing over line breaks.
  auto next = [&](char& c) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at == text.size()) return false;
    c = text[at++];
    return true;
  };
  bool any = false;
  std::string pairs;
  for (std::size_t record = 0; record < glyphs_.size(); ++record) {
    // The glyph number (not needed: records go in ASCII order), then the
    // count of pairs.
    char field[8];
    for (int i = 0; i < 8; ++i) {
      if (!next(field[i])) return any;
    }
    int count = 0;
    for (int i = 5; i < 8; ++i) {
      if (field[i] == ' ') continue;
      if (field[i] < '0' || field[i] > '9') return any;
      count = count * 10 + (field[i] - '0');
    }
    pairs.clear();
    for (int i = 0; i < 2 * count; ++i) {
      char c;
      if (!next(c)) return any;
      pairs += c;
    }
    if (!parse_hershey_pairs(pairs, glyphs_[record])) return any;
    present_[record] = true;
    any = true;
    // Records usually end with their line; pass over what is left of it.
    while (at < text.size() && text[at] != '\n') ++at;
  }
  return any;
}

const HersheyGlyph* HersheyFont::glyph(unsigned char c) const {
  if (c < 33 || c > 126 || !present_[c - 32]) return nullptr;
  return &glyphs_[c - 32];
}

}  // namespace vardek
