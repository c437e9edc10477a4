#pragma once

#include "Model/CollisionPoly.h"

namespace canvas {

// How far a rectangle region (its four corners) reaches after a rotation; the
// same measure as a polygon's.
class CollisionRect : public ICollisionArea {
public:
    CollisionRect(std::vector<QPoint> corners, QPoint referencePoint, double angle)
        : _corners(std::move(corners)), _referencePoint(referencePoint), _angle(angle) {}

    CollisionRectangle compete() override {
        _corners.push_back(_referencePoint);
        return CollisionPoly::extent(CollisionPoly::rotate(_corners, _angle), _referencePoint);
    }

private:
    std::vector<QPoint> _corners;
    QPoint _referencePoint;
    double _angle;
};

}  // namespace canvas
