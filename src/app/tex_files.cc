// The TeX files of a font made from its METAFONT text (--tex); tested in
// tests/app/tex_files_test.cc and, with the real engines, in
// tests/program/tex_test.cc.

#include "app/tex_files.h"

#include <cstddef>
#include <map>
#include <string_view>
#include <utility>

#include "latex/package.h"
#include "metafont/font_characters.h"
#include "metafont/font_metrics.h"
#include "metafont/font_reader.h"
#include "outline/glyph_ink.h"
#include "platform/byte_source.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "tex/tfm.h"
#include "type1/type1_font.h"

namespace vardek {

namespace {

// METAFONT's points in a millimetre (plain METAFONT's mm# = 2.84528 pt).
constexpr double kPointsPerMm = 72.27 / 25.4;

double scaled_mm(Scaled value) { return value / double{kUnity} / kPointsPerMm; }

// Writes one file of the set; false when it cannot be opened or written.
bool write_output(const std::string& path, std::string_view bytes, InterruptGuard& guard) {
  OutputFile out;
  if (!out.open(path, &guard) || !out.start()) return false;
  out.write(bytes);
  return out.close();
}

}  // namespace

bool tex_names(const std::string& metafont, TexNames& names) {
  std::string stem = metafont;
  if (stem.size() > 3 && stem.ends_with(".mf")) stem.resize(stem.size() - 3);
  const std::size_t slash = stem.rfind('/');
  names.metafont = metafont;
  names.font = slash == std::string::npos ? stem : stem.substr(slash + 1);
  names.tfm = stem + ".tfm";
  names.pfb = stem + ".pfb";
  names.map = stem + ".map";
  names.sty = usable_package_name(names.font) ? stem + ".sty" : std::string();
  return is_font_name(names.font);
}

std::string irregular_output(const TexNames& names) {
  for (const std::string* path : {&names.metafont, &names.tfm, &names.pfb, &names.map, &names.sty}) {
    if (!path->empty() && is_irregular_file(*path)) return *path;
  }
  return {};
}

TexResult write_tex_files(const TexNames& names, OutputSet& set, InterruptGuard& guard, unsigned helpers) {
  TexResult result;
  const int fd = set.descriptor(names.metafont);
  if (fd < 0) {
    result.outcome = TexOutcome::kUnreadable;
    return result;
  }
  // Every character's ink, a later one of a code replacing an earlier one,
  // as in the metrics.
  FileSourceAt text(fd);
  FontMetrics metrics;
  std::map<int, GlyphInk> inks;
  const FontReadResult read = read_font(text, metrics, [&](int code, GlyphInk& ink) {
    inks[code] = std::move(ink);
    return true;
  });
  switch (read.status) {
    case FontReading::kRead:
      break;
    case FontReading::kNotUnderstood:
      result.outcome = TexOutcome::kNotUnderstood;
      result.line = read.line;
      return result;
    case FontReading::kUnreadable:
    case FontReading::kStopped:
      result.outcome = TexOutcome::kUnreadable;
      return result;
  }

  std::map<int, Type1Character> characters;
  for (const FontMetrics::Char& c : metrics.characters) {
    const auto ink = inks.find(c.code);
    characters[c.code] = {.code = static_cast<std::uint8_t>(c.code),
                          .width_mm = scaled_mm(c.width),
                          .ink = ink != inks.end() ? &ink->second : nullptr};
  }
  std::vector<Type1Character> glyphs;
  for (const auto& [code, character] : characters) glyphs.push_back(character);
  const Type1Font font = type1_font(names.font, scaled_mm(metrics.design_size), glyphs, helpers);
  result.coarse = font.coarse;
  switch (font.problem) {
    case Type1Problem::kNone:
      break;
    case Type1Problem::kTooWide:
      result.outcome = TexOutcome::kTooWide;
      result.code = font.code;
      return result;
    case Type1Problem::kTooManyPoints:
      result.outcome = TexOutcome::kTooManyPoints;
      result.code = font.code;
      result.points = font.points;
      return result;
  }

  // The LaTeX package, from the names and code points the text keeps.
  std::string sty;
  if (!names.sty.empty()) {
    FileSourceAt listed(fd);
    FontLayout layout;
    FontListing listing;
    if (scan_font_listing(listed, -1, layout, listing) != FontCheck::kFont) {
      result.outcome = TexOutcome::kUnreadable;
      return result;
    }
    sty = package_text(names.font, listing);
  }

  // The files in the order the set puts them in place, after the METAFONT
  // file.
  const std::string tfm = tfm_bytes(metrics);
  const std::string map = map_line(names.font);
  const std::pair<const std::string*, std::string_view> files[] = {
      {&names.tfm, tfm},
      {&names.pfb, font.pfb},
      {&names.map, map},
      {&names.sty, sty},
  };
  for (const auto& [path, bytes] : files) {
    if (path->empty()) continue;
    if (!write_output(*path, bytes, guard)) {
      result.outcome = TexOutcome::kCannotWrite;
      result.file = *path;
      return result;
    }
  }
  return result;
}

}  // namespace vardek
