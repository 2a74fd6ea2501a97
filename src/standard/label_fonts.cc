// The choice of a label's Hershey font and the fonts read once each; tested in tests/standard/label_fonts_test.cc.

#include "standard/label_fonts.h"

#include <cmath>

namespace vardek {

namespace {

constexpr FontFamily kSans{Face::kRowmans, Face::kRowmand, Face::kRowmans,
                           Face::kRowmand, Face::kGreek,   kObliqueSlant};
constexpr FontFamily kFutura{Face::kFutural, Face::kFuturam, Face::kFutural,
                             Face::kFuturam, Face::kGreek,   kObliqueSlant};
constexpr FontFamily kSerif{Face::kTimesr, Face::kTimesrb, Face::kTimesi, Face::kTimesib, Face::kTimesg, 0};
constexpr FontFamily kScript{Face::kScripts, Face::kScriptc, Face::kScripts, Face::kScriptc, Face::kGreek, 0};

// The family of a typeface by its base value; nullptr for the given font's.
const FontFamily* typeface_family(double typeface) {
  const double t = std::round(typeface);
  if (!(t >= 0 && t <= 65535)) return nullptr;
  switch (static_cast<int>(t) & 0x1FF) {
    case 5:   // Times Roman, CG Times, Times New Roman
    case 23:  // Century Schoolbook
      return &kSerif;
    case 4:    // Helvetica
    case 31:   // ITC Avant Garde
    case 52:   // Univers
    case 72:   // Antique Olive
    case 218:  // Arial
      return &kSans;
    case 7:  // Script
      return &kScript;
    default:  // 48 the stick font, the fixed-pitch faces and the unknown
      return nullptr;
  }
}

bool greek_symbol_set(double symbol_set) {
  const double s = std::round(symbol_set);
  return s == 621 || s == 173 || s == 269;  // Symbol, PS Math, Math-8
}

}  // namespace

std::string_view face_name(Face face) {
  static constexpr std::string_view kNames[kFaces] = {
      "",        "rowmans", "rowmand", "futural", "futuram", "timesr", "timesi",
      "timesrb", "timesib", "scripts", "scriptc", "greek",   "timesg",
  };
  return kNames[static_cast<std::size_t>(face)];
}

unsigned char symbol_glyph(unsigned char c) {
  switch (c) {
    case 'J':  // ϑ
      return 'q';
    case 'V':  // final ς
      return 's';
    case 'j':  // ϕ
      return 'f';
    case 'v':  // ϖ
      return 'p';
    case '"':   // ∀
    case '$':   // ∃
    case '\'':  // ∋
    case '@':   // ≅
    case '\\':  // ∴
    case '^':   // ⊥
    case '`':   // the radical extender
      return 0;
    default:
      return c >= 33 && c <= 126 ? c : 0;
  }
}

LabelFonts::LabelFonts(std::string given, std::string directory)
    : given_(std::move(given)), directory_(std::move(directory)) {
  given_family_ = {Face::kGiven, Face::kGiven, Face::kGiven, Face::kGiven, Face::kGreek, kObliqueSlant};
  for (const FontFamily* known : {&kSans, &kFutura, &kSerif, &kScript}) {
    if (given_ == path(known->medium)) given_family_ = *known;
  }
}

FontChoice LabelFonts::choose(const FontRequest& request) const {
  const FontFamily* known = typeface_family(request.typeface);
  const FontFamily& family = known != nullptr ? *known : given_family_;
  const double posture = std::round(request.posture);
  const bool italic = posture == 1 || posture == 2;
  const bool bold = std::round(request.weight) >= 2;
  // No Greek font has italic glyphs.
  if (greek_symbol_set(request.symbol_set)) return {family.greek, italic ? kObliqueSlant : 0, true};
  if (!italic) return {bold ? family.bold : family.medium, 0, false};
  return {bold ? family.bold_italic : family.italic, family.italic_slant, false};
}

std::string LabelFonts::path(Face face) const {
  return face == Face::kGiven ? given_ : HersheyFont::path_of(std::string(face_name(face)), directory_);
}

const HersheyGlyph* LabelFonts::glyph(const FontChoice& choice, unsigned char c) {
  const unsigned char code = choice.symbol ? symbol_glyph(c) : c;
  if (code < 33 || code > 126) return nullptr;  // nothing to read a font for
  const HersheyFont* f = font(choice.face);
  return f == nullptr ? nullptr : f->glyph(code);
}

const HersheyFont* LabelFonts::font(Face face) {
  const auto i = static_cast<std::size_t>(face);
  if (!tried_[i]) {
    tried_[i] = true;
    auto read = std::make_unique<HersheyFont>();
    if (read->load(path(face))) {
      fonts_[i] = std::move(read);
    } else if (failed_path_.empty()) {
      failed_path_ = path(face);
    }
  }
  return fonts_[i].get();
}

}  // namespace vardek
