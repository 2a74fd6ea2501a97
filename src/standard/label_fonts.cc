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
      "",        "rowmans", "rowmand", "futural", "futuram", "timesr",  "timesi",   "timesrb",
      "timesib", "scripts", "scriptc", "greek",   "timesg",  "mathlow", "symbolic",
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
  if (greek_symbol_set(request.symbol_set)) {
    return {family.greek, italic ? kObliqueSlant : 0, true, SymbolSet::kAscii, family.greek};
  }
  const SymbolSet set = symbol_set(request.symbol_set);
  if (!italic) return {bold ? family.bold : family.medium, 0, false, set, family.greek};
  return {bold ? family.bold_italic : family.italic, family.italic_slant, false, set, family.greek};
}

std::string LabelFonts::path(Face face) const {
  return face == Face::kGiven ? given_ : HersheyFont::path_of(std::string(face_name(face)), directory_);
}

namespace {

// The pieces of composed glyphs, from a choice's fonts.
class ChoicePieces : public GlyphPieces {
 public:
  ChoicePieces(LabelFonts& fonts, const FontChoice& choice) : fonts_(fonts), choice_(choice) {}
  const HersheyGlyph* piece(GlyphSource source, unsigned char code) override {
    switch (source) {
      case GlyphSource::kLabel:
        return fonts_.font_glyph(choice_.face, code);
      case GlyphSource::kGreek:
        return fonts_.font_glyph(choice_.greek, code);
      case GlyphSource::kMath:
        return fonts_.font_glyph(Face::kMathlow, code);
      case GlyphSource::kSymbolic:
        return fonts_.font_glyph(Face::kSymbolic, code);
    }
    return nullptr;
  }

 private:
  LabelFonts& fonts_;
  const FontChoice& choice_;
};

}  // namespace

const LabelGlyph* LabelFonts::glyph(const FontChoice& choice, unsigned char c) {
  // What the byte stands for: an ASCII code of the Greek font, or a
  // character; a blank (the space) has no glyph, nor has a code that
  // stands for nothing: no font is read for either.
  const char32_t character = choice.symbol ? symbol_glyph(c) : character_of(choice.set, c);
  if (character <= 32 || character == 0xA0 || (character > 126 && !composable(character))) return nullptr;
  const std::uint64_t key = (static_cast<std::uint64_t>(choice.face) << 40) |
                            (static_cast<std::uint64_t>(choice.greek) << 32) | character;
  auto [at, added] = glyphs_.try_emplace(key);
  if (added) {
    LabelGlyph made;
    if (character <= 126) {
      const HersheyGlyph* g = font_glyph(choice.face, static_cast<unsigned char>(character));
      if (g != nullptr) at->second = label_glyph(*g);
    } else {
      ChoicePieces pieces(*this, choice);
      if (compose_glyph(character, pieces, made)) at->second = std::move(made);
    }
  }
  return at->second ? &*at->second : nullptr;
}

const LabelGlyph& LabelFonts::space(const FontChoice& choice) {
  std::optional<LabelGlyph>& space = spaces_[static_cast<std::size_t>(choice.face)];
  if (!space) {
    space.emplace();
    const HersheyFont* f = font(choice.face);
    const HersheyGlyph* s = f == nullptr ? nullptr : f->space();
    space->left = s != nullptr ? s->left : -8;
    space->right = s != nullptr ? s->right : 8;
  }
  return *space;
}

const HersheyGlyph* LabelFonts::font_glyph(Face face, unsigned char c) {
  const HersheyFont* f = font(face);
  return f == nullptr ? nullptr : f->glyph(c);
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
