#pragma once

#include "Page/Actions/IDisplayActionTarget.h"

namespace app {

class RootPage;

// The display actions' view of the root page: its canvas controller with the displayed
// canvas, the area previews' rotation, and the view mode. Flipping the previews does
// nothing here.
class RootDisplayTarget : public IDisplayActionTarget {
public:
    explicit RootDisplayTarget(RootPage& root) : _root(root) {}

    void flip() override;
    bool isDataTableVisible() const override;
    void setDataTableVisible(bool visible) override;
    void repaintMeasurement(bool forceRepaint) override;
    void repaintArea(bool forceRepaint) override;
    void repaintAll(bool forceRepaint) override;
    void repaintBackground() override;
    std::optional<Transform> transform() const override;
    void setTransform(const Transform& transform) override;
    std::optional<QSizeF> mainCanvasSize() const override;
    std::vector<QPainterPath> currentPaths() const override;
    double mmPerPx() const override;
    QPointF canvasCenter() const override;
    double rotDeg() const override;
    void setRotRad(double radians) override;
    bool isEnableMultiTapRotation() const override;
    void setEnableMultiTapRotation(bool enabled) override;
    void flipPreviews() override {}
    void setPreviewRad(double radians) override;
    void repaintAllPreviews() override;
    int maxRange() const override;
    bool viewModeZooms() const override;

private:
    RootPage& _root;
};

}  // namespace app
