// Points and rectangles of the plane, in whatever unit their user works in
// (plotter units on the reading side). Points add, subtract and scale as
// vectors.

#ifndef VARDEK_GEOMETRY_POINT_H_
#define VARDEK_GEOMETRY_POINT_H_

#include <cmath>

namespace vardek {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;

  Point& operator+=(Point other) {
    x += other.x;
    y += other.y;
    return *this;
  }
  Point& operator-=(Point other) {
    x -= other.x;
    y -= other.y;
    return *this;
  }
  friend Point operator+(Point a, Point b) { return a += b; }
  friend Point operator-(Point a, Point b) { return a -= b; }
  friend Point operator-(Point a) { return {-a.x, -a.y}; }
  friend Point operator*(Point a, double f) { return {a.x * f, a.y * f}; }
  friend Point operator*(double f, Point a) { return {a.x * f, a.y * f}; }
  friend Point operator/(Point a, double d) { return {a.x / d, a.y / d}; }
};

// The dot product of two vectors.
inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
// The cross product's z component: positive when b turns counter-clockwise
// from a, zero when they are parallel.
inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
// The length of a vector (std::hypot: no overflow on the way).
inline double length(Point a) { return std::hypot(a.x, a.y); }

// An axis-parallel rectangle, low <= high in both axes.
struct Rect {
  Point low;
  Point high;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vardek

#endif  // VARDEK_GEOMETRY_POINT_H_
