// The standard reading's plotter: carries out HP-GL/2 statements as an
// HP-GL/2 plotter does and puts the ink on the paper (Ink).
//
// The pen starts up at (0, 0) in absolute mode with pen 1 selected; every
// pen from 1 up draws, pen 0 (SP0, SP;) moves without drawing. Statements
// that do not change where ink goes are ignored; a statement with
// parameters it cannot use is ignored whole. What each statement does:
//
// - IN, DF: reset as HP's reference gives (IN also P1/P2, rotation, and
//   the pen up at (0, 0); the selected pen survives both).
// - PA, PR set the mode for later statements and move through their pairs
//   with the pen as it is; PU, PD lift or lower the pen and move through
//   their pairs in the current mode. An odd last coordinate is ignored. A
//   pen-down move to where the pen is makes a dot; a bare PD none.
// - PE: encoded polylines (relative pen-down moves unless flagged; pen
//   select, fractional bits, base 32); the mode is restored afterwards.
// - AA, AR, AT, RT, BZ, BR: arcs and Bezier curves as chords, with the pen
//   as it is. CI: a whole circle with the pen down, the pen back at the
//   centre and as it was. CT: the chord parameter as angle or deviation.
//   Chords: ceil(sweep / chord angle) of equal angle, the chord angle
//   clamped to 0.5..180 degrees; a sweep beyond a full turn draws one turn
//   and the rest, ending where the whole angle ends.
// - EA, ER, EW: rectangle and wedge outlines; RA, RR, WG fill them. Each
//   replaces the polygon buffer (as polygon mode does) and leaves the pen
//   as it was.
// - PM0/PM1/PM2 collect a polygon; EP draws its pen-down edges, FP fills
//   it (every subpolygon closed, pen-up edges too; even-odd, or non-zero
//   with FP1). A closing edge takes the pen state at the moment it is
//   added.
// - FT: the fill type of RA, RR, WG and FP. 1, 2 (and 11, 21, 22, whose
//   patterns are not drawn) fill solid; 3 hatches and 4 cross-hatches with
//   lines of the pen in the line type, `spacing` apart (current units
//   along x; 0 or none: 1 % of the P1-P2 diagonal) at `angle` degrees to
//   the x axis, through the origin of plotter units; 10 fills solid from
//   50 % up (and with no level given) and leaves the area empty below. A
//   fill too complex to work out (polygon_fill.h), or beyond the work
//   budget below, is drawn as its outline; hatching denser than
//   kMaxHatchLines lines is filled solid.
// - IP, IR, SC, RO, IW: coordinate systems and the clip window
//   (hpgl2_geometry.h).
// - LB and the statements that shape labels (hpgl2_labels.h); CP moves the
//   pen by character cells. The font is read at the first label that
//   draws a character.
// - LT and UL: line types (line_types.h) for every line the pen draws but
//   labels. The pattern starts afresh at SP, LT, UL, IP, IR, RO, IN and DF,
//   and CI, EA, ER, EW, EP, FP, RA, RR and WG leave it as they found it.
//
// A fill or an EP outline that is drawn again as it was (FP;FP;, say)
// adds nothing the first did not, and is not drawn twice. The ink as a
// whole is bounded (ink.h): once exhausted, later statements are skipped.
//
// Hostile numbers never loop or explode: chords per arc are bounded by the
// clamped chord angle, a Bezier curve has at most 256 segments, the
// polygon buffer holds at most kMaxPolygonPoints points, and a move to a
// point that is not finite or lies beyond kMaxPlotterUnits is not made.

#ifndef VARDEK_STANDARD_PLOTTER_H_
#define VARDEK_STANDARD_PLOTTER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/hershey_font.h"
#include "standard/coordinates.h"
#include "standard/labels.h"
#include "standard/handler.h"
#include "standard/ink.h"
#include "standard/line_types.h"
#include "store/path_sink.h"
#include "geometry/polygon_fill.h"

namespace vardek {

inline constexpr std::size_t kMaxPolygonPoints = 1 << 20;
// The work fills may cost (polygon_fill.h) is bounded by the drawing's
// size: this much to start with, and this much more for every point put in
// the polygon buffer. A fill that finds it spent is drawn as its outline,
// so that a drawing that fills one complex polygon again and again, with
// a different rule, window or hatching each time, cannot keep the reading
// busy for hours.
inline constexpr std::uint64_t kFillWorkBudget = 100000000;
inline constexpr std::uint64_t kFillWorkPerPoint = 1000;

// The polygon buffer: points on the paper, in subpolygons.
struct PolygonPoint {
  Point point;
  bool starts = false;  // a subpolygon starts here (no edge leads to it)
  bool down = false;    // the edge to here was made with the pen down
};

class Hpgl2Plotter : public Hpgl2Handler {
 public:
  // Labels are drawn in the Hershey font of the file `font_path`. The ink
  // is exhausted beyond `max_ink_points` points (a lower budget lets tests
  // reach that end with small drawings).
  explicit Hpgl2Plotter(PathSink& sink, std::string font_path = HersheyFont::path_of("rowmans"),
                        std::uint64_t max_ink_points = kMaxInkPoints);

  void statement(Mnemonic m, const double* parameters, std::size_t count, bool first, bool more) override;
  void label_begin() override;
  void label(std::string_view text, bool ends) override;
  void terminator(char, bool) override {}
  void symbol_mode(char) override {}
  void encoded_begin() override;
  void encoded_step(const EncodedStep& step) override;
  void encoded_end() override;
  void reset() override { initialize(); }
  // The drawing has ended: all its ink reaches the sink.
  void finish() { ink_.flush(); }
  // True when the drawing would put more than kMaxInkPoints points (or the
  // budget given) on the paper (ink.h); the statements after that point
  // were not carried out.
  bool ink_exhausted() const { return ink_.exhausted(); }
  // True when a label needed the font and it could not be read.
  bool font_failed() const { return font_state_ == FontState::kFailed; }
  const std::string& font_path() const { return font_path_; }

  // The pen, for tests: where it is (plotter units of the current system)
  // and whether it is down.
  Point position() const { return position_; }
  bool pen_down() const { return down_; }
  // Whether lines are drawn solid (LT; or no LT), not in a pattern.
  bool solid_lines() const { return line_type_.solid(); }
  const std::vector<PolygonPoint>& polygon() const { return polygon_; }
  const CoordinateSystem& coordinates() const { return coordinates_; }

 private:
  void initialize();
  void set_defaults();

  // Moves the pen to `target` (plotter units) as it is, drawing when it is
  // down or adding to the polygon in polygon mode. False when the target
  // is out of range (the pen stays).
  bool move(Point target);
  // The target of a pair of parameters in the current mode.
  Point target(double x, double y, bool absolute) const;
  void move_pairs(const double* values, std::size_t count, bool absolute);
  void set_pen(bool down);
  // Draws a line on the paper with the selected pen (or none) in the line
  // type.
  void ink_line(Point from, Point to);
  double diagonal() const;
  // The font, read when first needed; nullptr when it cannot be read.
  const HersheyFont* font();
  // CP: moves by character cells.
  void character_plot(const double* values, std::size_t count);

  // The chord angle for a curve of `radius` (current units): the given
  // parameter, if any, read as CT says.
  double chord_angle(const double* values, std::size_t count, std::size_t index, double radius) const;
  // Moves along an arc about `centre` (current units) from `start` degrees
  // through `sweep`, with the pen as it is.
  void arc(Point centre, double radius, double start, double sweep, double chord);
  void three_point_arc(const double* values, std::size_t count, bool relative);
  void bezier(const double* values, std::size_t count, bool relative);
  void circle(const double* values, std::size_t count);
  // The points of a full circle about `centre` (current units) on paper.
  std::vector<Point> circle_points(Point centre, double radius, double chord) const;

  // Polygon buffer and the shapes that replace it.
  void polygon_mode(const double* values, std::size_t count);
  void clear_polygon();
  void close_subpolygon();
  void add_polygon_point(Point paper, bool starts, bool down);
  void rectangle(const double* values, std::size_t count, bool relative, bool fill);
  void wedge(const double* values, std::size_t count, bool fill);
  // Draws the polygon buffer's edges: those made with the pen down, or all
  // of them with every subpolygon closed (what a fill would cover).
  void edge_polygon(bool all_edges);
  // EP: the pen-down edges, unless the same outline was just drawn.
  void outline_polygon();
  // FT.
  void fill_type(const double* values, std::size_t count);
  // Fills the polygon buffer with the fill type.
  void fill_polygon(FillRule rule);

  CoordinateSystem coordinates_;
  Ink ink_;
  Point position_;        // plotter units of the current system
  Point paper_;           // the same on the paper
  bool down_ = false;
  bool absolute_ = true;
  int pen_ = 1;
  bool chord_tolerance_ = false;  // CT1: chord parameters are deviations
  bool encoded_absolute_ = true;  // the mode before PE
  bool in_polygon_ = false;
  bool new_subpolygon_ = false;  // the next point starts a subpolygon
  std::size_t subpolygon_ = 0;   // where the current subpolygon starts
  std::vector<PolygonPoint> polygon_;
  std::uint64_t polygon_version_ = 0;  // counts changes to the polygon buffer
  std::uint64_t complex_version_ = ~std::uint64_t{0};  // the buffer found too complex to fill
  std::uint64_t fill_budget_ = kFillWorkBudget;       // the work fills may still cost
  // What lines are drawn with: the pattern and its state, and the P1-P2
  // diagonal its length may be a share of.
  struct Strokes {
    LineType line_type;
    double diagonal;
    friend bool operator==(const Strokes&, const Strokes&) = default;
  };
  Strokes strokes() const { return {line_type_, diagonal()}; }
  // The last fill worked out, and what it was worked out from.
  struct FillKey {
    std::uint64_t polygon_version;
    FillRule rule;
    std::optional<Rect> window;
    double spacing;  // of hatching, on the paper; 0 for a solid fill
    double angle;
    bool crossed = false;
    friend bool operator==(const FillKey&, const FillKey&) = default;
  };
  // Drawn again, a fill adds nothing once its area is filled or its lines
  // are drawn solid, or with the strokes it was drawn with last (all ink
  // is black).
  struct {
    FillKey key{~std::uint64_t{0}, FillRule::kEvenOdd, std::nullopt, 0, 0};
    bool outline = false;  // too complex: drawn as its outline
    std::vector<Ring> contours;
    std::vector<Point> lines;  // of hatching, in pairs
    bool drawn_whole = false;           // filled, or its lines drawn solid
    std::optional<Strokes> drawn_with;  // its lines drawn in a pattern
  } last_fill_;
  // The last outline EP drew, and what it was drawn from and with: the
  // same outline again adds nothing.
  struct OutlineKey {
    std::uint64_t polygon_version;
    std::optional<Rect> window;
    Strokes strokes;
    friend bool operator==(const OutlineKey&, const OutlineKey&) = default;
  };
  std::optional<OutlineKey> last_outline_;
  struct FillType {
    int type = 1;
    double spacing[2] = {0, 0};  // of types 3 and 4; 0: the default
    double angle[2] = {0, 0};
    double level = 100;  // of type 10, percent
  } fill_type_;
  LineType line_type_;
  LabelSettings labels_;
  LabelWriter label_;
  bool in_label_ = false;
  Point carriage_;  // the carriage-return point, plotter units
  std::string font_path_;
  enum class FontState { kUnread, kRead, kFailed } font_state_ = FontState::kUnread;
  HersheyFont font_;
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_PLOTTER_H_
