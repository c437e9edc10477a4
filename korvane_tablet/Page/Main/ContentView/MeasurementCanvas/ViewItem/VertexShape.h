#pragma once

#include <QString>

namespace app {

// The look of a vertex marker: a circle, or a vertical bar (the single point of a dependent
// region, which moves only along y).
enum class VertexShape { rect, circle };

inline QString vertexShapeName(VertexShape shape) {
    return shape == VertexShape::rect ? QStringLiteral("VertexShape.rect") : QStringLiteral("VertexShape.circle");
}

}  // namespace app
