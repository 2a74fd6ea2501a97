// The pens' palette, widths and colours; tested in tests/standard/pens_test.cc.

#include "standard/pens.h"

#include <algorithm>
#include <cmath>

#include "standard/handler.h"

namespace vardek {

namespace {

// The palette size NP n asks for: the next power of two, at most kMaxPens.
int palette_for(double n) {
  int size = 2;
  while (size < n && size < kMaxPens) size *= 2;
  return size;
}

// A primary given in sRGB's encoding, 0 to 1, in linear light.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

}  // namespace

Pens::Pen Pens::default_pen(int pen) {
  static constexpr std::array<double, 3> kColours[8] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                                        {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  return {kDefaultWidth, pen < 8 ? kColours[pen] : std::array<double, 3>{0, 0, 0}};
}

void Pens::reset() {
  relative_widths_ = false;
  pens_.clear();
  for (int pen = 0; pen < 8; ++pen) pens_.push_back(default_pen(pen));
  default_range();
}

void Pens::default_range() { range_ = {0, 255, 0, 255, 0, 255}; }

bool Pens::width_unit(const double* v, std::size_t n) {
  if (n > 1) return false;
  const double type = n == 0 ? 0 : std::round(v[0]);
  if (type != 0 && type != 1) return false;
  relative_widths_ = type == 1;
  for (Pen& pen : pens_) pen.width = kDefaultWidth;
  return true;
}

bool Pens::width(const double* v, std::size_t n) {
  if (n > 2) return false;
  if (n == 0) {
    for (Pen& pen : pens_) pen.width = kDefaultWidth;
    return true;
  }
  const double width = clamped_parameter(v[0]);
  if (!(width >= 0)) return false;
  if (n == 1) {
    for (Pen& pen : pens_) pen.width = width;
    return true;
  }
  const double pen = std::round(v[1]);
  if (!(pen >= 0 && pen < size())) return false;
  pens_[static_cast<std::size_t>(pen)].width = width;
  return true;
}

bool Pens::palette_size(const double* v, std::size_t n) {
  if (n > 1) return false;
  const double wanted = n == 0 ? 8 : std::round(v[0]);
  if (!(wanted >= 2)) return false;
  const int size = palette_for(wanted);
  const int kept = std::min(size, this->size());
  pens_.resize(static_cast<std::size_t>(kept));
  for (int pen = kept; pen < size; ++pen) pens_.push_back(default_pen(pen));
  return true;
}

bool Pens::colour(const double* v, std::size_t n) {
  if (n == 0) {
    for (int pen = 0; pen < size(); ++pen) pens_[static_cast<std::size_t>(pen)].rgb = default_pen(pen).rgb;
    return true;
  }
  if (n != 1 && n != 4) return false;
  const double pen = std::round(v[0]);
  if (!(pen >= 0 && pen < size())) return false;
  const int p = static_cast<int>(pen);
  std::array<double, 3> rgb = default_pen(p).rgb;
  if (n == 4) {
    for (int i = 0; i < 3; ++i) {
      const double black = range_[2 * i], white = range_[2 * i + 1];
      if (std::isnan(v[i + 1])) return false;
      const double value = std::clamp(v[i + 1], std::min(black, white), std::max(black, white));
      rgb[i] = (value - black) / (white - black);
    }
  }
  pens_[static_cast<std::size_t>(p)].rgb = rgb;
  return true;
}

bool Pens::colour_range(const double* v, std::size_t n) {
  if (n == 0) {
    default_range();
    return true;
  }
  if (n != 6) return false;
  for (int i = 0; i < 3; ++i) {
    if (!(clamped_parameter(v[2 * i]) != clamped_parameter(v[2 * i + 1]))) return false;
  }
  for (int i = 0; i < 6; ++i) range_[i] = clamped_parameter(v[i]);
  return true;
}

int Pens::selected(double n) const {
  const double pen = std::round(clamped_parameter(n));
  if (!(pen >= 0)) return -1;
  const int p = static_cast<int>(pen);
  return p < size() ? p : (p - 1) % (size() - 1) + 1;
}

double Pens::width_on_paper(int pen, double diagonal) const {
  const double width = at(pen).width;
  if (width == kDefaultWidth) return 0;
  return relative_widths_ ? width / 100 * diagonal : width * kUnitsPerMm;
}

bool Pens::white(int pen) const {
  const std::array<double, 3>& rgb = at(pen).rgb;
  return rgb[0] >= 1 && rgb[1] >= 1 && rgb[2] >= 1;
}

double Pens::fill_share(int pen) const {
  const std::array<double, 3>& rgb = at(pen).rgb;
  const double luminance = 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
  return std::clamp(1 - luminance, 0.0, 1.0);
}

}  // namespace vardek
