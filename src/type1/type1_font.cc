// A font's characters as a Type 1 font, and its map line; tested in
// tests/type1/type1_font_test.cc.

#include "type1/type1_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "outline/outline.h"
#include "type1/charstring.h"
#include "type1/font_program.h"
#include "type1/font_units.h"

namespace vardek {

namespace {

// How far from the origin any coordinate of the characters may reach.
double reach_mm(const std::vector<Type1Character>& characters) {
  // reach is the largest absolute value of any width or ink box coordinate; a character without
  // ink counts only its width, and no characters give 0.
  double reach = 0;
  for (const Type1Character& c : characters) {
    reach = std::max(reach, std::abs(c.width_mm));
    Rect box;
    if (c.ink != nullptr && ink_extent(*c.ink, box)) {
      for (const double v : {box.low.x, box.low.y, box.high.x, box.high.y}) reach = std::max(reach, std::abs(v));
    }
  }
  return reach;
}

// Each finished outline is checked, since reach covers only the ink box and not the outline's
// rounded points.
bool within_range(const Outline& outline) {
  for (const Contour& contour : outline.contours) {
    for (const UnitPoint& p : contour) {
      if (std::abs(p.x) > kMaxCoordinate || std::abs(p.y) > kMaxCoordinate) return false;
    }
  }
  return true;
}

// While any is false, the first point seeds the box. If no glyph has points, the box stays at the
// zeros set by type1_font.
void add_to_box(const Outline& outline, std::array<std::int32_t, 4>& box, bool& any) {
  for (const Contour& contour : outline.contours) {
    for (const UnitPoint& p : contour) {
      if (!any) box = {p.x, p.y, p.x, p.y};
      any = true;
      box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
    }
  }
}

}  // namespace

Type1Font type1_font(const std::string& name, double design_mm, const std::vector<Type1Character>& characters,
                     unsigned helpers) {
  Type1Font result;
  // One number of units serves the whole font, chosen from the widest reach of all characters.
  result.units = units_per_design_size(reach_mm(characters), design_mm);
  if (result.units == 0) {
    result.problem = Type1Problem::kTooWide;
    return result;
  }
  // For example, 1000 units at a 10 mm design size give 100 units per mm.
  const double units_per_mm = result.units / design_mm;

  std::vector<const Type1Character*> order;
  for (const Type1Character& c : characters) order.push_back(&c);
  // The characters are ordered by code without being copied, so the glyphs come out in code order.
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->code < b->code; });

  FontProgram font;
  font.name = name;
  font.units = result.units;
  font.box = {0, 0, 0, 0};
  // The standard Subrs take numbers 0 to 3. Each glyph is passed the current size as first_subr,
  // so its own Subrs number from where the list ends.
  font.subrs = standard_subrs();
  bool any = false;
  for (const Type1Character* c : order) {
    Outline outline = c->ink != nullptr ? outline_glyph(*c->ink, units_per_mm, helpers) : Outline{};
    const auto width = static_cast<std::int32_t>(std::lround(c->width_mm * units_per_mm));
    GlyphProgram program = glyph_program(outline, width, font.subrs.size());
    // Only an outline with points can exceed the limit, so a character without ink never reaches
    // the coarse retry. The code is recorded in coarse even if the retry fails.
    if (program.points > kMaxGlyphPoints) {
      outline = outline_glyph(*c->ink, units_per_mm, helpers, Arcs::kCoarse);
      program = glyph_program(outline, width, font.subrs.size());
      result.coarse.push_back(c->code);
    }
    // A failure returns before pfb is set, so pfb stays empty; units and, for too many points, the
    // count are reported.
    if (program.points > kMaxGlyphPoints || !within_range(outline)) {
      result.problem = program.points > kMaxGlyphPoints ? Type1Problem::kTooManyPoints : Type1Problem::kTooWide;
      result.code = c->code;
      result.points = program.points;
      return result;
    }
    add_to_box(outline, font.box, any);
    font.glyphs.push_back({c->code, std::move(program.charstring)});
    // A glyph's Subrs are appended in order, which gives them exactly the numbers its charstring
    // calls.
    for (std::string& subr : program.subrs) font.subrs.push_back(std::move(subr));
  }
  result.pfb = pfb_bytes(font);
  return result;
}

// Bytes at or below space, above '~', and PostScript delimiters are refused. Non-ASCII bytes fail
// one of the first two tests whether char is signed or not.
bool is_font_name(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  for (const char c : name) {
    if (c <= ' ' || c > '~' || std::string_view("()<>[]{}/%").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// For example, "vdk" gives "vdk vdk <vdk.pfb\n"; the TFM name and the font name are the same.
std::string map_line(std::string_view name) {
  const std::string n(name);
  return n + " " + n + " <" + n + ".pfb\n";
}

}  // namespace vardek
