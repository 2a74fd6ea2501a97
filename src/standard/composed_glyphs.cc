// Glyphs beyond ASCII composed from Hershey glyphs; tested in tests/standard/composed_glyphs_test.cc.

#include "standard/composed_glyphs.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vardek {

namespace {

// A point of vardek's own strokes, in Hershey units; kUp lifts the pen.
struct Pt {
  std::int8_t x, y;
};
constexpr Pt kUp{-128, -128};

// What goes over, under or through a letter.
enum class Mark : std::uint8_t {
  kNone,
  kAcute,
  kGrave,
  kCircumflex,
  kTilde,
  kDiaeresis,
  kRing,
  kCaron,
  kMacron,
  kCedilla,
  kSlash,
  kBar,
};

// How a piece is changed before it is placed.
enum class Form : std::uint8_t {
  kAsIs,
  kTurned,   // turned by 180 degrees, to stand from the x-height down
  kDotless,  // without the strokes above its stem (the dot of an i)
};

// A glyph of a font, scaled about its baseline point (0, 9), then moved.
struct Piece {
  GlyphSource source = GlyphSource::kLabel;
  char code = 0;  // 0: no piece
  float scale = 1;
  float dx = 0, dy = 0;
  Form form = Form::kAsIs;
};

// How a character is made: up to three pieces, a mark on the first, and
// strokes of vardek's own, whose first point holds the margins (when they
// are equal, the pieces' margins hold).
struct Recipe {
  char32_t character;
  Piece first, second = {}, third = {};
  Mark mark = Mark::kNone;
  std::span<const Pt> own = {};
};

constexpr Piece label(char code) { return {GlyphSource::kLabel, code}; }
constexpr Piece label(char code, float scale, float dx, float dy) {
  return {GlyphSource::kLabel, code, scale, dx, dy};
}
constexpr Piece greek(char code) { return {GlyphSource::kGreek, code}; }
constexpr Piece math(char code) { return {GlyphSource::kMath, code}; }
constexpr Piece symbolic(char code) { return {GlyphSource::kSymbolic, code}; }
constexpr Piece turned(char code) { return {GlyphSource::kLabel, code, 1, 0, 0, Form::kTurned}; }
constexpr Piece dotless_i() { return {GlyphSource::kLabel, 'i', 1, 0, 0, Form::kDotless}; }
// A small letter or digit raised to the cap height.
constexpr Piece raised(char code) { return {GlyphSource::kLabel, code, 0.6f, 0, -9}; }

// The marks, drawn from an anchor: over a letter the anchor is above its
// top and centred on it, under it on the baseline.
constexpr Pt kAcuteMark[] = {{-1, 0}, {2, -3}};
constexpr Pt kGraveMark[] = {{1, 0}, {-2, -3}};
constexpr Pt kCircumflexMark[] = {{-3, 0}, {0, -3}, {3, 0}};
constexpr Pt kCaronMark[] = {{-3, -3}, {0, 0}, {3, -3}};
constexpr Pt kTildeMark[] = {{-4, -1}, {-3, -2}, {-1, -2}, {1, -1}, {3, -1}, {4, -2}};
constexpr Pt kDiaeresisMark[] = {{-3, -2}, {-4, -1}, {-3, 0}, {-2, -1}, {-3, -2}, kUp,
                                 {3, -2},  {2, -1},  {3, 0},  {4, -1},  {3, -2}};
constexpr Pt kRingMark[] = {{-1, 0}, {1, 0}, {2, -1}, {2, -2}, {1, -3}, {-1, -3}, {-2, -2}, {-2, -1}, {-1, 0}};
constexpr Pt kMacronMark[] = {{-4, -1}, {4, -1}};
constexpr Pt kCedillaMark[] = {{0, 0}, {0, 2}, {1, 2}, {2, 3}, {2, 4}, {1, 5}, {-2, 5}};

// vardek's own strokes; the first point is the margins.
constexpr Pt kSpacingAccent[] = {{-5, 5}};
constexpr Pt kCentStroke[] = {{0, 0}, {0, -8}, {0, 12}};
constexpr Pt kYenBars[] = {{0, 0}, {-5, 0}, {5, 0}, kUp, {-5, 3}, {5, 3}};
constexpr Pt kEuroBars[] = {{0, 0}, {-10, -3}, {3, -3}, kUp, {-10, 1}, {3, 1}};
constexpr Pt kPound[] = {{-9, 10}, {6, -9}, {5, -11}, {3, -12}, {1, -12}, {-1, -11}, {-2, -9}, {-2, 5},
                         {-3, 8},  {-5, 9}, {-6, 9},  {7, 9},   kUp,      {-6, -1},  {3, -1}};
constexpr Pt kLira[] = {{-9, 10}, {6, -9}, {5, -11}, {3, -12}, {1, -12}, {-1, -11}, {-2, -9}, {-2, 5}, {-3, 8},
                        {-5, 9},  {-6, 9}, {7, 9},   kUp,      {-6, -3}, {3, -3},   kUp,      {-6, 1}, {3, 1}};
constexpr Pt kCurrency[] = {{-8, 8}, {4, -1}, {3, -4}, {0, -5}, {-3, -4}, {-4, -1}, {-3, 2},  {0, 3},
                            {3, 2},  {4, -1}, kUp,     {3, -4}, {5, -6},  kUp,      {-3, -4}, {-5, -6},
                            kUp,     {3, 2},  {5, 4},  kUp,     {-3, 2},  {-5, 4}};
constexpr Pt kBrokenBar[] = {{-4, 4}, {0, -14}, {0, -3}, kUp, {0, 1}, {0, 12}};
// A circle of radius 10 about (0, -2), for © and ®.
constexpr Pt kRing10[] = {{-12, 12}, {10, -2}, {9, -6}, {7, -9}, {4, -11}, {0, -12}, {-4, -11}, {-7, -9}, {-9, -6},
                          {-10, -2}, {-9, 2},  {-7, 5}, {-4, 7}, {0, 8},   {4, 7},   {7, 5},    {9, 2},   {10, -2}};
constexpr Pt kLeftGuillemets[] = {{-7, 7}, {-1, -1}, {-4, 2}, {-1, 5}, kUp, {3, -1}, {0, 2}, {3, 5}};
constexpr Pt kRightGuillemets[] = {{-7, 7}, {-3, -1}, {0, 2}, {-3, 5}, kUp, {1, -1}, {4, 2}, {1, 5}};
constexpr Pt kLeftGuillemet[] = {{-5, 5}, {1, -1}, {-2, 2}, {1, 5}};
constexpr Pt kRightGuillemet[] = {{-5, 5}, {-1, -1}, {2, 2}, {-1, 5}};
constexpr Pt kNot[] = {{-11, 11}, {-8, -1}, {8, -1}, {8, 3}};
constexpr Pt kReversedNot[] = {{-11, 11}, {-8, 3}, {-8, -1}, {8, -1}};
constexpr Pt kPilcrow[] = {{-9, 10}, {2, -12}, {-2, -12}, {-5, -10}, {-6, -7}, {-5, -4}, {-2, -2}, {2, -2}, kUp,
                           {2, -12}, {2, 12},  kUp,       {6, -12},  {6, 12},  kUp,      {2, -12}, {8, -12}};
constexpr Pt kUnderline[] = {{-6, 6}, {-4, 1}, {4, 1}};
constexpr Pt kFractionSlash[] = {{-10, 10}, {6, -12}, {-6, 9}};
constexpr Pt kAE[] = {{-12, 11}, {-10, 9}, {-1, -12}, {9, -12}, kUp, {-1, -12}, {-1, 9},
                      {9, 9},    kUp,      {-1, -2},  {7, -2},  kUp, {-7, 2},   {-1, 2}};
constexpr Pt kThorn[] = {{-10, 11}, {-6, -12}, {-6, 9}, kUp,    {-6, -7}, {3, -7}, {6, -6},
                         {7, -5},   {8, -3},   {8, 0},  {7, 2}, {6, 3},   {3, 4},  {-6, 4}};
constexpr Pt kSmallThorn[] = {{-9, 10}, {-6, -12}, {-6, 16}, kUp,     {-6, -2}, {-4, -4},
                              {-2, -5}, {1, -5},   {3, -4},  {5, -2}, {6, 1},   {6, 3},
                              {5, 6},   {3, 8},    {1, 9},   {-2, 9}, {-4, 8},  {-6, 6}};
constexpr Pt kEthAscender[] = {{0, 0}, {6, 2}, {6, -3}, {4, -8}, {1, -11}, {-2, -12}, kUp, {-3, -6}, {4, -10}};
constexpr Pt kFlorin[] = {{-8, 9},  {7, -11}, {6, -12}, {4, -12}, {2, -11}, {1, -9}, {-1, 12},
                          {-2, 14}, {-4, 15}, {-6, 15}, kUp,      {-4, -4}, {5, -4}};
constexpr Pt kEnDash[] = {{-10, 10}, {-9, 0}, {9, 0}};
constexpr Pt kEmDash[] = {{-16, 16}, {-15, 0}, {15, 0}};
constexpr Pt kDoubleLowLine[] = {{-10, 10}, {-8, 12}, {8, 12}, kUp, {-8, 14}, {8, 14}};
constexpr Pt kAlmostEqual[] = {{-12, 12}, {-8, -2}, {-6, -4}, {-3, -4}, {3, -1}, {6, -1}, {8, -3},
                               kUp,       {-8, 4},  {-6, 2},  {-3, 2},  {3, 5},  {6, 5},  {8, 3}};
constexpr Pt kTradeMarkRoom[] = {{-11, 11}};
constexpr Pt kEllipsisRoom[] = {{-12, 12}};
constexpr Pt kPerMilleCircle[] = {{-12, 14}, {10, 4}, {12, 4}, {13, 5}, {13, 7},
                                  {12, 8},   {10, 8}, {9, 7},  {9, 5},  {10, 4}};
constexpr Pt kQuotesRoom[] = {{-7, 7}};
constexpr Pt kLigatureRoom[] = {{-14, 15}};
constexpr Pt kOELigatureRoom[] = {{-16, 18}};

constexpr Recipe kRecipes[] = {
    {0xA1, turned('!')},
    {0xA2, label('c'), {}, {}, Mark::kNone, kCentStroke},
    {0xA3, {}, {}, {}, Mark::kNone, kPound},
    {0xA4, {}, {}, {}, Mark::kNone, kCurrency},
    {0xA5, label('Y'), {}, {}, Mark::kNone, kYenBars},
    {0xA6, {}, {}, {}, Mark::kNone, kBrokenBar},
    {0xA7, symbolic('i')},
    {0xA8, {}, {}, {}, Mark::kDiaeresis, kSpacingAccent},
    {0xA9, label('C', 0.5f, 0, -6), {}, {}, Mark::kNone, kRing10},
    {0xAA, label('a', 0.6f, 0, -10), {}, {}, Mark::kNone, kUnderline},
    {0xAB, {}, {}, {}, Mark::kNone, kLeftGuillemets},
    {0xAC, {}, {}, {}, Mark::kNone, kNot},
    {0xAD, label('-')},
    {0xAE, label('R', 0.5f, 0, -6), {}, {}, Mark::kNone, kRing10},
    {0xAF, {}, {}, {}, Mark::kMacron, kSpacingAccent},
    {0xB0, math('`')},
    {0xB1, math('!')},
    {0xB2, raised('2')},
    {0xB3, raised('3')},
    {0xB4, {}, {}, {}, Mark::kAcute, kSpacingAccent},
    {0xB5, greek('m')},
    {0xB6, {}, {}, {}, Mark::kNone, kPilcrow},
    {0xB7, math('$')},
    {0xB8, {}, {}, {}, Mark::kCedilla, kSpacingAccent},
    {0xB9, raised('1')},
    {0xBA, label('o', 0.6f, 0, -10), {}, {}, Mark::kNone, kUnderline},
    {0xBB, {}, {}, {}, Mark::kNone, kRightGuillemets},
    {0xBC, label('1', 0.5f, -5, -10.5f), label('4', 0.5f, 5, 0), {}, Mark::kNone, kFractionSlash},
    {0xBD, label('1', 0.5f, -5, -10.5f), label('2', 0.5f, 5, 0), {}, Mark::kNone, kFractionSlash},
    {0xBE, label('3', 0.5f, -5, -10.5f), label('4', 0.5f, 5, 0), {}, Mark::kNone, kFractionSlash},
    {0xBF, turned('?')},
    {0xC0, label('A'), {}, {}, Mark::kGrave},
    {0xC1, label('A'), {}, {}, Mark::kAcute},
    {0xC2, label('A'), {}, {}, Mark::kCircumflex},
    {0xC3, label('A'), {}, {}, Mark::kTilde},
    {0xC4, label('A'), {}, {}, Mark::kDiaeresis},
    {0xC5, label('A'), {}, {}, Mark::kRing},
    {0xC6, {}, {}, {}, Mark::kNone, kAE},
    {0xC7, label('C'), {}, {}, Mark::kCedilla},
    {0xC8, label('E'), {}, {}, Mark::kGrave},
    {0xC9, label('E'), {}, {}, Mark::kAcute},
    {0xCA, label('E'), {}, {}, Mark::kCircumflex},
    {0xCB, label('E'), {}, {}, Mark::kDiaeresis},
    {0xCC, label('I'), {}, {}, Mark::kGrave},
    {0xCD, label('I'), {}, {}, Mark::kAcute},
    {0xCE, label('I'), {}, {}, Mark::kCircumflex},
    {0xCF, label('I'), {}, {}, Mark::kDiaeresis},
    {0xD0, label('D'), {}, {}, Mark::kBar},
    {0xD1, label('N'), {}, {}, Mark::kTilde},
    {0xD2, label('O'), {}, {}, Mark::kGrave},
    {0xD3, label('O'), {}, {}, Mark::kAcute},
    {0xD4, label('O'), {}, {}, Mark::kCircumflex},
    {0xD5, label('O'), {}, {}, Mark::kTilde},
    {0xD6, label('O'), {}, {}, Mark::kDiaeresis},
    {0xD7, math('#')},
    {0xD8, label('O'), {}, {}, Mark::kSlash},
    {0xD9, label('U'), {}, {}, Mark::kGrave},
    {0xDA, label('U'), {}, {}, Mark::kAcute},
    {0xDB, label('U'), {}, {}, Mark::kCircumflex},
    {0xDC, label('U'), {}, {}, Mark::kDiaeresis},
    {0xDD, label('Y'), {}, {}, Mark::kAcute},
    {0xDE, {}, {}, {}, Mark::kNone, kThorn},
    {0xDF, greek('b')},
    {0xE0, label('a'), {}, {}, Mark::kGrave},
    {0xE1, label('a'), {}, {}, Mark::kAcute},
    {0xE2, label('a'), {}, {}, Mark::kCircumflex},
    {0xE3, label('a'), {}, {}, Mark::kTilde},
    {0xE4, label('a'), {}, {}, Mark::kDiaeresis},
    {0xE5, label('a'), {}, {}, Mark::kRing},
    {0xE6, label('a', 1, -5, 0), label('e', 1, 6, 0), {}, Mark::kNone, kLigatureRoom},
    {0xE7, label('c'), {}, {}, Mark::kCedilla},
    {0xE8, label('e'), {}, {}, Mark::kGrave},
    {0xE9, label('e'), {}, {}, Mark::kAcute},
    {0xEA, label('e'), {}, {}, Mark::kCircumflex},
    {0xEB, label('e'), {}, {}, Mark::kDiaeresis},
    {0xEC, dotless_i(), {}, {}, Mark::kGrave},
    {0xED, dotless_i(), {}, {}, Mark::kAcute},
    {0xEE, dotless_i(), {}, {}, Mark::kCircumflex},
    {0xEF, dotless_i(), {}, {}, Mark::kDiaeresis},
    {0xF0, label('o'), {}, {}, Mark::kNone, kEthAscender},
    {0xF1, label('n'), {}, {}, Mark::kTilde},
    {0xF2, label('o'), {}, {}, Mark::kGrave},
    {0xF3, label('o'), {}, {}, Mark::kAcute},
    {0xF4, label('o'), {}, {}, Mark::kCircumflex},
    {0xF5, label('o'), {}, {}, Mark::kTilde},
    {0xF6, label('o'), {}, {}, Mark::kDiaeresis},
    {0xF7, math('x')},
    {0xF8, label('o'), {}, {}, Mark::kSlash},
    {0xF9, label('u'), {}, {}, Mark::kGrave},
    {0xFA, label('u'), {}, {}, Mark::kAcute},
    {0xFB, label('u'), {}, {}, Mark::kCircumflex},
    {0xFC, label('u'), {}, {}, Mark::kDiaeresis},
    {0xFD, label('y'), {}, {}, Mark::kAcute},
    {0xFE, {}, {}, {}, Mark::kNone, kSmallThorn},
    {0xFF, label('y'), {}, {}, Mark::kDiaeresis},
    {0x131, dotless_i()},
    {0x152, label('O', 1, -6, 0), label('E', 1, 9, 0), {}, Mark::kNone, kOELigatureRoom},
    {0x153, label('o', 1, -5, 0), label('e', 1, 7, 0), {}, Mark::kNone, kLigatureRoom},
    {0x160, label('S'), {}, {}, Mark::kCaron},
    {0x161, label('s'), {}, {}, Mark::kCaron},
    {0x178, label('Y'), {}, {}, Mark::kDiaeresis},
    {0x17D, label('Z'), {}, {}, Mark::kCaron},
    {0x17E, label('z'), {}, {}, Mark::kCaron},
    {0x192, {}, {}, {}, Mark::kNone, kFlorin},
    {0x2C6, {}, {}, {}, Mark::kCircumflex, kSpacingAccent},
    {0x2CB, {}, {}, {}, Mark::kGrave, kSpacingAccent},
    {0x2DC, {}, {}, {}, Mark::kTilde, kSpacingAccent},
    {0x393, greek('G')},
    {0x398, greek('Q')},
    {0x3A3, greek('S')},
    {0x3A6, greek('F')},
    {0x3A9, greek('W')},
    {0x3B1, greek('a')},
    {0x3B4, greek('d')},
    {0x3B5, greek('e')},
    {0x3C0, greek('p')},
    {0x3C3, greek('s')},
    {0x3C4, greek('t')},
    {0x3C6, greek('f')},
    {0x2013, {}, {}, {}, Mark::kNone, kEnDash},
    {0x2014, {}, {}, {}, Mark::kNone, kEmDash},
    {0x2017, {}, {}, {}, Mark::kNone, kDoubleLowLine},
    {0x2018, label('`')},
    {0x2019, label('\'')},
    {0x201A, label(',')},
    {0x201C, label('`', 1, -3, 0), label('`', 1, 3, 0), {}, Mark::kNone, kQuotesRoom},
    {0x201D, label('\'', 1, -3, 0), label('\'', 1, 3, 0), {}, Mark::kNone, kQuotesRoom},
    {0x201E, label(',', 1, -3, 0), label(',', 1, 3, 0), {}, Mark::kNone, kQuotesRoom},
    {0x2020, symbolic('j')},
    {0x2021, symbolic('k')},
    {0x2022, symbolic('P')},
    {0x2026, label('.', 1, -8, 0), label('.'), label('.', 1, 8, 0), Mark::kNone, kEllipsisRoom},
    {0x2030, label('%', 1, -3, 0), {}, {}, Mark::kNone, kPerMilleCircle},
    {0x2039, {}, {}, {}, Mark::kNone, kLeftGuillemet},
    {0x203A, {}, {}, {}, Mark::kNone, kRightGuillemet},
    {0x207F, raised('n')},
    {0x20A4, {}, {}, {}, Mark::kNone, kLira},
    {0x20AC, label('C'), {}, {}, Mark::kNone, kEuroBars},
    {0x2122, label('T', 0.5f, -4, -10.5f), label('M', 0.5f, 5, -10.5f), {}, Mark::kNone, kTradeMarkRoom},
    {0x2219, math('$')},
    {0x221A, math('b')},
    {0x221E, math('_')},
    {0x2229, math('g')},
    {0x2248, {}, {}, {}, Mark::kNone, kAlmostEqual},
    {0x2261, math('@')},
    {0x2264, math('&')},
    {0x2265, math('\'')},
    {0x2310, {}, {}, {}, Mark::kNone, kReversedNot},
    {0x25A0, symbolic('Q')},
};

const Recipe* recipe_of(char32_t character) {
  for (const Recipe& r : kRecipes) {
    if (r.character == character) return &r;
  }
  return nullptr;
}

// The top of a glyph (its least y) and the centre, across, of what lies in
// its upper third: where an accent goes over it.
struct Top {
  double y, x;
};
Top top_of(const LabelGlyph& g) {
  double top = 1e9, bottom = -1e9;
  for (const auto& stroke : g.strokes) {
    for (const Point& p : stroke) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  if (top > bottom) return {-5, (g.left + g.right) / 2};  // no strokes: a spacing accent, at the x-height
  const double upper = top + (bottom - top) / 3;
  double low = 1e9, high = -1e9;
  for (const auto& stroke : g.strokes) {
    for (const Point& p : stroke) {
      if (p.y <= upper) {
        low = std::min(low, p.x);
        high = std::max(high, p.x);
      }
    }
  }
  return {top, (low + high) / 2};
}

void add_strokes(std::span<const Pt> points, Point offset, LabelGlyph& glyph) {
  std::vector<Point> stroke;
  for (const Pt& p : points) {
    if (p.x == kUp.x && p.y == kUp.y) {
      if (stroke.size() > 1) glyph.strokes.push_back(stroke);
      stroke.clear();
      continue;
    }
    stroke.push_back(offset + Point{static_cast<double>(p.x), static_cast<double>(p.y)});
  }
  if (stroke.size() > 1) glyph.strokes.push_back(stroke);
}

// Adds a piece to `glyph`, with its margins; false when its glyph is
// missing.
bool add_piece(const Piece& piece, GlyphPieces& pieces, LabelGlyph& glyph, double& left, double& right) {
  const HersheyGlyph* g = pieces.piece(piece.source, static_cast<unsigned char>(piece.code));
  if (g == nullptr) return false;
  const double s = piece.scale;
  auto place = [&](double x, double y) { return Point{x * s + piece.dx, (y - 9) * s + 9 + piece.dy}; };
  for (const auto& stroke : g->strokes) {
    // The dot of an i stands above the x-height, its stem reaches below it.
    if (piece.form == Form::kDotless &&
        std::all_of(stroke.begin(), stroke.end(), [](const HersheyGlyph::Vertex& v) { return v.y < -5; })) {
      continue;
    }
    std::vector<Point> placed;
    for (const HersheyGlyph::Vertex& v : stroke) {
      // Turned about (0, 2): what stood from the cap height to the
      // baseline stands from the x-height to the descender.
      placed.push_back(piece.form == Form::kTurned ? place(-v.x, 4 - v.y) : place(v.x, v.y));
    }
    glyph.strokes.push_back(std::move(placed));
  }
  const bool turn = piece.form == Form::kTurned;
  left = std::min(left, (turn ? -g->right : g->left) * s + piece.dx);
  right = std::max(right, (turn ? -g->left : g->right) * s + piece.dx);
  return true;
}

void add_mark(Mark mark, LabelGlyph& glyph, const LabelGlyph& base) {
  if (mark == Mark::kNone) return;
  double low_x = 1e9, high_x = -1e9, low_y = 1e9, high_y = -1e9;
  for (const auto& stroke : base.strokes) {
    for (const Point& p : stroke) {
      low_x = std::min(low_x, p.x);
      high_x = std::max(high_x, p.x);
      low_y = std::min(low_y, p.y);
      high_y = std::max(high_y, p.y);
    }
  }
  const Top top = top_of(base);
  const Point above{top.x, top.y - 2};
  switch (mark) {
    case Mark::kAcute:
      return add_strokes(kAcuteMark, above, glyph);
    case Mark::kGrave:
      return add_strokes(kGraveMark, above, glyph);
    case Mark::kCircumflex:
      return add_strokes(kCircumflexMark, above, glyph);
    case Mark::kTilde:
      return add_strokes(kTildeMark, above, glyph);
    case Mark::kDiaeresis:
      return add_strokes(kDiaeresisMark, above, glyph);
    case Mark::kRing:
      return add_strokes(kRingMark, above, glyph);
    case Mark::kCaron:
      return add_strokes(kCaronMark, above, glyph);
    case Mark::kMacron:
      return add_strokes(kMacronMark, above, glyph);
    case Mark::kCedilla:
      // Under the letter's middle (its top's centre would follow a
      // letter's lean the wrong way).
      return add_strokes(kCedillaMark, {low_x > high_x ? top.x : (low_x + high_x) / 2, 9}, glyph);
    case Mark::kSlash:
      if (low_x <= high_x) glyph.strokes.push_back({{low_x - 1, high_y + 1}, {high_x + 1, low_y - 1}});
      return;
    case Mark::kBar:
      if (low_x <= high_x)
        glyph.strokes.push_back({{low_x - 2, (low_y + high_y) / 2}, {low_x + 5, (low_y + high_y) / 2}});
      return;
    case Mark::kNone:
      return;
  }
}

}  // namespace

LabelGlyph label_glyph(const HersheyGlyph& g) {
  LabelGlyph glyph;
  glyph.left = g.left;
  glyph.right = g.right;
  glyph.strokes.reserve(g.strokes.size());
  for (const auto& stroke : g.strokes) {
    std::vector<Point> points;
    points.reserve(stroke.size());
    for (const HersheyGlyph::Vertex& v : stroke)
      points.push_back({static_cast<double>(v.x), static_cast<double>(v.y)});
    glyph.strokes.push_back(std::move(points));
  }
  return glyph;
}

bool composable(char32_t character) { return recipe_of(character) != nullptr; }

bool compose_glyph(char32_t character, GlyphPieces& pieces, LabelGlyph& glyph) {
  const Recipe* r = recipe_of(character);
  if (r == nullptr) return false;
  glyph = LabelGlyph();
  double left = 1e9, right = -1e9;
  for (const Piece* piece : {&r->first, &r->second, &r->third}) {
    if (piece->code != 0 && !add_piece(*piece, pieces, glyph, left, right)) return false;
  }
  // The mark goes on the letter (for a spacing accent: on nothing, at the
  // x-height).
  if (r->mark != Mark::kNone) {
    LabelGlyph base = glyph;
    if (r->first.code == 0) base.left = r->own[0].x, base.right = r->own[0].y;
    add_mark(r->mark, glyph, base);
  }
  if (!r->own.empty()) {
    add_strokes(r->own.subspan(1), {0, 0}, glyph);
    if (r->own[0].x != r->own[0].y) left = r->own[0].x, right = r->own[0].y;
  }
  if (left > right) left = right = 0;
  glyph.left = left;
  glyph.right = right;
  return true;
}

}  // namespace vardek
