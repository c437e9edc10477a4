#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/CanvasEditEnvironment.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DetachModel.h"
#include "Painter/Interfaces/AbstViewItemService.h"
#include "VntLib/Data/Area/LayerRecord.h"

namespace app {

// The origin-shift handle of the current region. A left drag moves the region's origin (and a
// polygon or rectangle with it) within limits that keep the region's bounding box, in the
// frame shown on the screen, inside +/- the area maximum range; the whole drag is one undo step,
// none when it ends where it started. In a layer holding a free region a move is applied at most
// once per 33 ms. A right press resets the shift to zero. The handle lies 2000 mm x
// maxRangeScale behind the origin; its hit circle is 48 screen pixels across at every zoom.
class DetachVertexService : public canvas::AbstViewItemService {
public:
    static constexpr double kHandleDistance = 2000;  // millimetres at maxRangeScale 1
    static constexpr double kHandleSize = 2500;      // millimetres at zoom 1 and maxRangeScale 1
    static constexpr double kHitPixels = 48;         // screen pixels
    static constexpr std::chrono::microseconds kFreeRegionMoveInterval{33000};

    DetachVertexService(std::shared_ptr<DetachModel> model, CanvasEditEnvironment environment);
    ~DetachVertexService() override;

    const std::shared_ptr<DetachModel>& model() const { return _model; }
    // Set together with the marker's visibility by the editor's generator; the canvas offers
    // presses to the marker only while it is on.
    bool active() const { return _active; }
    void setActive(bool value) { _active = value; }

    bool isTapEnabled() const override { return _active; }
    // Rebuilds the line and circles for the current zoom (every call).
    void updateScale(canvas::CanvasContext context) override;
    // Follows the current region's origin.
    void updateIfNecessary(canvas::CanvasContext context) override;
    void onChangedRotate() override { _model->dirty = true; }
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void dragStart(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF local, QPointF pixels, canvas::ButtonKind button) override;

    // Rebuilds the model's paths (canvas coordinates) for the current zoom and scales.
    void rebuildGeometry();

private:
    struct Target {
        int area = 0;
        int layer = 0;
        int region = 0;
        int slot = 0;
    };
    // The area, layer and region a press works on; none without an edit model or outside the layer.
    std::optional<Target> currentTarget() const;
    void pressLeft(const Target& target);
    void pressRight(const Target& target);
    // Applies the handle position q (local) as the region's new origin when it is in range.
    void move(const Target& target, QPointF q);
    void repaintAfterMove(const Target& target);
    void endPress();

    std::shared_ptr<DetachModel> _model;
    CanvasEditEnvironment _environment;
    std::chrono::steady_clock::time_point _lastMove;
    bool _active = true;
    // The edited layer as it was at the start of the drag in progress.
    std::optional<qor::LayerRecord> _savedLayer;
    // What the drag in progress works on, captured at its press.
    std::optional<Target> _target;
    bool _historyBlocked = false;
};

}  // namespace app
