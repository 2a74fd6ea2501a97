// vardek's METAFONT text read back into ink and metrics; tested in
// tests/metafont/font_reader_test.cc and, against METAFONT's TFM files, in
// tests/program/tfm_test.cc.

#include "metafont/font_reader.h"

#include <initializer_list>
#include <string_view>

#include "metafont/metafont_tokens.h"

namespace vardek {

namespace {

using Kind = MetafontToken::Kind;

// plain METAFONT's mm# (2.84528 pt), as its numeric token.
Scaled sharp_millimetre() {
  Scaled value = 0;
  numeric_token("2", "84528", value);
  return value;
}

// The font parameter that a statement of plain METAFONT's sets, or 0.
int parameter_of(std::string_view name) {
  constexpr std::string_view kNames[] = {"font_slant",         "font_normal_space", "font_normal_stretch",
                                         "font_normal_shrink", "font_x_height",     "font_quad",
                                         "font_extra_space"};
  for (int k = 0; k < 7; ++k) {
    if (name == kNames[k]) return k + 1;
  }
  return 0;
}

class Reader {
 public:
  Reader(ByteSource& source, FontMetrics& metrics, const CharacterInkSink& character)
      : tokens_(source), metrics_(metrics), character_(character), mm_sharp_(sharp_millimetre()) {}

  FontReadResult read() {
    advance();
    const bool understood = text();
    FontReadResult result;
    if (stopped_) {
      result.status = FontReading::kStopped;
    } else if (tokens_.read_error()) {
      result.status = FontReading::kUnreadable;
    } else if (!understood) {
      result.status = FontReading::kNotUnderstood;
      result.line = tokens_.line();
    }
    return result;
  }

 private:
  void advance() { token_ = &tokens_.next(); }

  // The current token is `symbol`: takes it.
  bool take(std::string_view symbol) {
    if (!token_->is(symbol)) return false;
    advance();
    return true;
  }
  bool take_all(std::initializer_list<std::string_view> symbols) {
    for (std::string_view s : symbols) {
      if (!take(s)) return false;
    }
    return true;
  }

  // mode_setup, the head's statements and the characters, up to end.
  bool text() {
    if (!take_all({"mode_setup", ";"})) return false;
    for (;;) {
      if (token_->is("end")) return true;  // METAFONT reads no further
      if (token_->is("beginchar")) {
        if (!character()) return false;
      } else if (!head_statement()) {
        return false;
      }
    }
  }

  bool head_statement() {
    if (token_->kind != Kind::kSymbol) return false;
    const std::string_view name = token_->text;
    if (name == "font_coding_scheme" || name == "font_identifier") {
      advance();
      if (token_->kind != Kind::kString) return false;
      advance();
      return take(";");
    }
    Scaled value = 0;
    if (name == "font_size") {
      advance();
      if (!dimension(value) || !take(";")) return false;
      metrics_.design_size = value;
      return true;
    }
    const int parameter = parameter_of(name);
    if (parameter == 0) return false;
    advance();
    if (!dimension(value) || !take(";")) return false;
    // fontdimen: the parameters up to this one exist from now on.
    if (metrics_.parameters.size() < static_cast<std::size_t>(parameter)) {
      metrics_.parameters.resize(static_cast<std::size_t>(parameter), 0);
    }
    metrics_.parameters[static_cast<std::size_t>(parameter - 1)] = value;
    return true;
  }

  // [-] number [mm#]: the number times mm# as METAFONT multiplies them.
  bool dimension(Scaled& value) {
    const bool negative = take("-");
    if (token_->kind != Kind::kNumber) return false;
    value = token_->value;
    advance();
    if (token_->is("mm")) {
      advance();
      if (!take("#")) return false;
      bool overflow = false;
      value = take_scaled(value, mm_sharp_, &overflow);
      if (overflow) return false;
    }
    if (negative) value = -value;
    return true;
  }

  // [-] number mm: millimetres as written.
  bool millimetres(double& mm) {
    const bool negative = take("-");
    if (token_->kind != Kind::kNumber) return false;
    mm = negative ? -token_->exact : token_->exact;
    advance();
    return take("mm");
  }

  bool point(Point& p) { return take("(") && millimetres(p.x) && take(",") && millimetres(p.y) && take(")"); }

  // Points joined by "--" into ink_.points, up to ";" (taken), or up to
  // "cycle" (taken, then ";") when `cycle`.
  bool path(bool cycle) {
    Point p;
    if (!point(p)) return false;
    ink_.points.push_back(p);
    while (take("--")) {
      if (cycle && take("cycle")) return take(";");
      if (!point(p)) return false;
      ink_.points.push_back(p);
    }
    return !cycle && take(";");
  }

  std::uint32_t point_count() const { return static_cast<std::uint32_t>(ink_.points.size()); }

  bool cull() {
    return take_all({"cull", "currentpicture", "keeping", "("}) && one() && take_all({",", "infinity", ")", ";"});
  }
  bool one() {
    if (token_->kind != Kind::kNumber || token_->value != kUnity) return false;
    advance();
    return true;
  }

  bool pickup() {
    if (!take_all({"pickup", "pencircle", "scaled"})) return false;
    double mm = 0;
    if (!millimetres(mm) || !(mm > 0) || !take(";")) return false;
    pen_mm_ = mm;
    return true;
  }

  // draw or undraw: a stroke of the pen in hand.
  bool stroke() {
    GlyphInk::Item item;
    item.erases = token_->is("undraw");
    advance();
    if (!(pen_mm_ > 0)) return false;
    item.pen_mm = pen_mm_;
    item.begin = point_count();
    if (!path(false)) return false;
    item.end = point_count();
    ink_.items.push_back(item);
    return true;
  }

  // A statement that may stand in a character or a shade's group.
  bool drawing_statement() {
    if (token_->is("pickup")) return pickup();
    if (token_->is("draw") || token_->is("undraw")) return stroke();
    if (token_->is("cull")) return cull();
    return false;
  }

  // The area of the contours from `first` on, when there are any.
  void close_band(std::uint32_t first, bool erases) {
    const auto end = static_cast<std::uint32_t>(ink_.contours.size());
    if (end == first) return;
    GlyphInk::Item item;
    item.area = true;
    item.erases = erases;
    item.begin = first;
    item.end = end;
    ink_.items.push_back(item);
  }

  // After "begingroup interim": the fill group's settings, its bands and
  // "endgroup;".
  bool fill_group() {
    if (!take_all({"autorounding", ":="}) || !zero() || !take_all({";", "interim", "turningcheck", ":="}) ||
        !zero() || !take(";")) {
      return false;
    }
    int kind = -1;  // 0 fill, 1 unfill
    auto band = static_cast<std::uint32_t>(ink_.contours.size());
    for (;;) {
      if (token_->is("fill") || token_->is("unfill")) {
        const int this_kind = token_->is("unfill") ? 1 : 0;
        if (kind >= 0 && kind != this_kind) return false;
        kind = this_kind;
        advance();
        const std::uint32_t first = point_count();
        if (!path(true)) return false;
        ink_.contours.emplace_back(first, point_count());
      } else if (token_->is("cull")) {
        if (!cull()) return false;
        close_band(band, kind == 1);
        band = static_cast<std::uint32_t>(ink_.contours.size());
      } else if (take("endgroup")) {
        close_band(band, kind == 1);
        return kind >= 0 && take(";");
      } else {
        return false;
      }
    }
  }
  bool zero() {
    if (token_->kind != Kind::kNumber || token_->value != 0) return false;
    advance();
    return true;
  }

  // After "begingroup": a fill group or a shade's group.
  bool group() {
    if (take("interim")) return fill_group();
    bool any = false;
    while (!token_->is("endgroup")) {
      if (!drawing_statement()) return false;
      any = true;
    }
    advance();
    return any && take(";");
  }

  // The character code: a string of one character, or a whole number
  // from 0 to 255.
  bool code(int& c) {
    if (token_->kind == Kind::kString) {
      if (token_->text.size() != 1) return false;
      c = static_cast<unsigned char>(token_->text[0]);
    } else if (token_->kind == Kind::kNumber) {
      if (token_->value % kUnity != 0 || token_->value > 255 * kUnity) return false;
      c = token_->value / kUnity;
    } else {
      return false;
    }
    advance();
    return true;
  }

  // beginchar(...); up to endchar;, the ink then handed on.
  bool character() {
    advance();
    FontMetrics::Char c;
    if (!take("(") || !code(c.code) || !take(",") || !dimension(c.width) || !take(",") || !dimension(c.height) ||
        !take(",") || !dimension(c.depth) || !take(")") || !take(";")) {
      return false;
    }
    pen_mm_ = 0;  // beginchar clears the pen
    ink_ = GlyphInk();
    while (!token_->is("endchar")) {
      if (take("begingroup")) {
        if (!group()) return false;
      } else if (!drawing_statement()) {
        return false;
      }
    }
    advance();
    if (!take(";")) return false;
    metrics_.characters.push_back(c);
    if (character_ && !character_(c.code, ink_)) {
      stopped_ = true;
      return false;
    }
    ink_ = GlyphInk();
    return true;
  }

  MetafontTokens tokens_;
  const MetafontToken* token_ = nullptr;
  FontMetrics& metrics_;
  const CharacterInkSink& character_;
  const Scaled mm_sharp_;
  GlyphInk ink_;
  double pen_mm_ = 0;
  bool stopped_ = false;
};

}  // namespace

FontReadResult read_font(ByteSource& source, FontMetrics& metrics, const CharacterInkSink& character) {
  return Reader(source, metrics, character).read();
}

}  // namespace vardek
