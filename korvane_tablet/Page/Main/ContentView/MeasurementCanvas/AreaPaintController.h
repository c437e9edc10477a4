#pragma once

#include <map>
#include <memory>

#include <QPointF>

#include "Model/ViewItemGenerator.h"
#include "Page/Main/ViewMode.h"
#include "Painter/Compound/AbstAreaPaintController.h"

namespace app {

class MonitorViewItemGenerator;

// The area layer of one canvas: which object generator draws it in which view mode. The
// monitor and the input/output simulation share the monitor generator; the editors register
// theirs with setGenerator.
class AreaPaintController : public canvas::AbstAreaPaintController {
public:
    explicit AreaPaintController(std::shared_ptr<MonitorViewItemGenerator> monitorGenerator = nullptr);

    void setGenerator(ViewMode mode, std::shared_ptr<canvas::ViewItemGenerator> generator);
    std::shared_ptr<canvas::ViewItemGenerator> generatorOf(ViewMode mode) const;
    const std::shared_ptr<canvas::ViewItemGenerator>& currentGenerator() const { return _current; }
    void setCurrentGenerator(std::shared_ptr<canvas::ViewItemGenerator> generator) { _current = std::move(generator); }

    // False while the canvas has no usable context (tried again at the next tick).
    bool repaint(bool force) override;
    void onChangedRotate() override;

    // A corner of the teaching area while the area editor's generator is current.
    std::function<void(int, QPointF)> teachingAreaVertexSetter;
    void setTeachingAreaVertex(int index, QPointF point);

    void setDetectableAreaPath(QPainterPath path) { _detectableAreaPath = std::move(path); }

private:
    std::map<ViewMode, std::shared_ptr<canvas::ViewItemGenerator>> _generators;
    std::shared_ptr<canvas::ViewItemGenerator> _current;
};

}  // namespace app
