#pragma once

#include <memory>

#include <QWidget>

#include "Common/Subscription.h"
#include "Painter/Compound/MeasurementCanvasController.h"

namespace canvas {

// A ruler beside the canvas: ticks and labels that follow the view's pan and zoom.
// It labels the grid the background layer last drew, and paints again whenever that
// layer does, so a new range or size never leaves labels of the old grid on screen.
class Ruler : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0xFFFFFFFF;

    Ruler(Qt::Orientation orientation, std::shared_ptr<MeasurementCanvasController> controller, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return _orientation; }
    const QTransform& rulerTransform() const;
    // The maximum range (mm) the rulers label: that of the background's grid.
    int gridMaxRange() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation _orientation;
    std::shared_ptr<MeasurementCanvasController> _controller;
    qor::Subscription _subscription;
    qor::Subscription _backgroundSubscription;
};

}  // namespace canvas
