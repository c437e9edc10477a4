#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace app {

// What the display actions act on: the canvas controller with its displayed
// canvas, the area preview list and the view mode. The root adapts its canvas
// controller and preview list to this.
class IDisplayActionTarget {
public:
    // The displayed canvas's matrix: a translation in pixels and one uniform scale.
    struct Transform {
        double scale = 1.0;
        double tx = 0.0;
        double ty = 0.0;
    };

    virtual ~IDisplayActionTarget() = default;

    // Canvas controller.
    // Toggles the flipped flag of every canvas, then tells the controller's listeners.
    virtual void flip() = 0;
    virtual bool isDataTableVisible() const = 0;
    // Tells the listeners.
    virtual void setDataTableVisible(bool visible) = 0;
    virtual void repaintMeasurement(bool forceRepaint) = 0;
    virtual void repaintArea(bool forceRepaint) = 0;
    virtual void repaintAll(bool forceRepaint) = 0;
    virtual void repaintBackground() = 0;

    // The transformation of the displayed canvas; none when no canvas is displayed.
    virtual std::optional<Transform> transform() const = 0;
    // Sets translation (tx, ty, 0), no rotation, scale (s, s, s); nothing without a canvas.
    virtual void setTransform(const Transform& transform) = 0;
    // Size in pixels of the displayed main canvas; none when there is no such canvas.
    virtual std::optional<QSizeF> mainCanvasSize() const = 0;
    // The drawn area paths of the displayed canvas (none displayed: empty).
    virtual std::vector<QPainterPath> currentPaths() const = 0;
    // Millimetres per pixel of the displayed canvas (1 when none is displayed, 0 when
    // its pixels per millimetre are 0).
    virtual double mmPerPx() const = 0;
    // The sensor origin on the displayed canvas, in pixels (0, 0 when none).
    virtual QPointF canvasCenter() const = 0;
    // The rotation shared by all canvases in degrees (0 without a canvas).
    virtual double rotDeg() const = 0;
    // Sets the rotation of every canvas; tells the listeners only on a change.
    virtual void setRotRad(double radians) = 0;
    // The two-finger rotation flag of the first canvas (true without a canvas).
    virtual bool isEnableMultiTapRotation() const = 0;
    virtual void setEnableMultiTapRotation(bool enabled) = 0;

    // Area preview list.
    virtual void flipPreviews() = 0;
    virtual void setPreviewRad(double radians) = 0;
    virtual void repaintAllPreviews() = 0;

    // The sensor's maximum range in millimetres.
    virtual int maxRange() const = 0;
    // The view mode is the monitor, the area editor, the reference-area editor or
    // the input/output simulation: the modes that zoom.
    virtual bool viewModeZooms() const = 0;
};

}  // namespace app
