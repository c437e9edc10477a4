/*
 * Chooses the path builder for each region of a layer and assembles the layer's paths in index
 * order. Straight, fan and ratio regions are built on the paths before them, so layer hands region
 * the list it is still filling. reference stands apart: it draws plain outlines with y negated and
 * uses no layer.
 */
#include "RegionPath/CreatePath.h"

#include "Common/IndexOutOfRangeError.h"
#include "RegionPath/ArcPath.h"
#include "RegionPath/FanPath.h"
#include "RegionPath/FreePath.h"
#include "RegionPath/PolygonPath.h"
#include "RegionPath/RatioPath.h"
#include "RegionPath/RectPath.h"
#include "RegionPath/StraightPath.h"

namespace qor {

RegionPath CreatePath::region(const LayerRecord& layer, const std::vector<std::vector<Offset>>& vertexLists, int index,
                              const std::vector<RegionPath>& earlierPaths, Offset origin) {
    IndexOutOfRangeError::check(index, layer.length());
    const RegionPtr region = layer[index];
    static const std::vector<Offset> kNoVertices;
    // A region without a vertex list is built from an empty one instead of reading past the end.
    const std::vector<Offset>& own =
        static_cast<std::size_t>(index) < vertexLists.size() ? vertexLists[static_cast<std::size_t>(index)] : kNoVertices;
    // A null region is treated as a free one, so it still gets a path and later indices keep their
    // place.
    const RegionType type = region ? region->type() : RegionType::free;
    const bool dependent = type == RegionType::straight || type == RegionType::fan || type == RegionType::ratio;
    // These types read the path at index - 1, so the first region yields an empty path, as does a
    // list that is too short: index 2 needs at least two earlier paths.
    if (dependent && (index == 0 || static_cast<std::size_t>(index) > earlierPaths.size())) {
        return {};
    }
    switch (type) {
    case RegionType::free:
        return FreePath::create(own, origin);
    case RegionType::polygon:
        return PolygonPath::create(own, origin);
    case RegionType::arc:
        return ArcPath::create(own, origin);
    case RegionType::rectangle:
        return RectPath::create(own, origin);
    case RegionType::straight:
        return StraightPath::create(own, earlierPaths[static_cast<std::size_t>(index) - 1]);
    case RegionType::fan:
        return FanPath::create(own, earlierPaths[static_cast<std::size_t>(index) - 1]);
    case RegionType::ratio: {
        // Unlike the other types, a ratio region receives the vertex lists and regions of the
        // whole layer, together with its own index and the one before it.
        const std::vector<RegionPtr> regions = layer.readOnlyRegions();
        return RatioPath::create(vertexLists, regions, index, index - 1, earlierPaths);
    }
    }
    return {};
}

std::vector<RegionPath> CreatePath::layer(const LayerRecord& layer, const std::vector<std::vector<Offset>>& vertexLists,
                                          const std::vector<Offset>& origins) {
    std::vector<RegionPath> paths;
    paths.reserve(origins.size());
    for (std::size_t i = 0; i < origins.size(); ++i) {
        // The path is returned before it is appended, so region sees exactly the i paths made so
        // far. More origins than regions in the layer end in IndexOutOfRangeError.
        paths.push_back(region(layer, vertexLists, static_cast<int>(i), paths, origins[i]));
    }
    return paths;
}

std::vector<RegionPath> CreatePath::reference(const std::vector<std::vector<Offset>>& outlines) {
    std::vector<RegionPath> paths;
    for (const auto& outline : outlines) {
        if (outline.empty()) {
            continue;
        }
        RegionPath path;
        // Starting at the last point makes the final lineTo return to the start, which closes the
        // outline without a call to close.
        path.moveTo({outline.back().dx, -outline.back().dy});
        for (const Offset& p : outline) {
            path.lineTo({p.dx, -p.dy});
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace qor
