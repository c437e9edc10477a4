#pragma once

#include <optional>

#include <QPainterPath>

#include "Model/CanvasPaint.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/IVertexModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexShape.h"

namespace app {

// One vertex marker: which point of its shape it stands for, its look and sizes (millimetres),
// its centre in local coordinates and the drawn and hit paths in canvas coordinates (y down).
class VertexModel : public IVertexModel {
public:
    VertexModel(int vertexIndex, VertexShape shape, double drawSize, double tapSize, qor::Offset position,
                const canvas::CanvasPaint& paint);

    int vertexIndex() const { return _vertexIndex; }
    VertexShape shape() const { return _shape; }
    double drawSize() const { return _drawSize; }
    double tapSize() const { return _tapSize; }
    const qor::Offset& position() const override { return _position; }
    // An equal position changes nothing.
    void setPosition(qor::Offset value) override;
    const QPainterPath& rawPath() const { return _rawPath; }
    const QPainterPath& rawPathForTap() const { return _rawPathForTap; }

    // Stores the sizes and rebuilds both paths around the position.
    void updatePath(double drawSize, double tapSize);

    // A circle inscribed in the square of the size, or a bar size / 3 wide and 3 x size high,
    // centred on (x, -y); each path starts with a move to the centre.
    static QPainterPath makeCircleVertex(qor::Offset position, double size);
    static QPainterPath makeRectVertex(qor::Offset position, double size);

    bool isDirty = true;
    canvas::CanvasPaint paint;
    // While a dependent region's point is dragged: the largest offset allowed.
    std::optional<int> maxDependentOffset;

private:
    int _vertexIndex;
    VertexShape _shape;
    double _drawSize;
    double _tapSize;
    qor::Offset _position;
    QPainterPath _rawPath;
    QPainterPath _rawPathForTap;
};

}  // namespace app
