// METAFONT's TFM file for a font's metrics; tested in tests/tex/tfm_test.cc
// and, against METAFONT itself, in tests/program/tfm_test.cc.

#include "tex/tfm.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace vardek {

namespace {

// A value past every other, as METAFONT ends its sorted lists (4.0 as a
// fraction, 16384 pt).
constexpr std::int64_t kEndOfList = std::int64_t{1} << 30;

// tfm_check: a metric of 2048 pt or more is cut to just below.
Scaled checked(Scaled value) {
  if (std::llabs(std::int64_t{value}) < kFractionHalf) return value;
  return value > 0 ? kFractionHalf - 1 : 1 - kFractionHalf;
}

// A sorted list of distinct dimensions, reduced as METAFONT's skimp
// reduces it: every value of the list keeps its place (`index`, from 1)
// and its value as it comes out (`value`), and `kept` are the distinct
// values that remain, in order.
class DimensionList {
 public:
  explicit DimensionList(std::vector<Scaled> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    values_.assign(values.begin(), values.end());
    values_.push_back(kEndOfList);
    index_.assign(values.size(), 0);
  }

  // Reduces the list to at most `m` values; returns how many remain.
  int skimp(int m) {
    std::int64_t d = threshold(m);
    std::vector<std::int64_t> result(values_.begin(), values_.end() - 1);
    int count = 0;
    std::size_t p = 0;
    const std::size_t end = values_.size() - 1;
    while (p != end) {
      ++count;
      const std::int64_t l = values_[p];
      index_[p] = count;
      const std::size_t first = p;
      if (values_[p + 1] <= l + d) {
        // An interval of values replaced by its midpoint.
        do {
          ++p;
          index_[p] = count;
          if (--excess_ == 0) d = 0;
        } while (values_[p + 1] <= l + d);
        const std::int64_t v = l + (values_[p] - l) / 2;
        for (std::size_t r = first; r <= p; ++r) result[r] = v;
      }
      kept_.push_back(result[p]);
      ++p;
    }
    result_ = std::move(result);
    return count;
  }

  // Where `value` (one of the list's) went: its index and its value now.
  int index(Scaled original) const { return index_[position(original)]; }
  Scaled value(Scaled original) const { return static_cast<Scaled>(result_[position(original)]); }
  const std::vector<std::int64_t>& kept() const { return kept_; }

 private:
  std::size_t position(Scaled original) const {
    return static_cast<std::size_t>(std::lower_bound(values_.begin(), values_.end() - 1, original) -
                                    values_.begin());
  }

  // min_cover: the fewest intervals of width d that cover the list;
  // perturbation_ the least d' > d that would cover it otherwise.
  int min_cover(std::int64_t d) {
    int m = 0;
    perturbation_ = kElGordo;
    std::size_t p = 0;
    while (p != values_.size() - 1) {
      ++m;
      const std::int64_t l = values_[p];
      do ++p;
      while (values_[p] <= l + d);
      perturbation_ = std::min(perturbation_, values_[p] - l);
    }
    return m;
  }

  // threshold: the least interval width that lets m intervals cover the
  // list.
  std::int64_t threshold(int m) {
    excess_ = min_cover(0) - m;
    if (excess_ <= 0) return 0;
    std::int64_t d;
    do d = perturbation_;
    while (min_cover(d + d) > m);
    while (min_cover(d) > m) d = perturbation_;
    return d;
  }

  std::vector<std::int64_t> values_;  // sorted, distinct, then kEndOfList
  std::vector<int> index_;
  std::vector<std::int64_t> result_;
  std::vector<std::int64_t> kept_;
  std::int64_t perturbation_ = 0;
  int excess_ = 0;
};

// What the TFM is made of, worked out as METAFONT works it out.
struct Tables {
  int bc = 255, ec = 0;
  std::array<bool, 256> exists{};
  std::array<Scaled, 256> width{}, height{}, depth{}, italic{};
  Scaled design_size = 0;
  std::int64_t max_dimen = 0;

  explicit Tables(const FontMetrics& metrics) {
    for (const FontMetrics::Char& c : metrics.characters) {
      const int k = c.code & 0xFF;
      bc = std::min(bc, k);
      ec = std::max(ec, k);
      exists[static_cast<std::size_t>(k)] = true;
      width[static_cast<std::size_t>(k)] = checked(c.width);
      height[static_cast<std::size_t>(k)] = checked(c.height);
      depth[static_cast<std::size_t>(k)] = checked(c.depth);
      italic[static_cast<std::size_t>(k)] = checked(c.italic);
    }
    // fix_design_size
    design_size = metrics.design_size;
    if (design_size < kUnity || design_size >= kFractionHalf) design_size = 128 * kUnity;
    max_dimen = 16 * std::int64_t{design_size} - 1 - design_size / (1 << 21);
    if (max_dimen >= kFractionHalf) max_dimen = kFractionHalf - 1;
  }

  // dimen_out: a fix_word relative to the design size, a dimension out
  // of its range cut down to the largest.
  std::int64_t dimen_out(std::int64_t x) const {
    if (std::llabs(x) > max_dimen) x = x > 0 ? max_dimen : -max_dimen;
    return make_scaled(x * 16, design_size);
  }

  // The values of `dimension` of the characters there are; zeros left out
  // unless `with_zero`.
  std::vector<Scaled> values(const std::array<Scaled, 256>& dimension, bool with_zero) const {
    std::vector<Scaled> out;
    for (int k = bc; k <= ec; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (exists[i] && (with_zero || dimension[i] != 0)) out.push_back(dimension[i]);
    }
    return out;
  }

  // fix_check_sum, from the widths as the width list left them.
  std::uint32_t check_sum(const DimensionList& widths) const {
    std::int64_t b1 = bc, b2 = ec, b3 = bc, b4 = ec;
    for (int k = bc; k <= ec; ++k) {
      const auto i = static_cast<std::size_t>(k);
      if (!exists[i]) continue;
      const std::int64_t x = dimen_out(widths.value(width[i])) + (k + 4) * (std::int64_t{1} << 22);
      b1 = (b1 + b1 + x) % 255;
      b2 = (b2 + b2 + x) % 253;
      b3 = (b3 + b3 + x) % 251;
      b4 = (b4 + b4 + x) % 247;
    }
    return static_cast<std::uint32_t>(b1 << 24 | b2 << 16 | b3 << 8 | b4);
  }
};

void put_two(std::string& out, std::int64_t x) {
  out.push_back(static_cast<char>((x >> 8) & 0xFF));
  out.push_back(static_cast<char>(x & 0xFF));
}

void put_four(std::string& out, std::int64_t x) {
  const auto u = static_cast<std::uint32_t>(x);  // two's complement for negative values
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// The index of a height, depth or italic correction: 0 for zero.
int nonzero_index(const DimensionList& list, Scaled value) { return value == 0 ? 0 : list.index(value); }

}  // namespace

std::uint32_t tfm_check_sum(const FontMetrics& metrics) {
  const Tables t(metrics);
  DimensionList widths(t.values(t.width, true));
  widths.skimp(255);
  return t.check_sum(widths);
}

std::string tfm_bytes(const FontMetrics& metrics) {
  Tables t(metrics);
  DimensionList widths(t.values(t.width, true));
  const int nw = widths.skimp(255) + 1;
  const std::uint32_t check_sum = t.check_sum(widths);
  DimensionList heights(t.values(t.height, false));
  const int nh = heights.skimp(15) + 1;
  DimensionList depths(t.values(t.depth, false));
  const int nd = depths.skimp(15) + 1;
  DimensionList italics(t.values(t.italic, false));
  const int ni = italics.skimp(63) + 1;
  if (t.bc > t.ec) t.bc = 1;  // no characters
  const std::int64_t np = static_cast<std::int64_t>(metrics.parameters.size());
  const int lh = 2;

  std::string out;
  put_two(out, 6 + lh + (t.ec - t.bc + 1) + nw + nh + nd + ni + np);
  for (const std::int64_t size :
       {std::int64_t{lh}, std::int64_t{t.bc}, std::int64_t{t.ec}, std::int64_t{nw}, std::int64_t{nh},
        std::int64_t{nd}, std::int64_t{ni}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, np}) {
    put_two(out, size);
  }
  put_four(out, check_sum);
  put_four(out, std::int64_t{t.design_size} * 16);
  for (int k = t.bc; k <= t.ec; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (!t.exists[i]) {
      put_four(out, 0);
      continue;
    }
    out.push_back(static_cast<char>(widths.index(t.width[i])));
    out.push_back(static_cast<char>(nonzero_index(heights, t.height[i]) * 16 + nonzero_index(depths, t.depth[i])));
    out.push_back(static_cast<char>(nonzero_index(italics, t.italic[i]) * 4));
    out.push_back(0);
  }
  for (const DimensionList* list : {&widths, &heights, &depths, &italics}) {
    put_four(out, 0);
    for (const std::int64_t value : list->kept()) put_four(out, t.dimen_out(value));
  }
  for (std::size_t k = 0; k < metrics.parameters.size(); ++k) {
    const Scaled p = metrics.parameters[k];
    if (k > 0) {
      put_four(out, t.dimen_out(p));
    } else if (std::llabs(std::int64_t{p}) < kFractionHalf) {
      put_four(out, std::int64_t{p} * 16);  // the slant is no dimension
    } else {
      put_four(out, p > 0 ? kElGordo : -kElGordo);
    }
  }
  return out;
}

}  // namespace vardek
