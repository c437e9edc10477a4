#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include "Model/DefaultGenerateTransformMatrixMixin.h"
#include "Painter/Compound/AbstAreaPaintController.h"
#include "Painter/Compound/AbstMeasurementPaintController.h"
#include "Painter/Compound/BackgroundPaintController.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "Painter/Compound/MeasurementCanvasController.h"
#include "Painter/Interfaces/ITransform.h"
#include "support/ManualBatchTimer.h"

namespace canvas::test {

// Every call a service receives, as "<name>.<call>[.<button>]".
using CallLog = std::vector<std::string>;

// A rectangle in sensor millimetres that can be hovered, tapped and dragged.
class RectService : public AbstViewItemService {
public:
    RectService(std::string name, QRectF sensorRect, CallLog& log, bool draggable = true)
        : AbstViewItemService(true, true, true, draggable), name(std::move(name)), rect(sensorRect), log(log) {}

    bool isTapEnabled() const override { return tapEnabled; }
    Ptr findTap(QPointF canvasPosition, ButtonKind button) override;
    Ptr findHover(CanvasContext, QPointF canvasPosition) override;
    void hover(CanvasContext, QPointF) override { log.push_back(name + ".hover"); }
    void exit(CanvasContext) override { log.push_back(name + ".exit"); }
    std::optional<Qt::CursorShape> cursor(CanvasContext) override { return Qt::PointingHandCursor; }
    void tapDown(CanvasContext, ButtonKind button) override;
    void tapUp(CanvasContext, ButtonKind button) override;
    void dragStart(CanvasContext, QPointF local, QPointF, ButtonKind) override;
    void dragging(CanvasContext, QPointF local, QPointF, ButtonKind) override;
    void dragEnd(CanvasContext, QPointF local, QPointF, ButtonKind) override;
    void updateScale(CanvasContext) override {
        if (shouldScale()) ++scaleRebuilds;
        setShouldScale(false);
    }

    bool contains(QPointF canvasPosition) const { return rect.contains(QPointF(canvasPosition.x(), -canvasPosition.y())); }

    std::string name;
    QRectF rect;
    CallLog& log;
    bool tapEnabled = true;
    bool leftOnly = false;
    // Switches the view's interaction off at a press, as draggable objects do.
    std::shared_ptr<CanvasStateNotifier> holdsInteraction;
    std::vector<QPointF> dragLocals;
    int scaleRebuilds = 0;
};

// A group that answers with one of its members.
class GroupService : public AbstViewItemService {
public:
    explicit GroupService(std::vector<std::shared_ptr<RectService>> members)
        : AbstViewItemService(true, true, false, false), members(std::move(members)) {}
    bool isTapEnabled() const override { return true; }
    Ptr findTap(QPointF p, ButtonKind b) override;
    Ptr findHover(CanvasContext c, QPointF p) override;
    std::vector<std::shared_ptr<RectService>> members;
};

// Fills its service's rectangle (sensor millimetres) in a colour; counts its transforms.
class RectView : public AbstViewItem, public ITransform {
public:
    RectView(std::shared_ptr<AbstViewItemService> service, QRectF sensorRect, QColor color)
        : _service(std::move(service)), _rect(sensorRect), _color(color) {}
    AbstViewItemService::Ptr service() const override { return _service; }
    void transform(CanvasContext, const QTransform& m) override;
    void paint(CanvasContext, QPainter& painter, QSizeF) override;
    int transforms = 0;
    bool dirty = true;

private:
    std::shared_ptr<AbstViewItemService> _service;
    QRectF _rect;
    QColor _color;
    QPainterPath _scenePath;
    QTransform _lastMatrix;
};

// A generator over a fixed list of views.
class ListGenerator : public DefaultGenerateTransformMatrixMixin {
public:
    explicit ListGenerator(std::shared_ptr<CanvasStateNotifier> state) : _state(std::move(state)) {}
    ViewItems generateObjects(CanvasContext, bool force) override {
        lastForce = force;
        ++generated;
        return items;
    }
    double mmPerPx() const override { return pixelsPerMm; }
    ViewItems items;
    double pixelsPerMm = 0.01;
    bool lastForce = false;
    int generated = 0;

protected:
    CanvasStateNotifier& canvasState() override { return *_state; }

private:
    std::shared_ptr<CanvasStateNotifier> _state;
};

// Layer controllers that follow the application's pattern: no context, no paint;
// otherwise the generator's objects and paint function. They count repaints.
class TestAreaPaintController : public AbstAreaPaintController {
public:
    bool repaint(bool force) override;
    std::shared_ptr<ListGenerator> generator;
    std::vector<bool> repaints;
    int rotations = 0;
    void onChangedRotate() override { ++rotations; }
};

class TestMeasurementPaintController : public AbstMeasurementPaintController {
public:
    bool repaint(bool force) override;
    std::shared_ptr<ListGenerator> generator;
    std::vector<bool> repaints;
    int rotations = 0;
    void onChangedRotate() override { ++rotations; }
};

// One canvas with hand-fired batches: controller, layers, generators and (on demand)
// the widget, shown offscreen.
struct CanvasRig {
    explicit CanvasRig(int layerIndex = 0);
    ~CanvasRig();

    // Builds the widget at this size, widened by what the vertical ruler takes beyond
    // the ruler thickness (so the canvas area is the size less the thickness on both
    // axes), and runs the first batch.
    MeasurementCanvas& show(QSize size = QSize(820, 620));
    void flush();
    QImage grabArea();

    ManualBatchTimer* timer = nullptr;
    std::shared_ptr<CanvasStateNotifier> state;
    std::shared_ptr<TestAreaPaintController> area;
    std::shared_ptr<TestMeasurementPaintController> measurement;
    std::shared_ptr<BackgroundPaintController> background;
    std::shared_ptr<MeasurementCanvasController> controller;
    std::unique_ptr<MeasurementCanvas> widget;
};

}  // namespace canvas::test
