#pragma once

#include <QPainterPath>

#include "RegionPath/Offset.h"

namespace app {

// Moving to, or drawing a line to, an offset.
class PathConvenientExtension {
public:
    static void moveToPos(QPainterPath& path, qor::Offset position) { path.moveTo(position.dx, position.dy); }
    static void lineToPos(QPainterPath& path, qor::Offset position) { path.lineTo(position.dx, position.dy); }
};

}  // namespace app
