// The plotter's table of statements, its state and settings; tested in tests/standard/plotter_test.cc.

#include "standard/plotter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vardek {

namespace {

// Where the row of a mnemonic of two capital letters is indexed; any other
// mnemonic shares the last place, which has no row.
constexpr std::size_t kSlots = 26 * 26 + 1;
constexpr std::size_t slot(Mnemonic m) {
  const unsigned first = static_cast<unsigned>(m >> 8) - 'A', second = static_cast<unsigned>(m & 0xFF) - 'A';
  return first < 26 && second < 26 ? first * 26 + second : kSlots - 1;
}

}  // namespace

// What the plotter does with a statement: its handler, and whether it
// counts in polygon mode (where only the statements that make points, and
// IN and DF, do).
struct Hpgl2Plotter::Statement {
  struct Parameters {
    const double* v;
    std::size_t n;
    bool first;  // the first part of a long coordinate list
  };
  Mnemonic mnemonic;
  bool in_polygon;
  void (*carry_out)(Hpgl2Plotter& plotter, Parameters parameters);
};

const Hpgl2Plotter::Statement* Hpgl2Plotter::find_statement(Mnemonic m) {
  using P = Hpgl2Plotter;
  using A = Statement::Parameters;
  // Every statement that may put ink on the paper, or change where it
  // goes; the others are ignored. One row a line:
  // clang-format off
  static constexpr Statement kStatements[] = {
      {mnemonic("IN"), true, [](P& p, A) { p.initialize(); }},
      {mnemonic("DF"), true, [](P& p, A) { p.set_defaults(); }},
      {mnemonic("PA"), true, [](P& p, A a) { p.move_in_mode(true, a.v, a.n); }},
      {mnemonic("PR"), true, [](P& p, A a) { p.move_in_mode(false, a.v, a.n); }},
      {mnemonic("PU"), true, [](P& p, A a) { p.move_with_pen(false, a.first, a.v, a.n); }},
      {mnemonic("PD"), true, [](P& p, A a) { p.move_with_pen(true, a.first, a.v, a.n); }},
      {mnemonic("AA"), true, [](P& p, A a) { p.arc(a.v, a.n, false); }},
      {mnemonic("AR"), true, [](P& p, A a) { p.arc(a.v, a.n, true); }},
      {mnemonic("AT"), true, [](P& p, A a) { p.three_point_arc(a.v, a.n, false); }},
      {mnemonic("RT"), true, [](P& p, A a) { p.three_point_arc(a.v, a.n, true); }},
      {mnemonic("BZ"), true, [](P& p, A a) { p.bezier(a.v, a.n, false); }},
      {mnemonic("BR"), true, [](P& p, A a) { p.bezier(a.v, a.n, true); }},
      {mnemonic("CI"), true, [](P& p, A a) { p.circle(a.v, a.n); }},
      {mnemonic("PM"), true, [](P& p, A a) { p.polygon_mode(a.v, a.n); }},
      {mnemonic("EP"), false, [](P& p, A a) { if (a.n == 0) p.outline_polygon(); }},
      {mnemonic("FP"), false, [](P& p, A a) { p.fill_statement(a.v, a.n); }},
      {mnemonic("FT"), false, [](P& p, A a) { p.fill_type_.set(a.v, a.n); }},
      {mnemonic("EA"), false, [](P& p, A a) { p.rectangle(a.v, a.n, false, false); }},
      {mnemonic("ER"), false, [](P& p, A a) { p.rectangle(a.v, a.n, true, false); }},
      {mnemonic("RA"), false, [](P& p, A a) { p.rectangle(a.v, a.n, false, true); }},
      {mnemonic("RR"), false, [](P& p, A a) { p.rectangle(a.v, a.n, true, true); }},
      {mnemonic("EW"), false, [](P& p, A a) { p.wedge(a.v, a.n, false); }},
      {mnemonic("WG"), false, [](P& p, A a) { p.wedge(a.v, a.n, true); }},
      {mnemonic("SP"), false, [](P& p, A a) { p.select_pen(a.v, a.n); }},
      {mnemonic("PW"), false, [](P& p, A a) { if (p.pens_.width(a.v, a.n)) p.update_ink(); }},
      {mnemonic("WU"), false, [](P& p, A a) { if (p.pens_.width_unit(a.v, a.n)) p.update_ink(); }},
      {mnemonic("NP"), false, [](P& p, A a) { p.palette_size(a.v, a.n); }},
      {mnemonic("PC"), false, [](P& p, A a) { if (p.pens_.colour(a.v, a.n)) p.update_ink(); }},
      {mnemonic("CR"), false, [](P& p, A a) { if (p.pens_.colour_range(a.v, a.n)) p.update_ink(); }},
      {mnemonic("TR"), false, [](P& p, A a) { if (a.n == 0 || (a.n == 1 && (a.v[0] == 0 || a.v[0] == 1))) p.opaque_ = a.n == 1 && a.v[0] == 0; }},
      {mnemonic("CT"), false, [](P& p, A a) { p.chord_tolerance(a.v, a.n); }},
      {mnemonic("LT"), false, [](P& p, A a) { p.line_type_.set(a.v, a.n, p.position_); }},
      {mnemonic("UL"), false, [](P& p, A a) { p.line_type_.define(a.v, a.n); }},
      {mnemonic("IP"), false,
       [](P& p, A a) { if (p.coordinates_.input_p1p2(a.v, a.n)) { p.line_type_.clear_residue(); p.update_ink(); } }},
      {mnemonic("IR"), false,
       [](P& p, A a) { if (p.coordinates_.input_relative(a.v, a.n)) { p.line_type_.clear_residue(); p.update_ink(); } }},
      {mnemonic("SC"), false, [](P& p, A a) { p.coordinates_.scale(a.v, a.n); }},
      {mnemonic("RO"), false, [](P& p, A a) { p.rotate(a.v, a.n); }},
      {mnemonic("IW"), false, [](P& p, A a) { if (p.coordinates_.input_window(a.v, a.n)) p.update_window(); }},
      {mnemonic("SI"), false, [](P& p, A a) { p.labels_.size(a.v, a.n); }},
      {mnemonic("SR"), false, [](P& p, A a) { p.labels_.relative_size(a.v, a.n); }},
      {mnemonic("SD"), false, [](P& p, A a) { p.labels_.font(false, a.v, a.n); }},
      {mnemonic("AD"), false, [](P& p, A a) { p.labels_.font(true, a.v, a.n); }},
      {mnemonic("CS"), false, [](P& p, A a) { p.labels_.character_set(false, a.v, a.n); }},
      {mnemonic("CA"), false, [](P& p, A a) { p.labels_.character_set(true, a.v, a.n); }},
      {mnemonic("SS"), false, [](P& p, A a) { if (a.n == 0) p.labels_.select(false); }},
      {mnemonic("SA"), false, [](P& p, A a) { if (a.n == 0) p.labels_.select(true); }},
      {mnemonic("DI"), false, [](P& p, A a) { if (p.labels_.direction(false, a.v, a.n)) p.carriage_ = p.position_; }},
      {mnemonic("DR"), false, [](P& p, A a) { if (p.labels_.direction(true, a.v, a.n)) p.carriage_ = p.position_; }},
      {mnemonic("DV"), false, [](P& p, A) { p.carriage_ = p.position_; }},  // (every text path is read as DV0)
      {mnemonic("SL"), false, [](P& p, A a) { p.labels_.slant(a.v, a.n); }},
      {mnemonic("ES"), false, [](P& p, A a) { p.labels_.extra_space(a.v, a.n); }},
      {mnemonic("LO"), false, [](P& p, A a) { if (p.labels_.origin(a.v, a.n)) p.carriage_ = p.position_; }},
      {mnemonic("CP"), false, [](P& p, A a) { p.character_plot(a.v, a.n); }},
  };
  // clang-format on
  static_assert(
      [] {
        for (std::size_t i = 0; i < std::size(kStatements); ++i) {
          if (slot(kStatements[i].mnemonic) == kSlots - 1) return false;
          for (std::size_t k = 0; k < i; ++k) {
            if (kStatements[k].mnemonic == kStatements[i].mnemonic) return false;
          }
        }
        return std::size(kStatements) < 256;
      }(),
      "one row for each statement, each of two capital letters");
  // The row of each mnemonic, counted from 1; 0 for none.
  static constexpr std::array<std::uint8_t, kSlots> kRows = [] {
    std::array<std::uint8_t, kSlots> rows{};
    for (std::size_t i = 0; i < std::size(kStatements); ++i) {
      rows[slot(kStatements[i].mnemonic)] = static_cast<std::uint8_t>(i + 1);
    }
    return rows;
  }();
  const std::uint8_t row = kRows[slot(m)];
  return row == 0 ? nullptr : &kStatements[row - 1];
}

Hpgl2Plotter::Hpgl2Plotter(PathSink& sink, std::string font_path, std::uint64_t max_ink_points)
    : ink_(sink, max_ink_points), fonts_(std::move(font_path)) {
  initialize();
}

void Hpgl2Plotter::statement(Mnemonic m, const double* v, std::size_t n, bool first, bool) {
  // Once the ink is exhausted the run is refused: nothing more is worth
  // carrying out.
  if (ink_.exhausted()) return;
  const Statement* s = find_statement(m);
  if (s == nullptr || (polygon_.collecting() && !s->in_polygon)) return;
  s->carry_out(*this, {v, n, first});
}

void Hpgl2Plotter::initialize() {
  coordinates_.initialize();
  pens_.reset();
  if (pen_ >= pens_.size()) pen_ = pens_.selected(pen_);
  set_defaults();
  update_ink();
  position_ = {0, 0};
  paper_ = coordinates_.to_paper(position_);
  carriage_ = position_;
  down_ = false;
  ink_.lift();
}

void Hpgl2Plotter::set_defaults() {
  coordinates_.set_defaults();
  ink_.set_window(nullptr);
  absolute_ = true;
  chord_tolerance_ = false;
  polygon_.reset();
  fill_type_ = FillType();
  opaque_ = false;
  line_type_.reset();
  labels_.reset();
}

double Hpgl2Plotter::diagonal() const { return length(coordinates_.p2() - coordinates_.p1()); }

std::optional<Rect> Hpgl2Plotter::window() const {
  if (const Rect* window = ink_.window()) return *window;
  return std::nullopt;
}

void Hpgl2Plotter::update_window() {
  Rect window;
  ink_.set_window(coordinates_.window(window) ? &window : nullptr);
}

void Hpgl2Plotter::select_pen(const double* v, std::size_t n) {
  if (n > 1) return;
  use_pen(n == 0 ? 0 : v[0]);
}

void Hpgl2Plotter::use_pen(double pen) {
  const int selected = pens_.selected(pen);
  if (selected < 0) return;
  pen_ = selected;
  line_type_.clear_residue();
  update_ink();
}

void Hpgl2Plotter::palette_size(const double* v, std::size_t n) {
  if (!pens_.palette_size(v, n)) return;
  // A pen beyond the new palette wraps round into it; a pen kept keeps its
  // width and colour.
  if (pen_ >= pens_.size()) use_pen(pen_);
}

void Hpgl2Plotter::update_ink() {
  line_width_ = pens_.width_on_paper(pen_, diagonal());
  line_tone_ = pens_.white(pen_) ? InkTone::erase() : InkTone::draw();
}

void Hpgl2Plotter::forget_drawn() {
  fills_.forget_drawn();
  last_outline_.reset();
}

void Hpgl2Plotter::chord_tolerance(const double* v, std::size_t n) {
  if (n == 0) chord_tolerance_ = false;
  if (n == 1 && (v[0] == 0 || v[0] == 1)) chord_tolerance_ = v[0] == 1;
}

void Hpgl2Plotter::rotate(const double* v, std::size_t n) {
  if (!coordinates_.rotate(v, n, position_)) return;
  paper_ = coordinates_.to_paper(position_);
  carriage_ = position_;
  line_type_.clear_residue();
  update_window();  // a window turns with the coordinate system
}

}  // namespace vardek
