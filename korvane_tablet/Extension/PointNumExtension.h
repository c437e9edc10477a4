#pragma once

#include "RegionPath/Offset.h"
#include "VntLib/Utility/PointNumExtension.h"

namespace app {

// Rotation of one point about the origin (the device library's, shared with the data model),
// with -0 given as +0 in the real result, and the point as an offset.
class PointNumExtension : public qor::PointNumExtension {
public:
    static qor::RealPoint rotateRad(const qor::RealPoint& point, double rad);
    static qor::Offset toOffset(const qor::IntPoint& point) { return {static_cast<double>(point.x), static_cast<double>(point.y)}; }
    static qor::Offset toOffset(const qor::RealPoint& point) { return {point.x, point.y}; }
};

}  // namespace app
