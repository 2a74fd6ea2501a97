// The standard reading's plotter: carries out HP-GL/2 statements as an
// HP-GL/2 plotter does and puts the ink on the paper (Ink).
//
// The pen starts up at (0, 0) in absolute mode with pen 1 selected. Every
// pen draws; the white pen (pen 0 of HP's default palette, or any pen PC
// makes white) erases. Statements that do not change where ink goes are
// ignored; a statement with parameters it cannot use is ignored whole.
// What each statement does:
//
// - IN, DF: reset as HP's reference gives (IN also P1/P2, rotation, and
//   the pen up at (0, 0); the selected pen survives both).
// - PA, PR set the mode for later statements and move through their pairs
//   with the pen as it is; PU, PD lift or lower the pen and move through
//   their pairs in the current mode. An odd last coordinate is ignored. A
//   pen-down move to where the pen is makes a dot; a bare PD none.
// - PE: encoded polylines (relative pen-down moves unless flagged; pen
//   select, fractional bits, base 32); the mode is restored afterwards.
// - AA, AR, AT, RT, BZ, BR: arcs and Bezier curves as chords (curves.h),
//   with the pen as it is. CI: a whole circle with the pen down, the pen
//   back at the centre and as it was. CT: the chord parameter as angle or
//   deviation.
// - EA, ER, EW: rectangle and wedge outlines; RA, RR, WG fill them. Each
//   replaces the polygon buffer (as polygon mode does) and leaves the pen
//   as it was.
// - PM0/PM1/PM2 collect a polygon (polygon_buffer.h); EP draws its pen-down
//   edges, FP fills it (every subpolygon closed, pen-up edges too;
//   even-odd, or non-zero with FP1).
// - FT: the fill type of RA, RR, WG and FP (fill_type.h); hatch lines are
//   drawn with the pen in the line type, through the origin of plotter
//   units. A fill too complex to work out (geometry/polygon_fill.h), or
//   beyond the work budget (fill_cache.h), is drawn as its outline;
//   hatching denser than kMaxHatchLines lines is filled solid. Shades
//   (FT10, and fills in a colour) and PCL patterns (FT21) go to the output
//   as areas with their tone (store/path_sink.h).
// - TR: with TR0 (opaque), a fill that leaves paper between its ink (a
//   hatching, a shade, a pattern, in any pen's colour) first erases its
//   area; so does a solid fill in a colour whatever TR says (a colour's
//   dither is opaque). TR1, the default, leaves the paper under the white
//   of hatching, shades and patterns as it was.
// - SP, PW, WU, NP, PC, CR: pens, their widths and colours (pens.h). A
//   line is drawn as wide as its pen; hatching and dashes too, labels with
//   the thinnest line (their stroke comes from the font). The width is on
//   the paper: the output scales it with the drawing.
// - IP, IR, SC, RO, IW: coordinate systems and the clip window
//   (coordinates.h).
// - LB and the statements that shape labels (labels.h); CP moves the pen
//   by character cells. Each font is read at the first label that draws a
//   character in it.
// - LT and UL: line types (line_types.h) for every line the pen draws but
//   labels. The pattern starts afresh at SP, LT, UL, IP, IR, RO, IN and DF,
//   and CI, EA, ER, EW, EP, FP, RA, RR and WG leave it as they found it.
//
// A fill or an EP outline that is drawn again as it was (FP;FP;, say)
// adds nothing the first did not, and is not drawn twice; but it is when
// ink was erased since, or when it erases and ink was drawn since (which
// it covers again). The ink as a whole is bounded (ink.h): once
// exhausted, later statements are skipped.
//
// Hostile numbers never loop or explode: chords per arc are bounded by the
// clamped chord angle, a Bezier curve has at most 256 segments, the
// polygon buffer holds at most kMaxPolygonPoints points, and a move to a
// point that is not finite or lies beyond kMaxPlotterUnits is not made.
//
// The statements the plotter carries out are the rows of one table
// (plotter.cc): the mnemonic, whether it counts in polygon mode, and what
// carries it out. The rest is split by job: pen motion and PE in
// pen_motion.cc, curves in plotter_curves.cc, the polygon buffer's outline
// and fill in plotter_polygons.cc, rectangles and wedges in
// plotter_shapes.cc, labels and CP in plotter_labels.cc.

#ifndef VARDEK_STANDARD_PLOTTER_H_
#define VARDEK_STANDARD_PLOTTER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/hershey_font.h"
#include "geometry/point.h"
#include "geometry/polygon_fill.h"
#include "standard/coordinates.h"
#include "standard/curves.h"
#include "standard/fill_cache.h"
#include "standard/fill_type.h"
#include "standard/handler.h"
#include "standard/ink.h"
#include "standard/labels.h"
#include "standard/line_types.h"
#include "standard/pens.h"
#include "standard/polygon_buffer.h"
#include "store/path_sink.h"

namespace vardek {

class Hpgl2Plotter : public Hpgl2Handler {
 public:
  // Labels of the stick font are drawn in the Hershey font of the file
  // `font_path`, others in Debian's (label_fonts.h). The ink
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
  // True when a label needed a font and it could not be read; the path of
  // that font.
  bool font_failed() const { return fonts_.failed(); }
  const std::string& font_path() const { return fonts_.failed_path(); }

  // The pen, for tests: where it is (plotter units of the current system)
  // and whether it is down.
  Point position() const { return position_; }
  bool pen_down() const { return down_; }
  // Whether lines are drawn solid (LT; or no LT), not in a pattern.
  bool solid_lines() const { return line_type_.solid(); }
  const std::vector<PolygonPoint>& polygon() const { return polygon_.points(); }
  const CoordinateSystem& coordinates() const { return coordinates_; }

 private:
  // A row of the table of statements (plotter.cc).
  struct Statement;
  static const Statement* find_statement(Mnemonic m);

  void initialize();
  void set_defaults();
  double diagonal() const;
  Strokes strokes() const { return {line_type_, diagonal()}; }
  // The soft-clip window on the paper, if there is one.
  std::optional<Rect> window() const;
  // The ink takes the coordinate system's window (after IW, and RO, which
  // turns it).
  void update_window();
  // SP, CT, RO.
  void select_pen(const double* values, std::size_t count);
  // The pen numbered `pen` (SP, PE), as the palette maps it.
  void use_pen(double pen);
  // NP: the palette, and the pen selected in it.
  void palette_size(const double* values, std::size_t count);
  // The ink of lines and labels follows the pen, its width and colour, and
  // P1 and P2 (relative widths): after any of them changes.
  void update_ink();
  // Ink that erases is about to be drawn: what was drawn before may show
  // again, so no outline or fill counts as drawn already.
  void forget_drawn();
  // The lines that follow are drawn in the pen's ink, `width` wide (its
  // own width, or 0 for labels): the ink goes to the paper. Erasing ink
  // forgets what was drawn; so does ink that draws after erasing, which
  // the erasing fill or outline, drawn again, would cover.
  void use_line_ink(double width) {
    ink_.set_ink(width, line_tone_);
    if (line_tone_.erases() || erased_) forget_drawn();
    erased_ = line_tone_.erases();
  }
  // The ink of a fill in the selected pen with the fill type, whose
  // hatching (none for the other types) is `hatching`.
  FillInk fill_ink(const HatchStyle& hatching) const;
  void chord_tolerance(const double* values, std::size_t count);
  void rotate(const double* values, std::size_t count);

  // Pen motion (pen_motion.cc).
  // PA, PR: the mode, then the pairs.
  void move_in_mode(bool absolute, const double* values, std::size_t count);
  // PU, PD: the pen (on the first part of the pairs), then the pairs.
  void move_with_pen(bool down, bool first, const double* values, std::size_t count);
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
  // Draws a shape (a circle, an outline, hatching): the pen is lifted
  // before and after, and the line pattern is left as it was found.
  template <typename Draw>
  void draw_shape(Draw draw) {
    const LineType::Residue residue = line_type_.residue();
    ink_.lift();
    draw();
    ink_.lift();
    line_type_.restore(residue);
  }

  // Curves (plotter_curves.cc).
  // The chord parameter at `index`, if the statement has one.
  ChordRule chord_rule(const double* values, std::size_t count, std::size_t index) const;
  // Moves through `points` (current units).
  void move_through(const std::vector<Point>& points);
  void arc(const double* values, std::size_t count, bool relative);
  void three_point_arc(const double* values, std::size_t count, bool relative);
  void bezier(const double* values, std::size_t count, bool relative);
  void circle(const double* values, std::size_t count);
  // Maps `points` from current units onto the paper, in place; false when
  // one of them is out of range.
  bool onto_paper(std::vector<Point>& points) const;

  // The polygon buffer (plotter_polygons.cc).
  void polygon_mode(const double* values, std::size_t count);
  // Draws the polygon buffer's edges: those made with the pen down, or all
  // of them with every subpolygon closed (what a fill would cover).
  void edge_polygon(bool all_edges);
  // EP: the pen-down edges, unless the same outline was just drawn.
  void outline_polygon();
  // FP: the fill rule as a parameter.
  void fill_statement(const double* values, std::size_t count);
  // Fills the polygon buffer with the fill type.
  void fill_polygon(FillRule rule);

  // Rectangles and wedges (plotter_shapes.cc): each replaces the polygon
  // buffer, then fills it or draws its outline.
  void rectangle(const double* values, std::size_t count, bool relative, bool fill);
  void wedge(const double* values, std::size_t count, bool fill);
  void draw_replaced_polygon(bool fill);

  // CP: moves by character cells (plotter_labels.cc).
  void character_plot(const double* values, std::size_t count);

  CoordinateSystem coordinates_;
  Ink ink_;
  Point position_;  // plotter units of the current system
  Point paper_;     // the same on the paper
  bool down_ = false;
  bool absolute_ = true;
  int pen_ = 1;
  bool chord_tolerance_ = false;  // CT1: chord parameters are deviations
  bool encoded_absolute_ = true;  // the mode before PE
  std::vector<Point> curve_;      // the points of the curve under way
  PolygonBuffer polygon_;
  FillType fill_type_;
  bool opaque_ = false;  // TR0
  FillCache fills_;
  Pens pens_;
  double line_width_ = 0;  // the ink of lines: the pen's width on the paper
  InkTone line_tone_;      // black, or erasing
  // The last outline EP drew, and what it was drawn from and with: the
  // same outline again adds nothing.
  struct OutlineKey {
    std::uint64_t polygon_version;
    std::optional<Rect> window;
    Strokes strokes;
    double width;
    InkTone tone;
    friend bool operator==(const OutlineKey&, const OutlineKey&) = default;
  };
  std::optional<OutlineKey> last_outline_;
  // Erasing ink (the white pen, an opaque fill) was the last put down: ink
  // drawn next makes the last fill and outline worth drawing again.
  bool erased_ = false;
  LineType line_type_;
  LabelSettings labels_;
  LabelWriter label_;
  bool in_label_ = false;
  Point carriage_;  // the carriage-return point, plotter units
  LabelFonts fonts_;
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_PLOTTER_H_
