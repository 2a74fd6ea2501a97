// What METAFONT knows of a font once its text has run, as the TFM file
// takes it: the values of its internal quantities designsize, charcode,
// charwd, charht, chardp and charic at each shipout, and the parameters
// fontdimen set, in METAFONT's scaled points (so that tex/tfm.h writes the
// very numbers METAFONT writes).

#ifndef VARDEK_METAFONT_FONT_METRICS_H_
#define VARDEK_METAFONT_FONT_METRICS_H_

#include <vector>

#include "metafont/scaled.h"

namespace vardek {

struct FontMetrics {
  Scaled design_size = 0;          // designsize; 0 when the text never set it
  std::vector<Scaled> parameters;  // fontdimen 1, 2, ...; those never set are 0
  struct Char {
    int code = 0;                                         // 0 to 255
    Scaled width = 0, height = 0, depth = 0, italic = 0;  // charwd, charht, chardp, charic
  };
  std::vector<Char> characters;  // as shipped out: a later one replaces an earlier of its code
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_FONT_METRICS_H_
