#pragma once

#include <memory>
#include <vector>

#include "VntLib/Data/Type/Region/IRotatable.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Utility/IntPoint.h"

namespace qor {

// A polygon of absolute plane points (shift included). With 31 or more vertices
// it is a free region: it reports free, is never rotated, and reaching 31
// vertices by add clears its shift (the vertices move back by the old shift).
class RegionPolygonRecord : public RegionRecord, public IRotatable {
public:
    static constexpr std::size_t maxPolygonVertices = 30;

    explicit RegionPolygonRecord(const RegionRecord& base,
                                 std::vector<IntPoint> vertices = {IntPoint{0, 0}});

    static std::shared_ptr<RegionPolygonRecord> empty(int id);

    // polygon below 31 vertices, free from 31 on, and free as well while it is the outline of a
    // free region read with fewer points (see markFree).
    RegionType type() const override;
    // The outline of a free region read from the sensor or a file that has 30 points or fewer: it
    // stays free until its vertices or its shift change.
    void markFree() { _readAsFree = true; }
    // Marked free and unchanged since: its outline is still the one made of the ranges it was
    // read with, so those ranges are the region, whatever step geometry is in use now.
    bool holdsItsReadRanges() const { return _readAsFree && !range().empty(); }

    const std::vector<IntPoint>& vertices() const { return *_vertices; }
    std::size_t vertexCount() const { return _vertices->size(); }
    std::vector<IntPoint> cloneVertices() const { return *_vertices; }
    // Whether the vertex list is currently shared with a clone.
    bool isVerticesShared() const { return _vertices.use_count() > 1; }

    bool isDefault() const override;
    // add appends newPoint (then clears the shift once past 30 vertices); remove and
    // replace act on a vertex inside the list and ignore any other index.
    void modifyVertex(ModifyOperation operation, int index = 0,
                      std::optional<IntPoint> newPoint = std::nullopt) override;
    void setShiftX(int value) override;
    void setShiftY(int value) override;
    // A new polygon turned about (0, 0); a free region (also one read with few points) and a
    // turn by 0 give the region itself.
    MutableRegionPtr rotate(double degrees) override;

protected:
    bool equalsShape(const RegionRecord& other) const override;
    MutableRegionPtr cloneRecord() const override;

private:
    std::vector<IntPoint>& ownVertices();

    std::shared_ptr<std::vector<IntPoint>> _vertices;
    bool _readAsFree = false;
};

}  // namespace qor
