// GF files read, METAFONT run and its pictures compared (contracts in
// gf_compare.h); tested in tests/support/gf_compare_test.cc.

#include "support/gf_compare.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "support/test_support.h"

namespace vardek::test {

// A negative width or height is clamped to zero, so the frame is then empty and the byte vector's
// size, width times height, never underflows.
Bitmap::Bitmap(int min_x, int min_y, int width, int height)
    : min_x_(min_x),
      min_y_(min_y),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bits_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

Bitmap Bitmap::from_rows(const std::vector<std::string>& rows, int min_x, int min_y) {
  // The frame is as wide as the longest row; shorter rows leave their missing right-hand pixels
  // white.
  std::size_t width = 0;
  for (const std::string& row : rows) width = std::max(width, row.size());
  const int height = static_cast<int>(rows.size());
  Bitmap bitmap(min_x, min_y, static_cast<int>(width), height);
  for (int r = 0; r < height; ++r) {
    const std::string& row = rows[static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Text row r counts from the top, so it lands on y = min_y + height - 1 - r: with two rows
      // and min_y -2, row 0 becomes y -1 and row 1 becomes y -2.
      if (row[c] == '*' || row[c] == '#') bitmap.set(min_x + static_cast<int>(c), min_y + height - 1 - r);
    }
  }
  return bitmap;
}

void Bitmap::set_run(int x0, int x1, int y) {
  // fill_n does not check bounds, so the caller must keep x0..x1 inside row y. An empty or
  // reversed run writes nothing.
  if (x1 > x0) std::fill_n(bits_.begin() + static_cast<std::ptrdiff_t>(index(x0, y)), x1 - x0, std::uint8_t{1});
}

// set and set_run only ever store 1, so counting the bytes equal to 1 counts the black pixels.
std::int64_t Bitmap::black_count() const { return std::count(bits_.begin(), bits_.end(), std::uint8_t{1}); }

namespace {

// The bytes of a GF file read one command at a time (big-endian numbers).
class GfBytes {
 public:
  explicit GfBytes(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  std::uint32_t unsigned_number(int size) {
    // The remaining length is checked before any byte is consumed, so a truncated number throws
    // instead of reading past the end.
    if (bytes_.size() - at_ < static_cast<std::size_t>(size)) throw std::runtime_error("GF file ends in a command");
    std::uint32_t value = 0;
    // Most significant byte first: the bytes 1, 2 with size 2 give 258.
    for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at_++]);
    return value;
  }
  // The four bytes are reinterpreted as two's complement: 255 255 255 254 gives -2.
  std::int32_t signed_number() { return static_cast<std::int32_t>(unsigned_number(4)); }
  void skip(std::size_t count) {
    // The check subtracts from the size rather than adding to at_, so a huge count cannot wrap
    // around.
    if (bytes_.size() - at_ < count) throw std::runtime_error("GF file ends in a special");
    at_ += count;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// GF's commands (the numbers gftype's documentation gives them).
enum GfCommand : std::uint32_t {
  // Opcodes 0..63 are paint_0..paint_63 and carry their run length in the opcode itself.
  // paint1..paint3 (64..66) are followed by a 1- to 3-byte length.
  kPaint1 = 64,
  kPaint3 = 66,
  kBoc = 67,
  kBoc1 = 68,
  kEoc = 69,
  kSkip0 = 70,
  kSkip3 = 73,
  kNewRow0 = 74,
  // new_row_0..new_row_164 occupy 74..238, and the opcode minus 74 is the starting column offset.
  kNewRow164 = 238,
  kXxx1 = 239,
  kXxx4 = 242,
  kYyy = 243,
  kNoOp = 244,
  kPre = 247,
  kPost = 248,
  kGfId = 131,
};

// Paints the rows of the character whose boc command has just been read,
// up to its eoc.
void paint_character(GfBytes& in, Bitmap& bitmap, int min_m, int max_m, int min_n) {
  // Wide enough that no run of paints of a damaged file overflows them.
  std::int64_t m = min_m;
  // GF paints rows from the top down. Because the bitmap's frame starts at min_n and spans the
  // declared rows, this is max_n.
  std::int64_t n = bitmap.min_y() + bitmap.height() - 1;
  // Each row begins in white, so the first paint is a white run, and it may have length 0.
  bool black = false;
  for (;;) {
    const std::uint32_t op = in.unsigned_number(1);
    if (op <= kPaint3) {
      // For paint1..paint3 the length takes op - 63 bytes: opcode 65 reads 2.
      const std::int64_t d = op < kPaint1 ? op : in.unsigned_number(static_cast<int>(op - kPaint1 + 1));
      if (black && d > 0) {
        // Only black runs are checked. m starts at min_m and only grows, and n starts at the top
        // and only falls, so the right and bottom edges are the only edges a run can cross.
        if (m + d - 1 > max_m || n < min_n)
          throw std::runtime_error("GF file paints outside its character's frame");
        // The run's end is exclusive, so a run of d pixels from m covers m..m+d-1.
        bitmap.set_run(static_cast<int>(m), static_cast<int>(m + d), static_cast<int>(n));
      }
      m += d;
      black = !black;
    } else if (op == kEoc) {
      return;
    } else if (op >= kSkip0 && op <= kSkip3) {
      // skip0 moves down one row. skip1..skip3 read a count of further rows to pass: skip1 with 1
      // lowers n by 2. The new row starts white at min_m.
      n -= 1 + (op == kSkip0 ? 0 : in.unsigned_number(static_cast<int>(op - kSkip0)));
      m = min_m;
      black = false;
    } else if (op >= kNewRow0 && op <= kNewRow164) {
      n -= 1;
      // new_row_k starts the row below at column min_m + k, with black first.
      m = std::int64_t{min_m} + (op - kNewRow0);
      black = true;
    } else if (op >= kXxx1 && op <= kXxx4) {
      // Specials are skipped by their length prefix, which is 1 to 4 bytes.
      in.skip(in.unsigned_number(static_cast<int>(op - kXxx1 + 1)));
    } else if (op == kYyy) {
      in.skip(4);
    } else if (op != kNoOp) {
      // Any other opcode throws here, including boc or post before the eoc.
      throw std::runtime_error("GF file has command " + std::to_string(op) + " inside a character");
    }
  }
}

}  // namespace

Bitmap decode_gf(std::string_view bytes) {
  GfBytes in(bytes);
  // Short-circuit evaluation reads the identification byte only after pre has matched.
  if (in.unsigned_number(1) != kPre || in.unsigned_number(1) != kGfId) throw std::runtime_error("not a GF file");
  // The preamble's comment is skipped by its one-byte length.
  in.skip(in.unsigned_number(1));
  while (!in.done()) {
    const std::uint32_t op = in.unsigned_number(1);
    int min_m = 0, max_m = 0, min_n = 0, max_n = 0;
    if (op == kBoc) {
      // boc's frame follows these two 4-byte fields as four signed numbers.
      in.skip(8);  // the character's code and the pointer to the one before
      min_m = in.signed_number();
      max_m = in.signed_number();
      min_n = in.signed_number();
      max_n = in.signed_number();
    } else if (op == kBoc1) {
      in.skip(1);
      // boc1 gives one-byte unsigned deltas and maxima. With 2, 2, 1, 1 the frame is m 0..2 and n
      // 0..1.
      const int del_m = static_cast<int>(in.unsigned_number(1));
      max_m = static_cast<int>(in.unsigned_number(1));
      const int del_n = static_cast<int>(in.unsigned_number(1));
      max_n = static_cast<int>(in.unsigned_number(1));
      min_m = max_m - del_m;
      min_n = max_n - del_n;
    } else if (op >= kXxx1 && op <= kXxx4) {
      in.skip(in.unsigned_number(static_cast<int>(op - kXxx1 + 1)));
      continue;
    } else if (op == kYyy) {
      in.skip(4);
      continue;
    } else if (op == kNoOp) {
      continue;
    } else if (op == kPost) {
      break;
    } else {
      throw std::runtime_error("GF file has command " + std::to_string(op) + " between characters");
    }
    // A frame with max below min ends up with a negative width or height, which the constructor
    // clamps to empty.
    Bitmap bitmap(min_m, min_n, max_m - min_m + 1, max_n - min_n + 1);
    paint_character(in, bitmap, min_m, max_m, min_n);
    // Only the first character is decoded, and everything after its eoc is left unread.
    return bitmap;
  }
  // The loop reaches here when the bytes end, or post comes, before any boc.
  throw std::runtime_error("GF file holds no character");
}

Bitmap read_gf(const std::string& path) {
  if (!file_exists(path)) throw std::runtime_error("no GF file " + path);
  return decode_gf(read_file(path));
}

Bitmap metafont_glyph(const std::string& source, int mag, const std::string& work) {
  const std::filesystem::path path = std::filesystem::absolute(source);
  const std::string name = path.stem().string();
  const std::string log = work + "/" + name + ".log";
  // The GF extension carries the resolution: mag 2 gives name.1200gf.
  const std::string gf = work + "/" + name + "." + std::to_string(600 * mag) + "gf";
  // Stale outputs are removed first, so a run that writes nothing cannot be mistaken for success
  // by the existence checks below.
  std::filesystem::remove(log);
  std::filesystem::remove(gf);
  // The input path is absolute and has no extension, because METAFONT runs with work as its
  // directory.
  const std::string input = (path.parent_path() / name).string();
  run_program("/usr/bin/env",
              {"env", "mf", "\\mode=ljfour; mag=" + std::to_string(mag) + "; batchmode; input " + input},
              {.cwd = work});
  if (!file_exists(log)) throw std::runtime_error("METAFONT wrote no log for " + source);
  const std::string text = read_file(log);
  // A line of METAFONT's log that starts with "!" reports an error. Only the first one goes into
  // the message, cut at the end of its line.
  const std::size_t error = text.find("\n!");
  if (error != std::string::npos) {
    throw std::runtime_error("METAFONT fails on " + source + ": " +
                             text.substr(error + 1, text.find('\n', error + 1) - error - 1));
  }
  return read_gf(gf);
}

namespace {

// Squared distances in a frame of w by h pixels: the largest, over the
// pixels where `query` holds, of the squared Euclidean distance to the
// nearest pixel where `ink` holds (Meijster, Roerdink and Hesselink's
// exact transform: each column's distances in two passes, then each row's
// lower envelope of parabolas; a row without a query pixel is left out).
// `ink` must hold somewhere.
template <typename Ink, typename Query>
std::int64_t farthest_squared(int w, int h, Ink ink, Query query) {
  // Column distances never exceed h - 1, so w + h marks a column without ink. Taking the min keeps
  // it from growing row by row.
  const std::int32_t infinity = w + h;  // beyond any distance in the frame
  std::vector<std::int32_t> g(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  auto at = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The first pass gives each pixel its vertical distance to the nearest ink at or above it in
      // its column.
      g[at(x, y)] = ink(x, y) ? 0 : (y == 0 ? infinity : std::min(infinity, g[at(x, y - 1)] + 1));
    }
  }
  for (int y = h - 2; y >= 0; --y) {
    // The bottom-up pass lowers that to the distance to the nearest ink in either direction.
    for (int x = 0; x < w; ++x) g[at(x, y)] = std::min(g[at(x, y)], g[at(x, y + 1)] + 1);
  }
  // s holds the columns whose parabolas form the lower envelope, and t the first x at which each
  // one is lowest.
  std::vector<int> s(static_cast<std::size_t>(w)), t(static_cast<std::size_t>(w));
  std::int64_t farthest = 0;
  for (int y = 0; y < h; ++y) {
    bool wanted = false;
    for (int x = 0; x < w && !wanted; ++x) wanted = query(x, y);
    if (!wanted) continue;
    const std::int32_t* row = &g[at(0, y)];
    // f(x, i) is the squared distance from (x, y) to the nearest ink in column i.
    auto f = [row](std::int64_t x, int i) { return (x - i) * (x - i) + std::int64_t{row[i]} * row[i]; };
    auto separation = [row](int i, int u) {  // the first x from which u is nearer than i, less one
      const std::int64_t numerator =
          std::int64_t{u} * u - std::int64_t{i} * i + std::int64_t{row[u]} * row[u] - std::int64_t{row[i]} * row[i];
      const std::int64_t denominator = 2 * std::int64_t{u - i};
      // This is floor division for either sign: -3 over 2 gives -2, not the -1 that C++ division
      // gives. For i 0 and u 2, both at distance 0, the result is 1, so u wins from x 2.
      return numerator >= 0 ? numerator / denominator : -((-numerator + denominator - 1) / denominator);
    };
    int q = 0;
    s[0] = 0;
    t[0] = 0;
    for (int u = 1; u < w; ++u) {
      while (q >= 0 && f(t[q], s[q]) > f(t[q], u)) --q;
      if (q < 0) {
        q = 0;
        s[0] = u;
      } else {
        const std::int64_t start = 1 + separation(s[q], u);
        // A parabola that would win only beyond the frame is never added.
        if (start < w) {
          ++q;
          s[q] = u;
          t[q] = static_cast<int>(start);
        }
      }
    }
    // Scanning right to left walks q back through the segments. Each query pixel then takes its
    // squared distance from the segment that covers it.
    for (int u = w - 1; u >= 0; --u) {
      if (query(u, y)) farthest = std::max(farthest, f(u, s[q]));
      if (u == t[q]) --q;
    }
  }
  return farthest;
}

// A picture's pixels in a larger frame (x0, y0, w, h), a byte each, row y0 first.
std::vector<std::uint8_t> aligned(const Bitmap& bitmap, int x0, int y0, int w, int h) {
  // The vector starts zeroed, so frame pixels outside the bitmap stay white. The caller's frame
  // must contain the bitmap, or fx and fy would index outside it.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      const int fx = bitmap.min_x() + x - x0, fy = bitmap.min_y() + y - y0;
      bits[static_cast<std::size_t>(fy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(fx)] =
          bitmap.black(bitmap.min_x() + x, bitmap.min_y() + y);
    }
  }
  return bits;
}

}  // namespace

GlyphComparison compare_glyphs(const Bitmap& a, const Bitmap& b) {
  GlyphComparison c;
  c.black_a = a.black_count();
  c.black_b = b.black_count();
  // The frame of both pictures, in which every pixel of either lies.
  std::vector<const Bitmap*> framed;
  for (const Bitmap* bitmap : {&a, &b}) {
    // A picture with an empty frame is left out, so a default Bitmap at (0, 0) cannot stretch the
    // common frame.
    if (bitmap->width() > 0 && bitmap->height() > 0) framed.push_back(bitmap);
  }
  // With both frames empty, every count and distance stays 0.
  if (framed.empty()) return c;
  int x0 = framed[0]->min_x(), y0 = framed[0]->min_y();
  // x1 and y1 are exclusive bounds.
  int x1 = x0 + framed[0]->width(), y1 = y0 + framed[0]->height();
  for (const Bitmap* bitmap : framed) {
    x0 = std::min(x0, bitmap->min_x());
    y0 = std::min(y0, bitmap->min_y());
    x1 = std::max(x1, bitmap->min_x() + bitmap->width());
    y1 = std::max(y1, bitmap->min_y() + bitmap->height());
  }
  const int w = x1 - x0, h = y1 - y0;
  const std::vector<std::uint8_t> bits_a = aligned(a, x0, y0, w, h), bits_b = aligned(b, x0, y0, w, h);
  auto pixel = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  auto in_a = [&](int x, int y) { return bits_a[pixel(x, y)] != 0; };
  auto in_b = [&](int x, int y) { return bits_b[pixel(x, y)] != 0; };
  auto only_a = [&](int x, int y) { return in_a(x, y) && !in_b(x, y); };
  auto only_b = [&](int x, int y) { return in_b(x, y) && !in_a(x, y); };
  for (std::size_t i = 0; i < bits_a.size(); ++i) {
    // A byte is 0 or 1, so a's byte being greater means black only in a.
    c.only_a += bits_a[i] > bits_b[i];
    c.only_b += bits_b[i] > bits_a[i];
  }
  // The transform runs only when there are changed pixels. -1 records that b has no ink for a's
  // changed pixels to be near.
  if (c.only_a > 0) c.farthest_a_squared = c.black_b == 0 ? -1 : farthest_squared(w, h, in_b, only_a);
  if (c.only_b > 0) c.farthest_b_squared = c.black_a == 0 ? -1 : farthest_squared(w, h, in_a, only_b);
  return c;
}

double GlyphComparison::changed_share() const {
  if (changed() == 0) return 0;
  // This is reached only when pixels changed, so a blank a with any change gives infinity.
  if (black_a == 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(changed()) / static_cast<double>(black_a);
}

double GlyphComparison::farthest() const {
  if (farthest_a_squared < 0 || farthest_b_squared < 0) return std::numeric_limits<double>::infinity();
  // The larger squared distance is taken before the root: 9 and 25 give 5.
  return std::sqrt(static_cast<double>(std::max(farthest_a_squared, farthest_b_squared)));
}

}  // namespace vardek::test
