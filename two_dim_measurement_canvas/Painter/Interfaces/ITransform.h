#pragma once

#include <QTransform>

#include "Painter/Interfaces/CanvasContext.h"

namespace canvas {

// A view whose geometry lies in model coordinates: before it paints, it maps its
// model paths into scene pixels with the scene matrix. Implementations re-map only
// when their model changed since the last call.
class ITransform {
public:
    virtual ~ITransform() = default;
    virtual void transform(CanvasContext context, const QTransform& sceneMatrix) = 0;
};

}  // namespace canvas
