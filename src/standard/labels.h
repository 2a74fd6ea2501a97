// HP-GL/2 labels (LB) drawn in a Hershey stroke font, as HP's reference
// places them, and the statements that shape them: SI, SR, SD, AD, SS, SA,
// DI, DR, DV, SL, ES, LO, CP.
//
// The character cell: SI gives a character's width w and cap height h
// (in cm; SR in percent of P2 - P1, in magnitude); without them, the
// current font (SD, or AD after SA) gives them: for fixed spacing
// w = 2/3 of the pitch cell (1/pitch inch) and the height follows the pitch
// (HP: fixed-spaced fonts ignore the height; the stick font keeps its
// shape, so the point size is 11.5 * 9 / pitch), h = 2/3 of the point size;
// for proportional spacing h = 2/3 of the point size and w = 0.696 h (the
// stick font's shape: HP keeps a font's aspect ratio whatever its point
// size). The defaults, 9 characters per inch and 11.5 points, give 0.188 x
// 0.270 cm. A line is 2 h (more with ES).
//
// Spacing: with fixed spacing (SD or AD kind 2 value 0, the default) every
// character advances one cell, 1.5 w, and ES w adds w cells. With
// proportional spacing (value 1) each character advances by its own room
// in its Hershey font (right margin less left margin), scaled as the glyph
// is (16 units are w), so that a font's widths grow with its point size as
// HP scales a proportional font; a blank, and a byte that stands for
// nothing, takes the room of the font's space, ES w adds w spaces, CP
// moves by spaces (HP: a proportional font's CP uses its space), BS goes
// back by the character before it (a space at the start of a line) and HT
// to the next stop of eight spaces. Centred and right-aligned lines (LO)
// follow these widths.
//
// Each character is drawn in the Hershey font that its font's symbol set,
// posture, stroke weight and typeface pick (label_fonts.h); SO and SI switch
// fonts within a label. A Hershey glyph is mapped onto its character by
// scaling its units
// separately in each direction: 16 units are the width w, the 21 units of
// a capital (y = -12 to 9) the cap height h; the glyph's x = 0 sits w / 2
// from the character's origin, its baseline (y = 9) on the label's
// baseline. Then SL slants it (x moves by the slant times the height above
// the baseline; an italic drawn by slanting adds its slant to SL's) and
// the label direction turns it.
//
// A label's text: printable ASCII (33 to 126) and bytes from 0x80 up are
// drawn as the font's symbol set has them (label_fonts.h); a blank, DEL
// and bytes that stand for nothing leave their cell empty; BS goes a cell
// back, HT to the
// next stop (every 8 cells from where the line began), CR back to the
// carriage-return point along the direction, LF a line down (the
// carriage-return point with it), SO and SI switch to the alternate and the
// standard font; other control codes do nothing. Each line is placed by the
// label origin (LO) on its own. At most 10,000 characters of a label are
// drawn (the rest still moves the pen), so a label of any length takes
// constant memory. Labels are always solid and drawn with the pen down,
// which is as it was afterwards. With LO 1, 2, 3, 11, 12, 13 or 21 the pen
// ends where a following label goes on; with the others it goes back to
// where the label began. DV is read as DV0.

#ifndef VARDEK_STANDARD_LABELS_H_
#define VARDEK_STANDARD_LABELS_H_

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "standard/composed_glyphs.h"
#include "standard/coordinates.h"
#include "standard/label_fonts.h"

namespace vardek {

inline constexpr std::size_t kMaxLabelCharacters = 10000;

// The statements that shape labels, and what they come to.
class LabelSettings {
 public:
  LabelSettings() { reset(); }
  // IN, DF.
  void reset();

  // Each takes the statement's parameters; false (and nothing changes)
  // when the statement is not valid.
  bool size(const double* v, std::size_t n);                      // SI
  bool relative_size(const double* v, std::size_t n);             // SR
  bool font(bool alternate, const double* v, std::size_t n);      // SD, AD
  bool character_set(bool alternate, const double* v, std::size_t n);  // CS, CA
  void select(bool alternate) { alternate_ = alternate; }         // SA, SS
  bool direction(bool relative, const double* v, std::size_t n);  // DI, DR
  bool slant(const double* v, std::size_t n);                     // SL
  bool extra_space(const double* v, std::size_t n);               // ES
  bool origin(const double* v, std::size_t n);                    // LO

  // The character's width and cap height in plotter units, signed (a
  // negative one mirrors), for the coordinate system's P1 and P2, in the
  // standard or the alternate font.
  Point character(const CoordinateSystem& c, bool alternate) const;
  // The unit vector along the text.
  Point along(const CoordinateSystem& c) const;
  // One cell along the text (fixed spacing), one line across it.
  double advance(const CoordinateSystem& c, bool alternate) const;
  double line_spacing(const CoordinateSystem& c, bool alternate) const;
  // Whether the standard or the alternate font is proportionally spaced.
  bool proportional(bool alternate) const { return (alternate ? alternate_font_ : standard_).proportional; }
  // How far a character goes along the text: a cell with fixed spacing;
  // with proportional spacing its room, `units` Hershey units, and ES
  // spaces of `space_units` units each.
  double step(const CoordinateSystem& c, bool alternate, double units, double space_units) const;
  // How far a space goes: a cell, or the room of the proportional font's
  // space (which `fonts` give) with ES.
  double space_step(const CoordinateSystem& c, bool alternate, LabelFonts& fonts) const;
  double slant_factor() const { return slant_; }
  int label_origin() const { return origin_; }
  bool alternate() const { return alternate_; }
  // What the standard or the alternate font asks of the Hershey fonts.
  const FontRequest& request(bool alternate) const { return (alternate ? alternate_font_ : standard_).request; }

 private:
  struct Font {
    bool proportional = false;
    double pitch = 9;      // characters per inch
    double points = 11.5;  // height
    FontRequest request;   // symbol set, posture, weight, typeface
  };
  enum class Size { kFont, kAbsolute, kRelative };
  Size size_ = Size::kFont;
  double width_ = 0, height_ = 0;  // cm (SI) or percent (SR)
  Font standard_, alternate_font_;
  bool alternate_ = false;
  bool relative_direction_ = false;
  Point direction_{1, 0};
  double slant_ = 0;
  double extra_width_ = 0, extra_height_ = 0;
  int origin_ = 1;
};

// Lays out and draws one label at a time.
class LabelWriter {
 public:
  // A stroke of a glyph, in plotter units of the coordinate system.
  using Stroke = std::function<void(const std::vector<Point>&)>;

  // A label begins where the pen is; `carriage_return` is the
  // carriage-return point; `fonts` choose the standard and the alternate
  // font's Hershey fonts.
  void begin(Point pen, Point carriage_return, const LabelSettings& s, const CoordinateSystem& c,
             const LabelFonts& fonts);
  // The label's text, as it comes; glyphs of `fonts` (read as they are
  // needed) go to `draw`.
  void text(std::string_view text, LabelFonts& fonts, const Stroke& draw);
  // The label has ended: the last line is drawn; the pen's new place and
  // the carriage-return point are returned.
  void end(const Stroke& draw, Point& pen, Point& carriage_return);

 private:
  struct Placed {
    double along;  // from the start of the line
    const LabelGlyph* glyph;
    bool alternate;  // in the alternate font
    Point size;      // width and height it is drawn at
  };
  void finish_line(const Stroke& draw);
  void draw_glyph(const LabelGlyph& g, Point origin, Point size, double italic, bool proportional,
                  const Stroke& draw) const;

  const LabelSettings* settings_ = nullptr;
  const CoordinateSystem* coordinates_ = nullptr;
  Point started_;   // where the pen was when the label began
  Point line_;      // where the current line began
  Point carriage_;  // the carriage-return point
  Point along_, up_;
  double cursor_ = 0;  // along the line, from its start
  double last_step_ = -1;  // how far the last character went; -1: none on this line
  std::vector<Placed> placed_;
  std::size_t drawn_ = 0;  // characters of the label kept for drawing
  bool alternate_ = false;
  FontChoice choices_[2];  // the standard and the alternate font's
};

}  // namespace vardek

#endif  // VARDEK_STANDARD_LABELS_H_
