#pragma once

#include <QPointF>

namespace canvas {

// Turns sensor-frame millimetres (y towards the front) into canvas coordinates
// (y down) and back.
class OffsetExtension {
public:
    static QPointF invertY(QPointF offset) { return {offset.x(), -offset.y()}; }
};

}  // namespace canvas
