#include "metafont/compact_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "metafont/file_frame.h"
#include "geometry/polygon_fill.h"
#include "platform/io_buffer.h"
#include "platform/ordered_pool.h"

namespace vardek {

namespace {

constexpr std::string_view kCull = "cull currentpicture keeping (1,infinity);\n";

// Points of the classic reading: whole plotter units, the classic numbers.
struct ClassicNumbers {
  static constexpr PathUnits kUnits = PathUnits::kPlotterUnits;
  const CoordinateText& text;
  std::int32_t min_x;
  std::int32_t min_y;
  // Writes "(x,y)" of a record.
  char* point(char* out, const char* record) const {
    PlotCoord x, y;
    std::memcpy(&x, record + 1, sizeof x);
    std::memcpy(&y, record + 3, sizeof y);
    *out++ = '(';
    out = text.append(out, x - min_x);
    out = append_text(out, "mm,");
    out = text.append(out, y - min_y);
    return append_text(out, "mm)");
  }
};

// Points of any size and precision.
struct PreciseNumbers {
  static constexpr PathUnits kUnits = PathUnits::kExact;
  double min_x;
  double min_y;
  double scale;
  char* point(char* out, const char* record) const {
    const PathPoint p = decode_record(record, kUnits);
    *out++ = '(';
    out = format_precise_millimetres(out, (p.x - min_x) * scale);
    out = append_text(out, "mm,");
    out = format_precise_millimetres(out, (p.y - min_y) * scale);
    return append_text(out, "mm)");
  }
};

// The part of one draw statement that a chunk holds: `count` points from
// record `first` on, the first of them the statement's point `index`. A
// statement may begin in one chunk and end in a later one. Or a whole
// filled area: the chunk's fill number `fill`.
struct Piece {
  static constexpr std::uint32_t kNoFill = UINT32_MAX;
  std::uint32_t first;
  std::uint32_t count;
  std::uint32_t index;
  bool cull_before;  // (when index is 0)
  bool ends;         // the statement ends with this piece
  std::uint32_t fill = kNoFill;
};

// A filled area on its way out: its contours in thousandths of a
// millimetre, then its bands, whose text goes out before the chunk's text
// from `text_at` on.
struct FillJob {
  std::vector<GridRing> rings;
  std::vector<std::vector<GridRing>> bands;
  bool cull_before = false;
  std::size_t text_at = 0;
};

// The group a fill's contours are written in: exact pixels, and clockwise
// contours subtract.
constexpr std::string_view kFillBegin = "begingroup interim autorounding:=0; interim turningcheck:=0;\n";
constexpr std::string_view kFillEnd = "endgroup;\n";

// Writes thousandths of a millimetre as METAFONT reads them, "12.345mm",
// at `out`; returns the end.
char* append_thousandths(char* out, std::int64_t value) {
  char digits[24];
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0 || n < 4);
  if (value < 0) *out++ = '-';
  while (n > 3) *out++ = digits[--n];
  *out++ = '.';
  while (n > 0) *out++ = digits[--n];
  return append_text(out, "mm");
}

// METAFONT's main memory for the fills of a character at 600 dpi,
// estimated. While METAFONT fills a band, each of its edges takes a word
// in every pixel row it crosses, beside the picture so far and a path node
// for each point; the cull after it folds the band into the picture, whose
// rows keep a word for every change between white and black: about one
// for each pixel that an odd number of edges cross (two edges through one
// pixel, or an edge two fills share, change nothing). The peak of picture
// and band is what must fit. Marking pixels costs a step for each row an
// edge crosses; past kMaxSteps the rest counts unfolded.
class FillMemory {
 public:
  FillMemory(double width_mm, double height_mm)
      : rows_(pixels(height_mm)), columns_(pixels(width_mm)) {}

  void add(const std::vector<GridRing>& band) {
    if (bits_.empty()) bits_.assign((rows_ * columns_ + 63) / 64, 0);
    const double before = picture_;
    double rows = 0, points = 0;
    for (const GridRing& ring : band) {
      points += static_cast<double>(ring.size());
      for (std::size_t i = 0; i < ring.size(); ++i) rows += add_edge(ring[i], ring[(i + 1) % ring.size()]);
    }
    peak_ = std::max(peak_, (before + rows) * kWordsPerEdgeRow + points * kWordsPerFillPoint);
  }

  double words() const { return peak_; }

 private:
  static constexpr std::uint64_t kMaxSteps = 200000000;

  // Pixels across `mm`, with a pixel to spare on each side; no more than
  // METAFONT takes (beyond, the size warning speaks).
  static std::size_t pixels(double mm) {
    return static_cast<std::size_t>(std::min(std::fabs(mm) * kPixelsPerMm, 4096.0)) + 2;
  }

  // Marks the pixels the edge from `a` to `b` crosses, one in each row
  // whose centre line it crosses; returns the number of rows.
  double add_edge(GridPoint a, GridPoint b) {
    auto at = [](std::int64_t v) { return std::fabs(static_cast<double>(v)) / 1000 * kPixelsPerMm; };
    double xa = at(a.x), ya = at(a.y), xb = at(b.x), yb = at(b.y);
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const auto last_row = static_cast<double>(rows_ - 1), last_column = static_cast<double>(columns_ - 1);
    const double first = std::min(std::ceil(ya - 0.5), last_row), end = std::min(std::ceil(yb - 0.5), last_row);
    for (double r = first; r < end; ++r) {
      if (steps_ == kMaxSteps) {
        ++picture_;
        continue;
      }
      ++steps_;
      const auto row = static_cast<std::size_t>(r);
      const double x = xa + (xb - xa) * (r + 0.5 - ya) / (yb - ya);
      const std::size_t cell = row * columns_ + static_cast<std::size_t>(std::clamp(x, 0.0, last_column));
      const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
      bits_[cell / 64] ^= bit;
      picture_ += (bits_[cell / 64] & bit) != 0 ? 1 : -1;
    }
    return std::max(end - first, 0.0);
  }

  std::size_t rows_;
  std::size_t columns_;
  std::vector<std::uint64_t> bits_;  // pixels an odd number of edges cross, row by row
  double picture_ = 0;  // how many pixels are marked
  double peak_ = 0;
  std::uint64_t steps_ = 0;
};

// Cuts an area into bands (on a helper thread).
void cut_fill(FillJob& job, const BandLimits& limits) {
  job.bands.clear();
  print_contours(job.rings, limits, [&](const std::vector<GridRing>& band) { job.bands.push_back(band); });
  job.rings = std::vector<GridRing>();
}

// Writes the fill statements of an area, band by band, a cull between
// bands.
void write_fill(OutputFile& out, const FillJob& job) {
  bool first_band = true;
  for (const std::vector<GridRing>& band : job.bands) {
    if (first_band) {
      if (job.cull_before) out.write(kCull);
      out.write(kFillBegin);
    } else {
      out.write(kCull);
    }
    first_band = false;
    for (const GridRing& ring : band) {
      out.write("fill ");
      std::size_t column = 5;
      for (std::size_t i = 0; i < ring.size(); ++i) {
        // "(x,y)": two numbers of at most 20 digits, a sign, a point and
        // "mm" each.
        char text[64];
        char* end = text;
        *end++ = '(';
        end = append_thousandths(end, ring[i].x);
        *end++ = ',';
        end = append_thousandths(end, ring[i].y);
        *end++ = ')';
        const auto size = static_cast<std::size_t>(end - text);
        if (i > 0) {
          // "--" ends the line when the point (with its "--" or the
          // closing "--cycle;") would not fit on it.
          const std::size_t after = i + 1 < ring.size() ? 2 : 8;
          if (column + 2 + size + after > kMaxLineChars) {
            out.write("--\n  ");
            column = 2;
          } else {
            out.write("--");
            column += 2;
          }
        }
        out.write(text, size);
        column += size;
      }
      if (column + 8 > kMaxLineChars) out.write("\n  ");
      out.write("--cycle;\n");
    }
  }
  if (!first_band) out.write(kFillEnd);
}

// The longest text of a point: "(x,y)" with units, "--", a line break
// and the indent of the next line.
constexpr std::size_t kMaxPointChars = 2 * kMaxNumberChars + 8 + 2 + 3;
constexpr std::size_t kMaxPieceChars = kCull.size() + 5 + 2;

// Records read from the spool, cut into pieces of statements, and their
// text. Record 0 is a copy of the record before the chunk, where a path
// that goes on in a new statement begins.
struct Chunk {
  static constexpr std::size_t kRecords = 8192;
  IoBuffer records{(kRecords + 1) * kMaxPathRecordSize};
  std::size_t record_count = 0;  // behind record 0
  std::vector<Piece> pieces = std::vector<Piece>(kRecords + 1);
  std::size_t piece_count = 0;
  IoBuffer text{(kRecords + 1) * (kMaxPointChars + kMaxPieceChars)};
  std::size_t text_size = 0;
  std::vector<FillJob> fills;
};

// Formats the pieces of chunks; the same for every chunk, so helper
// threads share it.
template <typename Numbers>
struct StatementFormat {
  Numbers numbers;
  std::size_t points_per_line;
  BandLimits fill_limits;

  void format(Chunk& chunk) const {
    char* out = chunk.text.data();
    for (std::size_t k = 0; k < chunk.piece_count; ++k) {
      const Piece& piece = chunk.pieces[k];
      if (piece.fill != Piece::kNoFill) {
        FillJob& job = chunk.fills[piece.fill];
        job.text_at = static_cast<std::size_t>(out - chunk.text.data());
        job.cull_before = piece.cull_before;
        cut_fill(job, fill_limits);
        continue;
      }
      if (piece.index == 0) {
        if (piece.cull_before) out = append_text(out, kCull);
        out = append_text(out, "draw ");
      }
      constexpr std::size_t kSize = path_record_size(Numbers::kUnits);
      const char* record = chunk.records.data() + piece.first * kSize;
      for (std::uint32_t i = piece.index; i < piece.index + piece.count; ++i, record += kSize) {
        if (i > 0) out = append_text(out, i % points_per_line == 0 ? "--\n  " : "--");
        out = numbers.point(out, record);
      }
      if (piece.ends) out = append_text(out, ";\n");
    }
    chunk.text_size = static_cast<std::size_t>(out - chunk.text.data());
  }
};

// How many points fit on a line when no number is wider than
// `widest_number` characters.
std::size_t points_per_line(std::size_t widest_number) {
  const std::size_t point = 2 * widest_number + 8 + 2;  // (x,y) with units, then --
  return std::max<std::size_t>(1, (kMaxLineChars - 5) / point);
}

// Reads the paths back chunk by chunk and cuts them into statements, for
// the pool's helpers to format while this thread writes what they made.
// The cuts depend only on the paths, never on where chunks end.
class StatementCutter {
 public:
  // `mm_per_unit` scales the stored coordinates; `budget_mm` is the
  // vertical extent of ink, pen included, after which a cull is due.
  // A filled area's points (x, y) go to the grid as ((x - min_x) * scale,
  // (y - min_y) * scale) thousandths of a millimetre.
  struct FillGrid {
    double min_x = 0;
    double min_y = 0;
    double scale = 0;
    GridPoint to_grid(double x, double y) const {
      // Within Clipper's range whatever the drawing.
      constexpr double kLimit = 4e18;
      return {std::llround(std::clamp((x - min_x) * scale, -kLimit, kLimit)),
              std::llround(std::clamp((y - min_y) * scale, -kLimit, kLimit))};
    }
  };

  StatementCutter(OrderedPool<Chunk>& pool, OutputFile& out, PathUnits units, double mm_per_unit, double pen_mm,
                  double budget_mm, FillGrid grid, FillMemory memory)
      : pool_(pool),
        out_(out),
        units_(units),
        mm_per_unit_(std::fabs(mm_per_unit)),
        pen_mm_(pen_mm),
        budget_mm_(budget_mm),
        grid_(grid),
        memory_(std::move(memory)) {}

  // What METAFONT needs for the fills written so far, estimated in words
  // of main memory.
  double fill_words() const { return memory_.words(); }

  // Returns the number of records read back.
  std::uint64_t run(PathStore& store) {
    const std::size_t size = store.record_size();
    std::uint64_t loaded = 0;
    char last[kMaxPathRecordSize] = {};  // the record before the chunk
    for (;;) {
      while (pool_.full()) write_oldest();
      Chunk& chunk = pool_.next();
      std::memcpy(chunk.records.data(), last, size);
      chunk.record_count = out_.failed() ? 0 : store.load_records(chunk.records.data() + size, Chunk::kRecords);
      loaded += chunk.record_count;
      cut(chunk, size);
      if (chunk.record_count < Chunk::kRecords) {
        // The last statement ends with the drawing.
        if (points_ > 0) end_statement(chunk);
        if (filling_) end_fill(chunk);
        if (chunk.piece_count > 0) pool_.submit();
        break;
      }
      std::memcpy(last, chunk.records.data() + chunk.record_count * size, size);
      pool_.submit();
    }
    while (!pool_.empty()) write_oldest();
    return loaded;
  }

 private:
  void cut(Chunk& chunk, std::size_t size) {
    chunk.piece_count = 0;
    chunk.fills.clear();
    if (points_ > 0) {
      // The statement under way goes on in this chunk.
      chunk.pieces[chunk.piece_count++] = {1, 0, static_cast<std::uint32_t>(points_), false, false};
    }
    const char* records = chunk.records.data();
    double y_before = decode_record(records, units_).y;
    for (std::uint32_t r = 1; r <= chunk.record_count; ++r) {
      const auto kind = static_cast<PathKind>(records[r * size]);
      if (is_fill_kind(kind)) {
        const PathPoint p = decode_record(records + r * size, units_);
        if (kind == PathKind::kFill) {
          if (points_ > 0) end_statement(chunk);
          if (filling_) end_fill(chunk);
          filling_ = true;
        }
        if (kind != PathKind::kEdge || rings_.empty()) rings_.emplace_back();
        rings_.back().push_back(grid_.to_grid(p.x, p.y));
        continue;
      }
      if (filling_) end_fill(chunk);
      const bool line = kind == PathKind::kLine;
      const double y = decode_record(records + r * size, units_).y;
      if (!line || points_ == 0) {
        if (points_ > 0) end_statement(chunk);
        begin_statement(chunk, r);
      } else if (points_ == kMaxPathPoints) {
        // The path goes on in a new statement, from the point it got to
        // (record 0 holds it when that was the chunk before's last).
        end_statement(chunk);
        begin_statement(chunk, r - 1);
        add_point(chunk);
      }
      add_point(chunk);
      if (line) {
        ++lines_since_cull_;
        drawn_mm_ += std::fabs(y - y_before) * mm_per_unit_ + pen_mm_;
      }
      y_before = y;
    }
  }

  void begin_statement(Chunk& chunk, std::uint32_t first) {
    const bool cull = lines_since_cull_ >= kCullSegments || drawn_mm_ >= budget_mm_;
    if (cull) {
      lines_since_cull_ = 0;
      drawn_mm_ = 0;
    }
    chunk.pieces[chunk.piece_count++] = {first, 0, 0, cull, false};
  }
  void add_point(Chunk& chunk) {
    ++chunk.pieces[chunk.piece_count - 1].count;
    ++points_;
  }
  void end_statement(Chunk& chunk) {
    chunk.pieces[chunk.piece_count - 1].ends = true;
    points_ = 0;
  }
  // The fill under way is complete: a piece of its own, after the cull
  // that is due.
  void end_fill(Chunk& chunk) {
    const bool cull = lines_since_cull_ >= kCullSegments || drawn_mm_ >= budget_mm_;
    if (cull) {
      lines_since_cull_ = 0;
      drawn_mm_ = 0;
    }
    for (const GridRing& ring : rings_) {
      lines_since_cull_ += ring.size();
      for (std::size_t i = 0; i < ring.size(); ++i) {
        drawn_mm_ += static_cast<double>(std::llabs(ring[i].y - ring[(i + 1) % ring.size()].y)) / 1000;
      }
    }
    Piece piece{0, 0, 0, cull, true};
    piece.fill = static_cast<std::uint32_t>(chunk.fills.size());
    chunk.fills.push_back({std::move(rings_), {}, false, 0});
    chunk.pieces[chunk.piece_count++] = piece;
    rings_.clear();
    filling_ = false;
  }

  void write_oldest() {
    Chunk& done = pool_.oldest();
    std::size_t at = 0;
    for (FillJob& fill : done.fills) {
      out_.write_block(done.text.data() + at, fill.text_at - at);
      write_fill(out_, fill);
      for (const std::vector<GridRing>& band : fill.bands) memory_.add(band);
      fill.bands = std::vector<std::vector<GridRing>>();
      at = fill.text_at;
    }
    out_.write_block(done.text.data() + at, done.text_size - at);
    pool_.release();
  }

  OrderedPool<Chunk>& pool_;
  OutputFile& out_;
  PathUnits units_;
  double mm_per_unit_;
  double pen_mm_;
  double budget_mm_;
  std::size_t points_ = 0;  // of the statement under way; 0 when none is
  std::uint64_t lines_since_cull_ = 0;
  double drawn_mm_ = 0;  // vertical extent of the lines since the last cull
  FillGrid grid_;
  bool filling_ = false;  // a fill is under way, its contours in rings_
  std::vector<GridRing> rings_;
  FillMemory memory_;
};

template <typename Numbers>
int write_with(const Character& settings, PathStore& store, const FileIdentity& drawing, MessageSink& console,
               unsigned helpers, const std::string& width_mm, const Numbers& numbers,
               double width, std::size_t widest_number, double mm_per_unit, StatementCutter::FillGrid grid,
               double& fill_words) {
  const double budget = kCullHeights * std::max(std::fabs(static_cast<double>(settings.height_mm)), 1.0);
  const StatementFormat<Numbers> format{
      numbers, points_per_line(widest_number),
      BandLimits{kMaxFillPoints, static_cast<std::int64_t>(budget * 1000), kMinBandThousandths}};
  if (store.record_count() <= Chunk::kRecords) helpers = 0;
  OrderedPool<Chunk> pool(helpers, 2, [&format](Chunk& chunk) { format.format(chunk); });
  return write_metafont_file(settings, width_mm, drawing, store.spool_fd(), console, [&](OutputFile& out) {
    if (!store.start_reading()) return BodyResult::kSpoolUnreadable;
    StatementCutter cutter(pool, out, store.units(), mm_per_unit, std::strtod(settings.pen_mm.c_str(), nullptr),
                           budget, grid, FillMemory(width, settings.height_mm));
    const std::uint64_t loaded = cutter.run(store);
    fill_words = cutter.fill_words();
    if (store.read_failed() || (!out.failed() && loaded != store.record_count())) {
      return BodyResult::kSpoolUnreadable;
    }
    return BodyResult::kWritten;
  });
}

// The width of `value` as format_millimetres or format_precise_millimetres
// writes it, with room for a sign.
std::size_t number_width(double value) {
  char text[kMaxNumberChars];
  return static_cast<std::size_t>(format_precise_millimetres(text, std::fabs(value)) - text) + 1;
}

}  // namespace

int write_compact(const Character& settings, PathStore& store, const FileIdentity& drawing, MessageSink& console,
                  unsigned helpers) {
  const PathExtent& e = store.extent();
  if (!e.empty() && e.max_y == e.min_y) {
    console.print("\n\n- Zeichnung hat keine Hoehe\n");
    return 1;
  }
  const double height = settings.height_mm;
  double width;
  double fill_words = 0;
  int status;
  if (store.units() == PathUnits::kPlotterUnits) {
    DrawingExtent extent;
    if (!e.empty()) {
      extent.include(static_cast<PlotCoord>(e.min_x), static_cast<PlotCoord>(e.min_y));
      extent.include(static_cast<PlotCoord>(e.max_x), static_cast<PlotCoord>(e.max_y));
    }
    const CharacterScale cs = compute_scale(extent, settings.height_mm);
    CoordinateText text(cs.scale, std::max(extent.span_x(), extent.span_y()));
    width = cs.width_mm;
    const double widest = std::max(std::fabs(width), std::fabs(height));
    status = write_with(settings, store, drawing, console, helpers, millimetres_text(cs.width_mm),
                        ClassicNumbers{text, extent.min_x, extent.min_y}, width, number_width(widest) + 1, cs.scale,
                        StatementCutter::FillGrid{}, fill_words);
  } else if (e.empty()) {
    width = height;
    status = write_with(settings, store, drawing, console, helpers, millimetres_text(settings.height_mm),
                        PreciseNumbers{0, 0, 0}, width, number_width(height), 0, StatementCutter::FillGrid{},
                        fill_words);
  } else {
    const double span_x = e.max_x - e.min_x;
    const double span_y = e.max_y - e.min_y;
    width = span_x * height / span_y;
    const double scale = height / span_y;
    status = write_with(settings, store, drawing, console, helpers, precise_millimetres_text(width),
                        PreciseNumbers{e.min_x, e.min_y, scale}, width,
                        number_width(std::max(std::fabs(width), std::fabs(height))), scale,
                        StatementCutter::FillGrid{e.min_x, e.min_y, scale * 1000}, fill_words);
  }
  if (status != 0) return status;
  // What METAFONT will make of the file, said while it is still fresh.
  const double reach = std::max(std::fabs(width), std::fabs(height)) +
                       std::strtod(settings.pen_mm.c_str(), nullptr) / 2;
  if (!(reach < kMaxMetafontMm)) {
    console.print("- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi nicht: mit dem Stift reicht es " +
                  precise_millimetres_text(reach) + " mm weit, hoechstens " + precise_millimetres_text(kMaxMetafontMm) +
                  " mm gehen (kleinere Zeichnungshoehe oder niedrigere Aufloesung)\n");
  }
  if (fill_words > kMetafontMainMemory) {
    console.print("- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi wohl nicht: die Flaechen brauchen etwa " +
                  std::to_string(static_cast<std::uint64_t>(fill_words)) + " Worte Hauptspeicher, " +
                  std::to_string(kMetafontMainMemory) +
                  " sind vorhanden (kleinere Zeichnungshoehe, niedrigere Aufloesung oder mehr Speicher: "
                  "main_memory=8000000)\n");
  }
  if (store.record_count() == 0) {
    console.print("- Warnung: Die Zeichnung hinterlaesst keine Tinte (leere Datei, kein HPGL, "
                  "Stift nur oben oder SP0)\n");
  }
  return 0;
}

}  // namespace vardek
