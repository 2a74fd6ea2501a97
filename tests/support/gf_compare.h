// METAFONT's pictures compared pixel by pixel, for the tests and for the
// benchmark's gf_compare: a character's black pixels read from a GF file,
// a METAFONT file compiled with real METAFONT (mode ljfour, 600 dpi times a
// magnification) into that picture, and how two pictures of one character
// differ: the pixels black in one and not the other, and how far the
// farthest of them lies from the other picture's ink (an exact Euclidean
// distance transform, linear in the pixels of the two pictures' frame).
// Nothing here needs GoogleTest; similar_glyphs.h puts it into checks.

#ifndef VARDEK_TESTS_GF_COMPARE_H_
#define VARDEK_TESTS_GF_COMPARE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vardek::test {

// The black pixels of a character in a frame of METAFONT's pixel
// coordinates: pixel (x, y) is the one whose lower left corner is at
// (x, y), as GF files and gftype name them.
class Bitmap {
 public:
  // A blank picture with an empty frame.
  Bitmap() = default;
  // A blank picture whose frame holds the pixels min_x <= x < min_x + width,
  // min_y <= y < min_y + height.
  Bitmap(int min_x, int min_y, int width, int height);
  // A picture drawn as text, its top row first: '*' or '#' black, anything
  // else white; the lower left character is pixel (min_x, min_y).
  static Bitmap from_rows(const std::vector<std::string>& rows, int min_x = 0, int min_y = 0);

  int min_x() const { return min_x_; }
  int min_y() const { return min_y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Whether pixel (x, y) is black; false outside the frame.
  bool black(int x, int y) const {
    return x >= min_x_ && y >= min_y_ && x - min_x_ < width_ && y - min_y_ < height_ && bits_[index(x, y)] != 0;
  }
  // Blackens pixel (x, y), which must lie in the frame.
  void set(int x, int y) { bits_[index(x, y)] = 1; }
  // Blackens pixels x0 <= x < x1 of row y, which must lie in the frame.
  void set_run(int x0, int x1, int y);
  std::int64_t black_count() const;

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y - min_y_) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x - min_x_);
  }

  int min_x_ = 0;
  int min_y_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bits_;  // a byte a pixel, row min_y first
};

// The first character of a GF file's bytes, in the frame its boc command
// declares. Throws std::runtime_error when the bytes are not a GF file,
// hold no character, or paint outside the declared frame.
Bitmap decode_gf(std::string_view bytes);
// The same for the GF file at `path`.
Bitmap read_gf(const std::string& path);

// What METAFONT makes of the METAFONT file `source` (a character of
// vardek's, or any file that ships one character with plain's macros): it
// runs in the directory `work`, in batch mode for mode ljfour with
// mag=`mag` (600 * mag dpi), and leaves its log and GF file there, named
// after `source`. Throws std::runtime_error with METAFONT's first error
// when the log shows one or no GF file is made.
Bitmap metafont_glyph(const std::string& source, int mag, const std::string& work);

// How picture b differs from picture a (the reference).
struct GlyphComparison {
  std::int64_t black_a = 0;
  std::int64_t black_b = 0;
  std::int64_t only_a = 0;  // black in a, white in b
  std::int64_t only_b = 0;  // black in b, white in a
  // The squared Euclidean distance, in pixels, from the pixel black only
  // in a that lies farthest from b's ink to b's nearest black pixel (and
  // the other way round); -1 when b (or a) is blank and has no ink to be
  // near.
  std::int64_t farthest_a_squared = 0;
  std::int64_t farthest_b_squared = 0;

  std::int64_t changed() const { return only_a + only_b; }
  // The changed pixels over a's black ones: 0 when none changed, infinity
  // when a is blank and b is not.
  double changed_share() const;
  // The largest distance of a changed pixel from the other picture's ink,
  // in pixels (between the pixels' centres): 0 when none changed, infinity
  // when a changed pixel has no ink to be near.
  double farthest() const;
};

GlyphComparison compare_glyphs(const Bitmap& a, const Bitmap& b);

}  // namespace vardek::test

#endif  // VARDEK_TESTS_GF_COMPARE_H_
