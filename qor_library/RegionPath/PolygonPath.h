#pragma once

#include <map>
#include <utility>
#include <vector>

#include "RegionPath/CircularList.h"
#include "RegionPath/Offset.h"
#include "RegionPath/RegionPath.h"
#include "VntLib/Data/Type/Region/Pair.h"

namespace qor {

class RegionPolygonRecord;
class VntInformation;

// Path and step ranges of polygon (and free) regions. The path is a fan about the region's
// origin through the vertices in order of direction; for a shifted region whose outline folds
// back as seen from the sensor, each fold is filled with the sensor's shadow.
class PolygonPath {
public:
    // Peak position -> its shadow positions, peaks ascending.
    using ShadowMap = std::map<int, std::vector<int>>;

    // How the shadow wedges of a folding group are combined with its fan.
    enum class FoldWedges {
        // The peaks whose cuts keep the same points share one cut of the fan with all their
        // wedges.
        sharedCut,
        // Every peak has a cut of its own, of the fan with its own wedges (the plain way, which
        // the shared cuts must agree with).
        perPeak,
    };

    static RegionPath create(const std::vector<Offset>& vertices, Offset origin,
                             FoldWedges foldWedges = FoldWedges::sharedCut);

    static bool checkValidRegion(const std::vector<Offset>& points);
    static std::vector<Offset> removeInvalidPoint(const std::vector<Offset>& points);
    static RegionPath getAllPointConnectingPath(const std::vector<Offset>& points, Offset start = {},
                                                Offset shift = {}, bool noSplit = false);
    static std::vector<int> getConvexHullVertices(const std::vector<Offset>& points);
    static RegionPath adjustConcaveRegion(const std::vector<Offset>& points, const std::vector<int>& hull,
                                          Offset origin, FoldWedges foldWedges = FoldWedges::sharedCut);

    // Runs of positions from one hull vertex to the next, the walk reaching the
    // last point. When the last point is a hull vertex the open run back to the
    // first hull vertex is dropped, unless closeAround is set: then the points
    // go all the way round the origin and that run closes the fan.
    static std::vector<std::vector<int>> devideToSubPolygon(const std::vector<int>& hull, int pointCount,
                                                            bool closeAround = false);
    static std::vector<std::vector<Offset>> getGroupedPoints(const std::vector<std::vector<int>>& groups,
                                                             const CircularList<Offset>& points);
    static std::vector<RegionPath> getSubPaths(const std::vector<std::vector<Offset>>& groupedPoints, Offset origin);
    static std::vector<std::vector<std::pair<int, double>>> getIndexedAngleMap(
        const std::vector<std::vector<int>>& groups, const CircularList<double>& angles);
    static std::vector<std::pair<int, int>> findCrossPair(const std::vector<int>& byAngle,
                                                          const std::vector<int>& byIndex);
    static std::vector<std::pair<int, int>> getPeakAndShadow(const std::vector<std::pair<int, int>>& pairs,
                                                             const std::vector<Offset>& groupPoints,
                                                             const std::vector<int>& byIndex, Offset origin);
    static ShadowMap unifyShadows(const std::vector<std::pair<int, int>>& orderedPairs);
    static RegionPath addShadow(const CircularList<double>& angles, int peak, const std::vector<int>& shadows,
                                RegionPath path);
    static RegionPath mergePaths(std::vector<RegionPath> paths);

    static RangeList parse(const VntInformation& information, const RegionPath& path,
                           const RegionPolygonRecord& polygon);
    static RangeList parseFree(const RegionPolygonRecord& polygon, const VntInformation& information);
};

}  // namespace qor
