#pragma once

#include <QPainterPath>

namespace app {

// Scaling a drawing path about the origin.
class PathExtension {
public:
    static QPainterPath scale(const QPainterPath& path, double factor);
};

}  // namespace app
