// Comparing and printing points and line segments in test expectations.
#pragma once

#include <ostream>

#include "platform/Window.h"

namespace suite {

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const LineSegment& a, const LineSegment& b) { return a.from == b.from && a.to == b.to; }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
inline void PrintTo(const LineSegment& s, std::ostream* os) {
  PrintTo(s.from, os);
  *os << "-";
  PrintTo(s.to, os);
}

}  // namespace suite
