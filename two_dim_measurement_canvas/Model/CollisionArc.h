#pragma once

#include "Painter/Interfaces/ICollisionArea.h"

namespace canvas {

// How far an arc region (start and end angle in degrees, radius in millimetres)
// reaches after a rotation by an angle in radians.
class CollisionArc : public ICollisionArea {
public:
    CollisionArc(double startAngleDeg, double endAngleDeg, double radius, double angle)
        : _start(startAngleDeg), _end(endAngleDeg), _radius(radius), _angle(angle) {}

    CollisionRectangle compete() override;

private:
    double _start;
    double _end;
    double _radius;
    double _angle;
};

}  // namespace canvas
