#pragma once

namespace canvas {

// Axis-aligned extent of a rotated region, in millimetres with y growing upwards
// (top >= bottom).
struct CollisionRectangle {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const CollisionRectangle&) const = default;
};

class ICollisionArea {
public:
    virtual ~ICollisionArea() = default;
    virtual CollisionRectangle compete() = 0;
};

}  // namespace canvas
