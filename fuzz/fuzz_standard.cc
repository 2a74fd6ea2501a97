// Fuzz target: arbitrary bytes read the standard way, as HP-GL/2, and
// written as compact METAFONT. The first byte chooses the height; the rest
// is the drawing. What must always hold:
// - no crash, no hang, memory bounded (libFuzzer's limits watch these);
// - every point of ink is finite and inside the documented range;
// - drawn solid, a curve statement never makes more chords than its chord
//   angle allows (1440 at most), a Bezier statement at most 256 segments a
//   curve, the polygon buffer never holds more than its limit, and a
//   label draws at most its limit of characters;
// - the ink stays within its budget (a lower one than the program's, so
//   that small drawings exhaust it too), and whether exhausted or not it
//   is made of paths of a start and lines, and of fills of contours of
//   three points or more;
// - the drawing read in pieces by helper threads gives the same ink as
//   read in one piece by one thread;
// - the METAFONT text is complete and well formed: the head, draw (or
//   undraw) statements of at most 100 points on lines of at most 100
//   characters (for numbers of sane size), culls, pickups of pens, the
//   tail; or, for a drawing without height, the writer says so and writes
//   nothing;
// - every fill is a group of closed contours (fill, or unfill for erasing
//   ink) of three points or more, in bands with culls only between them,
//   no two edges of a band crossing; the bands of a fill hold at most
//   twice its points (and a few more);
// - every shade is a group of lines of two points, culls between them;
// - the ink's records say what the text may hold: a pickup only after an
//   ink record, and each changes the width in hand and is no thinner than
//   the character's pen; undraw and unfill only for erasing ink; shades
//   only for fills in a tone between 0 and 1, no more of them than such
//   fills; a cull wherever the ink turns from drawing to erasing or back;
// - the text is bounded by the ink and the shades' lines: a few hundred
//   bytes a point or line.
//
// Until the reading sets inks of its own on every drawing that asks for
// them, a third of the runs mix inks in (InkMixer), so that the writer's
// pens, erasing and shades are fuzzed all the same.

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "metafont/compact_writer.h"
#include "fuzz_support.h"
#include "metafont_text.h"
#include "standard/labels.h"
#include "standard/plotter.h"
#include "standard/parallel_scan.h"
#include "standard/scanner.h"
#include "store/path_store.h"
#include "platform/byte_source.h"

namespace {

using namespace vardek;
using fuzz::check;
using fuzz::MetafontText;
using fuzz::read_all;

// The ink budget here: what the program allows would take the target
// seconds a run under the sanitizers, and only drawings of megabytes
// would exhaust it.
constexpr std::uint64_t kInkPoints = 50000;

// A point of ink becomes at most two points of text (a fill's bands hold
// at most twice its points; a draw statement starts with the point the one
// before ended with), each at most 141 characters with its "--" and a line
// break; a statement, contour or band it begins adds a cull and a few
// words. The head takes a few hundred bytes.
constexpr std::size_t kTextPerInkPoint = 512;
constexpr std::size_t kTextHead = 4096;

// The points a fill's bands may hold beyond twice the fill's.
constexpr std::uint64_t kFillSlack = 4;

// The shades' lines here, and the most text each may take: two points, a
// cull and a few words.
constexpr std::uint64_t kShadeLines = 20000;
constexpr std::size_t kTextPerShadeLine = 512;

// Mixes inks into what the plotter draws, the same for the same calls:
// before every fill and every fourth path (so that no path breaks), one
// from a table of widths (in the drawing's units) and tones, in an order
// of its own.
struct InkMixer : PathSink {
  PathSink& next;
  bool on;
  std::uint32_t state = 1;
  std::uint64_t starts = 0;
  std::uint64_t mixed = 0;
  InkMixer(PathSink& n, bool mixing) : next(n), on(mixing) {}
  void mix() {
    static constexpr double kWidths[] = {0, 0.5, 3, 40, 400, 1e9};
    static constexpr InkTone kTones[] = {
        InkTone::draw(),     InkTone::erase(),     InkTone::shade(0), InkTone::shade(0.02), InkTone::shade(0.3),
        InkTone::shade(0.5), InkTone::shade(0.97), InkTone::erase(),  InkTone::pattern(3),  InkTone::pattern(6)};
    state = state * 1103515245u + 12345u;
    next.set_ink(kWidths[(state >> 8) % std::size(kWidths)], kTones[(state >> 16) % std::size(kTones)]);
    ++mixed;
  }
  void move_to(double x, double y) override {
    if (on && starts++ % 4 == 0) mix();
    next.move_to(x, y);
  }
  void line_to(double x, double y) override { next.line_to(x, y); }
  void fill_point(PathKind kind, double x, double y) override {
    if (on && kind == PathKind::kFill) mix();
    next.fill_point(kind, x, y);
  }
  void set_ink(double width, InkTone tone) override { next.set_ink(width, tone); }
};

// Keeps every point handed on, and passes it to the store.
struct Witness : PathSink {
  PathSink* next = nullptr;
  std::vector<PathPoint> points;
  void move_to(double x, double y) override {
    points.push_back({PathKind::kStart, x, y});
    if (next) next->move_to(x, y);
  }
  void line_to(double x, double y) override {
    points.push_back({PathKind::kLine, x, y});
    if (next) next->line_to(x, y);
  }
  void fill_point(PathKind kind, double x, double y) override {
    points.push_back({kind, x, y});
    if (next) next->fill_point(kind, x, y);
  }
  void set_ink(double width, InkTone tone) override {
    points.push_back({PathKind::kInk, width, tone.record()});
    if (next) next->set_ink(width, tone);
  }
};

// Passes statements to the plotter and checks how much ink each one made.
struct Limits : Hpgl2Handler {
  Hpgl2Plotter& plotter;
  Witness& witness;
  Limits(Hpgl2Plotter& p, Witness& w) : plotter(p), witness(w) {}

  void statement(Mnemonic m, const double* v, std::size_t n, bool first, bool more) override {
    plotter.finish();  // everything before reaches the witness
    const std::size_t before = witness.points.size();
    plotter.statement(m, v, n, first, more);
    plotter.finish();
    const std::size_t made = witness.points.size() - before;
    switch (m) {
      case mnemonic("AA"): case mnemonic("AR"): case mnemonic("AT"): case mnemonic("RT"):
      case mnemonic("CI"): case mnemonic("EW"): case mnemonic("WG"):
        // A start and a line per chord; a wedge adds its two radii. (In a
        // line pattern every dash is a stroke of its own.)
        if (plotter.solid_lines()) check(made <= 2 * (1440 + 3), "chords per curve");
        break;
      case mnemonic("BZ"): case mnemonic("BR"):
        if (plotter.solid_lines()) check(made <= 2 * (256 * (n / 6) + 1), "segments per Bezier statement");
        break;
      default:
        break;
    }
    check(plotter.polygon().size() <= kMaxPolygonPoints, "polygon buffer limit");
  }
  void label_begin() override {
    plotter.label_begin();
    label_ink = 0;
  }
  void label(std::string_view text, bool ends) override {
    plotter.finish();
    const std::size_t before = witness.points.size();
    plotter.label(text, ends);
    plotter.finish();
    label_ink += witness.points.size() - before;
    // A glyph has at most 999 vertices, each a start or a line.
    check(label_ink <= kMaxLabelCharacters * 2 * 999, "ink per label");
  }
  std::size_t label_ink = 0;
  void terminator(char t, bool printed) override { plotter.terminator(t, printed); }
  void symbol_mode(char c) override { plotter.symbol_mode(c); }
  void encoded_begin() override { plotter.encoded_begin(); }
  void encoded_step(const EncodedStep& s) override { plotter.encoded_step(s); }
  void encoded_end() override { plotter.encoded_end(); }
  void reset() override { plotter.reset(); }
};

// Whether two edges of the contours cross (meeting at a point is fine).
// Clipper rounds the points it makes to the grid, so where two edges run
// side by side less than a unit or two apart (a sliver, or an edge passing
// close to a point), they may end up crossing: a crossing where an end of
// one edge lies within two units of the other edge's line is rounding, and
// the area on the wrong side is a sliver no wider than that.
bool edges_cross(const std::vector<std::vector<std::pair<long long, long long>>>& contours) {
  struct Edge {
    long long ax, ay, bx, by;
  };
  std::vector<Edge> edges;
  for (const auto& ring : contours) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const auto& a = ring[i];
      const auto& b = ring[(i + 1) % ring.size()];
      edges.push_back({a.first, a.second, b.first, b.second});
    }
  }
  auto cross = [](long long ax, long long ay, long long bx, long long by, long long cx, long long cy) {
    return static_cast<__int128>(bx - ax) * (cy - ay) - static_cast<__int128>(by - ay) * (cx - ax);
  };
  auto sign = [](__int128 d) { return (d > 0) - (d < 0); };
  // The distance of (cx, cy) from the line through a and b.
  auto distance = [&](long long ax, long long ay, long long bx, long long by, long long cx, long long cy) {
    return std::fabs(static_cast<double>(cross(ax, ay, bx, by, cx, cy))) /
           std::hypot(static_cast<double>(bx - ax), static_cast<double>(by - ay));
  };
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const Edge& e = edges[i];
      const Edge& f = edges[j];
      if (sign(cross(e.ax, e.ay, e.bx, e.by, f.ax, f.ay)) * sign(cross(e.ax, e.ay, e.bx, e.by, f.bx, f.by)) >= 0 ||
          sign(cross(f.ax, f.ay, f.bx, f.by, e.ax, e.ay)) * sign(cross(f.ax, f.ay, f.bx, f.by, e.bx, e.by)) >= 0) {
        continue;
      }
      const double nearest = std::min({distance(e.ax, e.ay, e.bx, e.by, f.ax, f.ay),
                                       distance(e.ax, e.ay, e.bx, e.by, f.bx, f.by),
                                       distance(f.ax, f.ay, f.bx, f.by, e.ax, e.ay),
                                       distance(f.ax, f.ay, f.bx, f.by, e.bx, e.by)});
      if (nearest > 2) return true;
    }
  }
  return false;
}

// Whether the ink is made of paths (a start, then lines) and fills (a
// first point, edges, further contours), every contour of three points or
// more.
bool well_formed(const std::vector<PathPoint>& points) {
  PathKind before = PathKind::kLine;  // as after a complete path
  std::size_t contour = 0;            // points of the contour under way
  for (const PathPoint& p : points) {
    if (before == PathKind::kStart && p.kind != PathKind::kLine) return false;
    if (is_fill_kind(before) && p.kind != PathKind::kEdge && contour < 3) return false;
    switch (p.kind) {
      case PathKind::kStart:
      case PathKind::kFill:
        break;
      case PathKind::kLine:
        if (before != PathKind::kStart && before != PathKind::kLine) return false;
        break;
      case PathKind::kContour:
      case PathKind::kEdge:
        if (!is_fill_kind(before)) return false;
        break;
      case PathKind::kInk:
        break;
    }
    contour = p.kind == PathKind::kEdge ? contour + 1 : 1;
    before = p.kind;
  }
  return before != PathKind::kStart && (!is_fill_kind(before) || contour >= 3);
}

// One fill group of the compact text, after its "begingroup" line: bands
// of contours, a cull between bands, "endgroup;" at the end; every
// contour closed, of three points or more, no two edges of a band
// crossing (checked where the numbers are of sane size and the band is
// small enough to check pair by pair), each a fill statement, or each an
// unfill statement when `erase`. Gives the points the group holds.
std::uint64_t read_fill_group(MetafontText& mf, std::string_view cull, bool sane, bool erase) {
  std::uint64_t group_points = 0;
  std::vector<std::vector<std::pair<long long, long long>>> band;
  auto check_band = [&] {
    check(!band.empty(), "a band has contours");
    std::size_t edges = 0;
    for (const auto& ring : band) edges += ring.size();
    if (sane && edges <= 3000) check(!edges_cross(band), "contours do not cross");
    band.clear();
  };
  for (;;) {
    if (mf.literal("endgroup;\n")) {
      check_band();
      return group_points;
    }
    if (mf.literal(cull)) {
      check_band();
      continue;
    }
    check(mf.literal(erase ? "unfill " : "fill "), "a fill statement, or unfill throughout");
    band.emplace_back();
    for (;;) {
      long long x = 0, y = 0;
      check(mf.point(x, y), "a point of a fill");
      band.back().emplace_back(x, y);
      if (mf.literal("--cycle;\n") || mf.literal("\n  --cycle;\n")) break;
      check(mf.literal("--"), "points of a fill joined");
      mf.literal("\n  ");
    }
    check(band.back().size() >= 3, "a contour has three points");
    group_points += band.back().size();
  }
}

// One draw statement of the compact text, after its "draw ": a path of
// two points up to the most a statement may hold. Gives its lines.
std::uint64_t read_draw(MetafontText& mf) {
  std::size_t points = 0;
  for (;;) {
    check(mf.point(), "a point");
    ++points;
    if (mf.literal(";\n")) break;
    check(mf.literal("--"), "points joined");
    mf.literal("\n  ");
  }
  check(points >= 2 && points <= kMaxPathPoints, "points per statement");
  return points - 1;
}

// One shade group of the compact text, after its "begingroup % shade"
// line: draw statements of two points, a cull between some of them,
// "endgroup;" at the end. Gives its lines.
std::uint64_t read_shade_group(MetafontText& mf, std::string_view cull) {
  std::uint64_t lines = 0;
  for (;;) {
    if (mf.literal("endgroup;\n")) break;
    if (lines > 0 && mf.literal(cull)) check(!mf.next_is(cull) && !mf.next_is("endgroup"), "a cull between lines");
    check(mf.literal("draw ") && mf.point() && mf.literal("--"), "a line of a shade");
    mf.literal("\n  ");
    check(mf.point() && mf.literal(";\n"), "a line of a shade ends");
    ++lines;
  }
  check(lines > 0, "a shade has lines");
  return lines;
}

// What the body of a compact METAFONT file holds.
struct CompactBody {
  std::uint64_t lines = 0;                 // of all draw and undraw statements
  std::vector<std::uint64_t> fill_groups;  // the points of each fill group
  std::uint64_t pickups = 0;
  std::uint64_t erasing = 0;  // undraw statements and unfill groups
  std::uint64_t shades = 0;
  std::uint64_t shade_lines = 0;
};

// The body of a compact METAFONT file, between head and tail: draw and
// undraw statements, fill and shade groups, culls and pickups between
// them; a cull, and no more than one, between a statement that draws and
// one that erases, either way round; each pickup another width than the
// pen in hand (the head's of 0.3 mm at first), and none thinner.
CompactBody read_compact_body(MetafontText& mf, bool sane) {
  constexpr std::string_view kCull = "cull currentpicture keeping (1,infinity);\n";
  CompactBody body;
  std::string held = "0.300";
  enum { kNothing, kDrew, kErased } last = kNothing;
  bool culled = false;  // since the last statement
  for (;;) {
    if (mf.literal(kCull)) {
      check(!mf.next_is(kCull), "no two culls in a row");
      culled = true;
    }
    if (mf.literal("pickup pencircle scaled ")) {
      const std::size_t at = mf.position();
      check(mf.number(), "a pickup's width");
      const std::string width = mf.text().substr(at, mf.position() - at);
      check(mf.literal("mm;\n"), "a pickup ends");
      check(width != held, "a pickup changes the pen");
      check(std::strtod(width.c_str(), nullptr) >= 0.3, "no pen thinner than the character's");
      held = width;
      ++body.pickups;
      continue;
    }
    bool erase = false;
    if (mf.literal("begingroup interim autorounding:=0; interim turningcheck:=0;\n")) {
      erase = mf.next_is("unfill ");
      body.fill_groups.push_back(read_fill_group(mf, kCull, sane, erase));
    } else if (mf.literal("begingroup % shade\n")) {
      ++body.shades;
      body.shade_lines += read_shade_group(mf, kCull);
    } else if (mf.literal("draw ")) {
      body.lines += read_draw(mf);
    } else if (mf.literal("undraw ")) {
      erase = true;
      body.lines += read_draw(mf);
    } else {
      return body;
    }
    body.erasing += erase;
    if ((last == kDrew && erase) || (last == kErased && !erase)) check(culled, "a cull where the ink turns");
    last = erase ? kErased : kDrew;
    culled = false;
  }
}

// The fill groups of the text are the fills of the ink in order, less
// those that left nothing (an area of no size): each group belongs to a
// fill of at least half its points, matched to the first such fill after
// the last group's (the earliest match leaves the most fills for the
// groups after it).
void check_fill_groups(const std::vector<std::uint64_t>& groups, const std::vector<PathPoint>& ink) {
  std::vector<std::uint64_t> fill_points;  // of each fill of the ink
  for (const PathPoint& p : ink) {
    if (p.kind == PathKind::kFill) fill_points.push_back(0);
    if (is_fill_kind(p.kind)) ++fill_points.back();
  }
  std::size_t next_fill = 0;
  for (const std::uint64_t points : groups) {
    while (next_fill < fill_points.size() && points > 2 * fill_points[next_fill] + kFillSlack) ++next_fill;
    check(next_fill < fill_points.size(), "bands of a fill at most twice its points");
    ++next_fill;
  }
}

// Every line of the text but the comment is at most kMaxLineChars long.
void check_line_lengths(const std::string& mf) {
  std::size_t start = 0;
  for (std::size_t nl; (nl = mf.find('\n', start)) != std::string::npos; start = nl + 1) {
    check(nl - start <= kMaxLineChars || start == 0, "line length");
  }
}

// The size of the file behind `fd`, or SIZE_MAX.
std::size_t file_size(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : SIZE_MAX;
}

}  // namespace

// A METAFONT file beyond what the budget's ink can make stops the run
// (libFuzzer reports the signal a file too big raises): a bomb is found
// before it fills the memory the file lives in.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const rlim_t most = kTextHead + kTextPerInkPoint * kInkPoints * 2 + kTextPerShadeLine * kShadeLines;
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > most)) {
    limit.rlim_cur = most;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int height = data[0] % 200 - 20;
  const std::string_view drawing(reinterpret_cast<const char*>(data) + 1, size - 1);

  fuzz::NoDots dots;
  Progress progress(dots);
  const int spool = ::memfd_create("spool", MFD_CLOEXEC);
  const int metafont = ::memfd_create("metafont", MFD_CLOEXEC);
  check(spool >= 0 && metafont >= 0, "memfd");
  PathStore store(spool, progress, PathUnits::kExact);

  // One thread, pieces of a few bytes, every statement watched.
  Witness witness;
  witness.next = &store;
  const bool mixing = size % 3 == 0;
  InkMixer mixer(witness, mixing);
  bool exhausted = false;
  {
    Hpgl2Plotter plotter(mixer, HersheyFont::path_of("rowmans"), kInkPoints);
    Limits limits(plotter, witness);
    Hpgl2Scanner scanner(limits);
    const std::size_t piece = 1 + size % 13;
    for (std::size_t at = 0; at < drawing.size(); at += piece) {
      scanner.feed(drawing.data() + at, std::min(piece, drawing.size() - at));
    }
    scanner.finish();
    plotter.finish();
    check(witness.points.size() <= kInkPoints + mixer.mixed, "ink within the budget");
    exhausted = plotter.ink_exhausted();
  }
  check(well_formed(witness.points), "paths and contours well formed");
  check(store.flush(), "spool write");
  for (const PathPoint& p : witness.points) {
    check(std::isfinite(p.x) && std::isfinite(p.y), "finite points");
    check(std::fabs(p.x) <= kMaxPlotterUnits && std::fabs(p.y) <= kMaxPlotterUnits, "points in range");
  }

  // Helper threads, blocks cut anywhere: the same ink. (Every block is a
  // job handed to a helper: blocks of a byte or two would take a large
  // drawing seconds under the sanitizers.)
  {
    Witness helped;
    InkMixer helped_mixer(helped, mixing);
    Hpgl2Plotter plotter(helped_mixer, HersheyFont::path_of("rowmans"), kInkPoints);
    MemorySource source(drawing, 1 + size % 37 + size / 256);
    check(scan_drawing(source, plotter, 2), "scan_drawing");
    plotter.finish();
    check(helped.points == witness.points, "helpers draw the same");
    check(plotter.ink_exhausted() == exhausted, "helpers exhaust the ink alike");
  }

  const Character settings{"in.plt", "/proc/self/fd/" + std::to_string(metafont), "\"Z\"", static_cast<float>(height), {}};
  // The program refuses a drawing that exhausted the ink; its store is
  // written here all the same, as the writer must take any store.
  CompactWriter writer(settings, store, 2, kShadeLines);
  const bool lacks_height = writer.lacks_height();
  const WriteOutcome outcome = writer.write(FileIdentity{}).outcome;
  check(
      file_size(metafont) <= kTextHead + kTextPerInkPoint * witness.points.size() + kTextPerShadeLine * kShadeLines,
      "text bounded by the ink");
  const std::string mf = read_all(metafont);
  ::close(spool);
  ::close(metafont);

  const PathExtent& e = store.extent();
  if (!e.empty() && e.max_y == e.min_y) {
    fuzz::check_no_height(lacks_height && outcome == WriteOutcome::kNoHeight, mf);
    return 0;
  }
  check(!lacks_height && outcome == WriteOutcome::kWritten, "outcome");
  MetafontText written(mf);
  fuzz::check_head(written, settings.metafont_name, "in.plt");
  // Numbers of sane size keep lines short (absurd drawings make numbers of
  // dozens of digits).
  const bool sane = !(e.max_x - e.min_x > 1e6 * (e.max_y - e.min_y));
  const CompactBody body = read_compact_body(written, sane);
  fuzz::check_tail(written);
  std::uint64_t drawn = 0, filled = 0, inks = 0, erasing = 0, shaded = 0;
  InkTone tone;
  for (const PathPoint& p : witness.points) {
    drawn += p.kind == PathKind::kLine;
    filled += p.kind == PathKind::kFill;
    // A shade, or the lines of a PCL pattern.
    shaded += p.kind == PathKind::kFill &&
              ((tone.kind() == InkTone::Kind::kShade && !tone.blank()) || tone.kind() == InkTone::Kind::kPattern);
    inks += p.kind == PathKind::kInk;
    if (p.kind == PathKind::kInk) tone = InkTone::from_record(p.y);
    erasing += p.kind == PathKind::kInk && tone.erases();
  }
  check(body.lines == drawn, "every line written once");
  check(body.fill_groups.size() + body.shades <= filled, "no fill made up");
  check(inks > 0 || body.pickups == 0, "pickups only after inks");
  check(erasing > 0 || body.erasing == 0, "erasing only for erasing ink");
  check(body.shades <= shaded, "shades only for fills in a tone or a pattern");
  check(body.shade_lines <= kShadeLines, "shade lines within their bound");
  check_fill_groups(body.fill_groups, witness.points);
  if (sane) check_line_lengths(mf);
  return 0;
}
