#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include <QCoroTask>

#include "Page/Actions/ZoomDirection.h"

namespace app {

class IDisplayActionTarget;
class LocalDatabaseProvider;

// The view operations of the tool bar, the plot tool buttons and the view menu:
// mirror the canvases, show or hide the data table, zoom, fit the zoom to the
// drawn areas and set the canvas rotation with a dialog.
class DisplayActionLogic {
public:
    static constexpr double kZoomStep = 1.2;
    static constexpr double kMinimumScale = 1.0;
    static constexpr double kMaximumScale = 600.0;

    // The plot rotation dialog: opens at `initialAngle` degrees (0.0 to 359.9) and
    // `initialFlag`, calls `onAngle` at every change of the angle and `onFlag` at
    // every change of the two-finger switch; true when confirmed.
    using RotationDialog = std::function<QCoro::Task<bool>(QPointer<QWidget> context, std::function<void(double)> onAngle,
                                                           std::function<void(bool)> onFlag, double initialAngle,
                                                           bool initialFlag)>;

    DisplayActionLogic(IDisplayActionTarget& target, LocalDatabaseProvider& preferences, RotationDialog rotationDialog);

    QCoro::Task<> flipLeftRight(QPointer<QWidget> context);
    QCoro::Task<> toggleVisibleTable(QPointer<QWidget> context);
    void zoom(QPointer<QWidget> context, ZoomDirection direction);
    void zoomFit(QPointer<QWidget> context);
    QCoro::Task<> rotateCanvas(QPointer<QWidget> context);

    // The largest distance from the origin of points sampled along the paths:
    // every contour at 0, L/300, 2L/300, ... below its length L.
    static double maxDistance(const std::vector<QPainterPath>& paths);

private:
    void applyRotation(double radians);

    IDisplayActionTarget& _target;
    LocalDatabaseProvider& _preferences;
    RotationDialog _rotationDialog;
};

}  // namespace app
