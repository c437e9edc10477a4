/*
 * Reduces a region to corner points or arc parameters and lets the collision class for that shape
 * work out the rotated extent. The region's type picks the branch, the region is read as the
 * matching record, and compete() on a temporary collision object gives the rectangle. Nothing is
 * kept between calls.
 */
#include "Page/Main/ContentView/AreaDrawData/CompleteCollisionArea.h"

#include <vector>

#include "AreaPoints/RectPoints.h"
#include "Model/CollisionArc.h"
#include "Model/CollisionPoly.h"
#include "Model/CollisionRect.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

namespace app {

std::optional<canvas::CollisionRectangle> CompleteCollisionArea::perform(const qor::RegionRecord& region,
                                                                         QPoint referencePoint, double angle) {
    switch (region.type()) {
        case qor::RegionType::polygon: {
            const auto* polygon = region.as<qor::RegionPolygonRecord>();
            // A region that cannot be read as the record its type announces gives no extent
            // instead of a null access.
            if (!polygon) return std::nullopt;
            std::vector<QPoint> vertices;
            vertices.reserve(polygon->vertexCount());
            for (const qor::IntPoint& p : polygon->vertices()) vertices.emplace_back(p.x, p.y);
            return canvas::CollisionPoly(std::move(vertices), referencePoint, angle).compete();
        }
        case qor::RegionType::arc: {
            const auto* arc = region.as<qor::RegionArcRecord>();
            if (!arc) return std::nullopt;
            // No reference point goes in here: the extent comes from the two angles, the radius
            // and the rotation.
            return canvas::CollisionArc(arc->startAngle(), arc->endAngle(), arc->radius(), angle).compete();
        }
        case qor::RegionType::rectangle: {
            const auto* rect = region.as<qor::RegionRectRecord>();
            if (!rect) return std::nullopt;
            std::vector<QPoint> corners;
            for (const qor::IntPoint& p : qor::RectPoints::get(*rect)) corners.emplace_back(p.x, p.y);
            return canvas::CollisionRect(std::move(corners), referencePoint, angle).compete();
        }
        // Named one by one without a default, so a compiler that warns about unhandled enum values
        // can point out a newly added type.
        case qor::RegionType::free:
        case qor::RegionType::straight:
        case qor::RegionType::fan:
        case qor::RegionType::ratio:
            break;
    }
    return std::nullopt;
}

}  // namespace app
