/*
 * Keeps the smallest box around the points added to it. The empty state is encoded in the limits
 * themselves, with minimum above maximum, so adding and intersecting need no special case for it.
 */
#pragma once

#include <algorithm>
#include <limits>

#include "RegionPath/Offset.h"

namespace qor {

// Axis-aligned box that encloses a path; empty until a point is added.
struct PathBounds {
    // Reversed infinities let the first added point set both limits, and adding an empty box
    // changes nothing.
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    bool isEmpty() const { return minX > maxX || minY > maxY; }

    void add(Offset p) {
        minX = std::min(minX, p.dx);
        minY = std::min(minY, p.dy);
        maxX = std::max(maxX, p.dx);
        maxY = std::max(maxY, p.dy);
    }

    void add(const PathBounds& other) {
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
    }

    // Disjoint boxes give an empty result: x ranges 0..10 and 20..30 yield minX 20 and maxX 10.
    static PathBounds intersection(const PathBounds& a, const PathBounds& b) {
        PathBounds r;
        r.minX = std::max(a.minX, b.minX);
        r.minY = std::max(a.minY, b.minY);
        r.maxX = std::min(a.maxX, b.maxX);
        r.maxY = std::min(a.maxY, b.maxY);
        return r;
    }

    bool contains(Offset p, double tolerance) const {
        return p.dx >= minX - tolerance && p.dx <= maxX + tolerance && p.dy >= minY - tolerance &&
               p.dy <= maxY + tolerance;
    }
};

}  // namespace qor
