// METAFONT's main memory for the fills of a character at 600 dpi,
// estimated. While METAFONT fills a band, each of its edges takes a word
// in every pixel row it crosses, beside the picture so far and a path node
// for each point; the cull after it folds the band into the picture, whose
// rows keep a word for every change between white and black: about one
// for each pixel that an odd number of edges cross (two edges through one
// pixel, or an edge two fills share, change nothing). The peak of picture
// and band is what must fit. Marking pixels costs a step for each row an
// edge crosses; past kMaxSteps the rest counts unfolded.

#ifndef VARDEK_METAFONT_FILL_MEMORY_H_
#define VARDEK_METAFONT_FILL_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/polygon_fill.h"

namespace vardek {

class FillMemory {
 public:
  // For a character `width_mm` wide and `height_mm` high (either sign).
  FillMemory(double width_mm, double height_mm);

  // A band of contours filled, in thousandths of a millimetre from the
  // character's origin, the bands in the order they are written.
  void add(const std::vector<GridRing>& band);

  // The peak so far, in words of main memory.
  double words() const { return peak_; }

 private:
  static constexpr std::uint64_t kMaxSteps = 200000000;

  double add_edge(GridPoint a, GridPoint b);

  std::size_t rows_;
  std::size_t columns_;
  std::vector<std::uint64_t> bits_;  // pixels an odd number of edges cross, row by row
  double picture_ = 0;               // how many pixels are marked
  double peak_ = 0;
  std::uint64_t steps_ = 0;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_FILL_MEMORY_H_
