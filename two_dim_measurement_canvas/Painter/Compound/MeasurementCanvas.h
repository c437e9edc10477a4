#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "Painter/Compound/MeasurementCanvasController.h"

namespace canvas {

class CanvasViewPort;
class Ruler;

// One canvas on the screen: the corner, the vertical and horizontal rulers and the
// canvas area with its pan-and-zoom view, and the canvas's name label over it while
// the canvas state asks for it. The horizontal ruler is as high as the ruler
// thickness; the vertical one is as wide as its widest label needs, never narrower.
class MeasurementCanvas : public QWidget {
    Q_OBJECT
public:
    using LabelBuilder = std::function<QWidget*(const QString& name, QWidget* parent)>;
    static constexpr int kMinimumWidth = 20;
    static constexpr QRgb kCornerColor = 0xFFD7D7D7;
    // Space left of and right of the widest label of the vertical ruler.
    static constexpr int kLabelPadding = 2;

    MeasurementCanvas(std::shared_ptr<MeasurementCanvasController> controller, LabelBuilder labelBuilder = nullptr,
                      QWidget* parent = nullptr);

    CanvasViewPort* viewPort() const { return _viewPort; }
    Ruler* horizontalRuler() const { return _horizontalRuler; }
    Ruler* verticalRuler() const { return _verticalRuler; }
    QWidget* label() const { return _label.data(); }
    const std::shared_ptr<MeasurementCanvasController>& controller() const { return _controller; }

    // Lays the canvas out again and shows or hides the name label after the state.
    void rebuild();
    // The width the vertical ruler takes for the range its grid is drawn for.
    int verticalRulerWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerViewPortListeners();
    // Lays the canvas out again after this event when the range changed the width the
    // vertical ruler needs.
    void followRulerWidth();

    std::shared_ptr<MeasurementCanvasController> _controller;
    LabelBuilder _labelBuilder;
    QWidget* _corner;
    Ruler* _verticalRuler;
    Ruler* _horizontalRuler;
    CanvasViewPort* _viewPort;
    QPointer<QWidget> _label;
    qor::Subscription _thicknessSubscription;
    qor::Subscription _backgroundSubscription;
    int _labelWidthRange = 0;
    int _labelWidth = 0;
    bool _relayoutPending = false;
};

}  // namespace canvas
