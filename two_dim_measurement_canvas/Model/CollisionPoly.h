#pragma once

#include <vector>

#include <QPoint>

#include "Painter/Interfaces/ICollisionArea.h"

namespace canvas {

// How far a polygon region reaches, measured from a reference point, after it is
// rotated by an angle (radians) about the origin.
class CollisionPoly : public ICollisionArea {
public:
    CollisionPoly(std::vector<QPoint> vertices, QPoint referencePoint, double angle)
        : _vertices(std::move(vertices)), _referencePoint(referencePoint), _angle(angle) {}

    // The reference point joins the points (the held list grows by it), so the
    // extent always reaches back to it.
    CollisionRectangle compete() override;

    const std::vector<QPoint>& vertices() const { return _vertices; }

    // Each point turned by the angle, rounded half away from zero.
    static std::vector<QPoint> rotate(const std::vector<QPoint>& points, double angle);
    static CollisionRectangle extent(const std::vector<QPoint>& points, QPoint reference);

private:
    std::vector<QPoint> _vertices;
    QPoint _referencePoint;
    double _angle;
};

}  // namespace canvas
