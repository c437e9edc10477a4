/*
 * Draws the area layer of a canvas through the generator that is current. Generators are
 * registered per view mode, but registering one does not make it current; that is a separate call.
 * A repaint takes fresh objects from the current generator, installs a matching paint function and
 * then notifies the listeners.
 */
#include "Page/Main/ContentView/MeasurementCanvas/AreaPaintController.h"

#include "Page/Main/ContentView/MeasurementCanvas/MonitorViewItemGenerator.h"

namespace app {

AreaPaintController::AreaPaintController(std::shared_ptr<MonitorViewItemGenerator> monitorGenerator) {
    if (monitorGenerator) {
        _generators[ViewMode::monitor] = monitorGenerator;
        _generators[ViewMode::ioSimulation] = monitorGenerator;
        _current = monitorGenerator;
    }
}

void AreaPaintController::setGenerator(ViewMode mode, std::shared_ptr<canvas::ViewItemGenerator> generator) {
    _generators[mode] = std::move(generator);
}

std::shared_ptr<canvas::ViewItemGenerator> AreaPaintController::generatorOf(ViewMode mode) const {
    const auto it = _generators.find(mode);
    return it == _generators.end() ? nullptr : it->second;
}

bool AreaPaintController::repaint(bool force) {
    if (!isContextValid()) return false;
    if (!_current) {
        // Without a generator the layer is emptied and the repaint counts as done, so old objects
        // do not stay on the canvas.
        setItems({});
        setPaintFunction(nullptr);
        notifyListeners();
        return true;
    }
    setItems(_current->generateObjects(drawingContext(), force));
    // The paint function does not keep the generator alive; once the generator is gone it paints
    // nothing.
    std::weak_ptr<canvas::ViewItemGenerator> weak = _current;
    setPaintFunction([weak](canvas::CanvasContext c, QPainter& p, QSizeF s, const canvas::ViewItems& items) {
        if (auto g = weak.lock()) g->paintFunction(c, p, s, items);
    });
    _pixelsPerMm = _current->mmPerPx();
    // Other generators leave _currentPaths as the last monitor repaint set it.
    if (auto* monitor = dynamic_cast<MonitorViewItemGenerator*>(_current.get())) _currentPaths = monitor->regionPaths();
    notifyListeners();
    return true;
}

void AreaPaintController::onChangedRotate() {
    if (_current) _current->onChangedRotate();
}

void AreaPaintController::setTeachingAreaVertex(int index, QPointF point) {
    // _current is tested first because generatorOf answers null for an unregistered mode, and two
    // nulls would compare equal.
    if (_current && _current == generatorOf(ViewMode::areaEditor) && teachingAreaVertexSetter) {
        teachingAreaVertexSetter(index, point);
        request(false);
    }
}

}  // namespace app
