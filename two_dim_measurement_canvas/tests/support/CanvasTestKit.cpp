/*
 * Pointer calls, drawing and repaints of a canvas are made observable here for tests. Services
 * hit-test and log what they receive, views turn sensor rectangles into scene paths, and the layer
 * controllers pass their generator's items and paint function on to their listeners when a tick
 * calls repaint. The rig joins these around one shared state and a hand-fired timer. Hit-testing
 * and drawing both negate y, so the two must change together.
 */
#include "support/CanvasTestKit.h"

#include <QApplication>
#include <QPainter>

#include "Painter/Compound/CanvasViewPort.h"

namespace canvas::test {

// For a rectangle spanning 0 to 10 on both axes, canvas point (5, -5) is tested as (5, 5) and
// hits, while (5, 5) misses. Returning itself through shared_from_this requires the service to be
// owned by a shared_ptr.
AbstViewItemService::Ptr RectService::findTap(QPointF canvasPosition, ButtonKind button) {
    if (leftOnly && button != ButtonKind::left) return nullptr;
    return contains(canvasPosition) ? shared_from_this() : nullptr;
}

AbstViewItemService::Ptr RectService::findHover(CanvasContext, QPointF canvasPosition) {
    return contains(canvasPosition) ? shared_from_this() : nullptr;
}

void RectService::tapDown(CanvasContext, ButtonKind button) {
    log.push_back(name + ".tapDown." + buttonKindName(button).toStdString());
    // Neither tapUp nor dragEnd switches the interaction on again.
    if (holdsInteraction) holdsInteraction->interactionEnabled().set(false);
}

void RectService::tapUp(CanvasContext, ButtonKind button) {
    log.push_back(name + ".tapUp." + buttonKindName(button).toStdString());
}

void RectService::dragStart(CanvasContext, QPointF local, QPointF, ButtonKind) {
    log.push_back(name + ".dragStart");
    // Start, moves and end share one list in call order, so a drag with two moves leaves four
    // points.
    dragLocals.push_back(local);
}

void RectService::dragging(CanvasContext, QPointF local, QPointF, ButtonKind) {
    log.push_back(name + ".dragging");
    dragLocals.push_back(local);
}

void RectService::dragEnd(CanvasContext, QPointF local, QPointF, ButtonKind) {
    log.push_back(name + ".dragEnd");
    dragLocals.push_back(local);
}

AbstViewItemService::Ptr GroupService::findTap(QPointF p, ButtonKind b) {
    // Searched from the back, so the last member wins where rectangles overlap; the caller gets
    // the member, not the group.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (auto found = (*it)->findTap(p, b)) return found;
    }
    return nullptr;
}

AbstViewItemService::Ptr GroupService::findHover(CanvasContext c, QPointF p) {
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (auto found = (*it)->findHover(c, p)) return found;
    }
    return nullptr;
}

void RectView::transform(CanvasContext, const QTransform& m) {
    // Counts rebuilds, not calls: an unchanged matrix is skipped unless dirty is set, which it is
    // at the start.
    if (!dirty && m == _lastMatrix) return;
    ++transforms;
    dirty = false;
    _lastMatrix = m;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Model points are in the sensor frame: y is negated before the scene matrix.
    path.addRect(QRectF(QPointF(_rect.left(), -_rect.bottom()), QPointF(_rect.right(), -_rect.top())));
    // Bottom and top swap places so the height stays positive: y from 0 to 20 becomes -20 to 0.
    _scenePath = m.map(path);
}

void RectView::paint(CanvasContext, QPainter& painter, QSizeF) { painter.fillPath(_scenePath, _color); }

bool TestAreaPaintController::repaint(bool force) {
    repaints.push_back(force);
    // Returning false leaves the request pending, so it is tried again at the next tick.
    if (!isContextValid() || !generator) return false;
    setItems(generator->generateObjects(drawingContext(), force));
    // The paint function shares ownership of this generator, so it keeps working if the field is
    // replaced later.
    auto g = generator;
    setPaintFunction([g](CanvasContext c, QPainter& p, QSizeF s, const ViewItems& items) { g->paintFunction(c, p, s, items); });
    _pixelsPerMm = generator->mmPerPx();
    notifyListeners();
    return true;
}

bool TestMeasurementPaintController::repaint(bool force) {
    repaints.push_back(force);
    if (!isContextValid() || !generator) return false;
    setItems(generator->generateObjects(drawingContext(), force));
    auto g = generator;
    setPaintFunction([g](CanvasContext c, QPainter& p, QSizeF s, const ViewItems& items) { g->paintFunction(c, p, s, items); });
    notifyListeners();
    return true;
}

CanvasRig::CanvasRig(int layerIndex) {
    state = std::make_shared<CanvasStateNotifier>(layerIndex);
    area = std::make_shared<TestAreaPaintController>();
    measurement = std::make_shared<TestMeasurementPaintController>();
    background = std::make_shared<BackgroundPaintController>(state);
    area->generator = std::make_shared<ListGenerator>(state);
    measurement->generator = std::make_shared<ListGenerator>(state);
    auto manual = std::make_unique<ManualBatchTimer>();
    timer = manual.get();
    controller = std::make_shared<MeasurementCanvasController>(area, background, measurement, state, nullptr,
                                                               std::move(manual));
}

CanvasRig::~CanvasRig() {
    // The widget was built on the controller, so it goes before the controller is released.
    widget.reset();
    controller->release();
}

MeasurementCanvas& CanvasRig::show(QSize size) {
    widget = std::make_unique<MeasurementCanvas>(controller);
    // With a ruler 50 wide and a thickness of 30, a width of 820 becomes 840, leaving 790 for the
    // canvas, which is 820 less 30.
    widget->resize(size + QSize(widget->verticalRulerWidth() - controller->internalProvider().rulerThickness, 0));
    widget->show();
    // Lets the show and resize events arrive before the first batch; the second call handles the
    // painting that batch causes.
    QApplication::processEvents();
    flush();
    QApplication::processEvents();
    return *widget;
}

void CanvasRig::flush() { timer->fire(); }

// Needs show() first, as there is no widget before it.
QImage CanvasRig::grabArea() { return widget->viewPort()->grab().toImage(); }

}  // namespace canvas::test
