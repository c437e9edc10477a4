#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/PathPointLocation.h"
#include "RegionPath/RegionPath.h"

namespace qor {

// The inside test of one path for many points on one line through the sensor (a step's ray).
// Each contour set of the path is crossed with the line once, when it is first needed; a point
// of the line is then located by its position along the line, with the same rules as
// RegionPath::locate (non-zero winding, boundary points inside, the same combinations).
class RayLineClassifier {
public:
    // direction must have length 1.
    RayLineClassifier(const RegionPath& path, Offset direction);
    ~RayLineClassifier();
    RayLineClassifier(const RayLineClassifier&) = delete;
    RayLineClassifier& operator=(const RayLineClassifier&) = delete;

    // Turns to another line through the sensor; the crossings are found again when needed.
    void setDirection(Offset direction);

    // A point on (or within rounding of) the line.
    bool contains(Offset point) const;

private:
    struct Node;
    PathPointLocation locate(const Node& node, Offset point, double along) const;
    PathPointLocation locateInContours(const Node& node, double along) const;
    void prepare(const Node& node) const;
    static void reset(Node& node);

    void prepareAll(const Node& node) const;
    void collectBreaks(const Node& node) const;

    Offset _direction;
    std::unique_ptr<Node> _root;
    // Every boundary position of every contour set along the line, sorted: between two of them
    // (and away from both) the classification cannot change, so it is kept once found.
    mutable bool _breaksReady = false;
    mutable std::vector<double> _breaks;
    mutable std::vector<signed char> _known;
};

}  // namespace qor
