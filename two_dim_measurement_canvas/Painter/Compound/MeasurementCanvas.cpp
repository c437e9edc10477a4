/*
 * Lays out a corner, two rulers and the viewport by hand, with rebuild as the single place that
 * sets geometry and visibility. A resize or a new ruler thickness calls it directly, while a
 * background change reaches it through followRulerWidth, and only if the vertical ruler needs
 * another width. The viewport's transformation listeners are registered from rebuild as well, so a
 * canvas that has not yet been wide enough to show has none from here.
 */
#include "Painter/Compound/MeasurementCanvas.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/Ruler.h"
#include "Painter/Element/ScaleValuePainter.h"

namespace canvas {

MeasurementCanvas::MeasurementCanvas(std::shared_ptr<MeasurementCanvasController> controller, LabelBuilder labelBuilder,
                                     QWidget* parent)
    : QWidget(parent), _controller(std::move(controller)), _labelBuilder(std::move(labelBuilder)) {
    const QString key = QStringLiteral("measurementCanvas.%1").arg(_controller->canvasState()->currentLayerId());
    setObjectName(key);
    _corner = new QWidget(this);
    _corner->setObjectName(key + QStringLiteral(".corner"));
    _corner->setAutoFillBackground(true);
    QPalette palette = _corner->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kCornerColor));
    _corner->setPalette(palette);
    _verticalRuler = new Ruler(Qt::Vertical, _controller, this);
    _verticalRuler->setObjectName(key + QStringLiteral(".verticalRuler"));
    _horizontalRuler = new Ruler(Qt::Horizontal, _controller, this);
    _horizontalRuler->setObjectName(key + QStringLiteral(".horizontalRuler"));
    _viewPort = new CanvasViewPort(_controller, this);
    _viewPort->setObjectName(key + QStringLiteral(".area"));
    // Subscribed after the four children exist, since rebuild touches all of them.
    _thicknessSubscription = _controller->internalProvider().rulerThicknessValue.listen([this] { rebuild(); });
    if (const auto& background = _controller->backgroundPaintController()) {
        _backgroundSubscription = background->listen([this] { followRulerWidth(); });
    }
}

int MeasurementCanvas::verticalRulerWidth() {
    const int range = _verticalRuler->gridMaxRange();
    // Measuring the labels is repeated only when the range changes; the zero check forces the
    // first measurement even if the range is 0. A widest label of 27.3 px becomes 28, plus 4 of
    // padding makes 32, which a thickness of 40 would override.
    if (range != _labelWidthRange || _labelWidth == 0) {
        _labelWidthRange = range;
        _labelWidth = static_cast<int>(std::ceil(ScaleValuePainter::widestLabelWidth(range)));
    }
    return std::max(_controller->internalProvider().rulerThickness, _labelWidth + 2 * kLabelPadding);
}

void MeasurementCanvas::followRulerWidth() {
    if (_relayoutPending || _verticalRuler->isHidden() || _verticalRuler->width() == verticalRulerWidth()) return;
    // Further background changes before the queued rebuild runs add no second one, because the
    // flag stays set until then.
    _relayoutPending = true;
    QTimer::singleShot(0, this, [this] {
        _relayoutPending = false;
        rebuild();
    });
}

void MeasurementCanvas::registerViewPortListeners() {
    auto& state = *_controller->canvasState();
    // The controller holds the state, so a strong pointer captured in the state's listeners would
    // keep both alive in a cycle.
    std::weak_ptr<MeasurementCanvasController> weak = _controller;
    state.addListenerToViewPortTransformationIfNecessary("canvas.rulerUpdate", [weak] {
        if (auto c = weak.lock()) c->updateRulers();
    });
    state.addListenerToViewPortTransformationIfNecessary("canvas.measurementRepaint", [weak] {
        if (auto c = weak.lock()) c->repaintMeasurement(false);
    });
    state.addListenerToViewPortTransformationIfNecessary("canvas.centerSave", [weak] {
        if (auto c = weak.lock()) c->centerObserver().save(*c->canvasState(), c->internalProvider());
    });
}

void MeasurementCanvas::rebuild() {
    const int w = width();
    const int h = height();
    const bool shown = w >= kMinimumWidth;
    for (QWidget* child : {_corner, static_cast<QWidget*>(_verticalRuler), static_cast<QWidget*>(_horizontalRuler),
                           static_cast<QWidget*>(_viewPort)}) {
        child->setVisible(shown);
    }
    if (!shown) {
        if (_label) _label->hide();
        return;
    }
    registerViewPortListeners();
    std::weak_ptr<MeasurementCanvasController> weak = _controller;
    // Runs from the event loop, after the geometry below has been set.
    QTimer::singleShot(0, this, [weak] {
        if (auto c = weak.lock()) c->updateRulers();
    });
    const int t = _controller->internalProvider().rulerThickness;
    const int v = verticalRulerWidth();
    _corner->setGeometry(0, 0, v, t);
    _verticalRuler->setGeometry(0, t, v, std::max(0, h - t));
    _horizontalRuler->setGeometry(v, 0, std::max(0, w - v), t);
    // For 800 x 600 with t = 30 and v = 34 the viewport gets 766 x 570 at (34, 30); the max keeps
    // sizes from going negative when the canvas is smaller than its rulers.
    _viewPort->setGeometry(v, t, std::max(0, w - v), std::max(0, h - t));
    const bool showLabel = _labelBuilder && _controller->canvasState()->showName;
    // The label is built at the first rebuild that shows it, then only hidden and shown; if it is
    // destroyed elsewhere, the QPointer turns null and the next such rebuild builds another.
    if (showLabel && !_label) _label = _labelBuilder(_controller->canvasState()->name(), this);
    if (_label) {
        _label->setVisible(showLabel);
        if (showLabel) {
            _label->move(v + 4, t + 4);
            _label->raise();
        }
    }
}

void MeasurementCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuild();
}

}  // namespace canvas
