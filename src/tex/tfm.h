// The TFM file of a font: the metrics TeX sets it by, written as METAFONT
// writes them at the end of a run (mode ljfour, or any other mode: the
// metrics do not depend on it) for the METAFONT text they were read from,
// byte for byte: a header of the check sum and the design size, each
// character's width, height, depth and italic correction as indices into
// tables of fix_words relative to the design size, and the font's
// parameters. As METAFONT does:
// - the check sum is computed from the widths when nothing set it (the
//   same one METAFONT puts into the GF file, and so into the PK fonts);
// - more than 255 widths, 15 heights, 15 depths or 63 italic corrections
//   are merged into as few as the TFM holds (its min_cover, threshold
//   and skimp);
// - a design size below 1 pt or from 2048 pt up becomes 128 pt, metrics
//   from 2048 pt up are cut to just below, and dimensions of 16 design
//   sizes or more to the largest below 16 (METAFONT 2.71828182);
// - no ligatures, kerns, extensible characters or header bytes beyond the
//   design size, as vardek's fonts have none (mktextfm adds the coding
//   scheme and family to the header only when MF_MODE_EXTRA_INFO is set).

#ifndef VARDEK_TEX_TFM_H_
#define VARDEK_TEX_TFM_H_

#include <cstdint>
#include <string>

#include "metafont/font_metrics.h"

namespace vardek {

// The TFM file's bytes.
std::string tfm_bytes(const FontMetrics& metrics);

// The check sum METAFONT computes for the font (the TFM's first header
// word, and the GF file's), as one number.
std::uint32_t tfm_check_sum(const FontMetrics& metrics);

}  // namespace vardek

#endif  // VARDEK_TEX_TFM_H_
