#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "Painter/Compound/MeasurementCanvasController.h"

namespace canvas {

class CanvasViewPort;
class Ruler;

// One canvas on the screen: the corner square, the vertical and horizontal rulers and
// the canvas area with its pan-and-zoom view, and the canvas's name label over it
// while the canvas state asks for it.
class MeasurementCanvas : public QWidget {
    Q_OBJECT
public:
    using LabelBuilder = std::function<QWidget*(const QString& name, QWidget* parent)>;
    static constexpr int kMinimumWidth = 20;
    static constexpr QRgb kCornerColor = 0xFFD7D7D7;

    MeasurementCanvas(std::shared_ptr<MeasurementCanvasController> controller, LabelBuilder labelBuilder = nullptr,
                      QWidget* parent = nullptr);

    CanvasViewPort* viewPort() const { return _viewPort; }
    Ruler* horizontalRuler() const { return _horizontalRuler; }
    Ruler* verticalRuler() const { return _verticalRuler; }
    QWidget* label() const { return _label.data(); }
    const std::shared_ptr<MeasurementCanvasController>& controller() const { return _controller; }

    // Lays the canvas out again and shows or hides the name label after the state.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerViewPortListeners();

    std::shared_ptr<MeasurementCanvasController> _controller;
    LabelBuilder _labelBuilder;
    QWidget* _corner;
    Ruler* _verticalRuler;
    Ruler* _horizontalRuler;
    CanvasViewPort* _viewPort;
    QPointer<QWidget> _label;
    qor::Subscription _thicknessSubscription;
};

}  // namespace canvas
