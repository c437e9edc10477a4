// The area editor on a real offscreen canvas: markers, taps and drags with the mouse, the undo
// history of a drag, and the outline and marker objects the editor generator keeps.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "AreaPoints/CreateRegionVertex.h"
#include "File/Plom/ConvertArea.h"
#include "File/SerializableAreaData.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaLayerRanges.h"
#include "Page/Main/ContentView/EditorMode/ArcEditorLogic.h"
#include "VntLib/Controller/AreaCommand/RegionParser.h"
#include "Page/Main/ContentView/AreaDrawData/CompleteCollisionArea.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/EditorMode/EditorModePage.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/EditorCanvasHooks.h"
#include "Page/Main/ContentView/MeasurementCanvas/EditorViewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionVertexGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionVertexService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexGroupView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexView.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "RegionPath/StepRangeGeometry.h"
#include "support/AreaEditorTestServices.h"

#include "../../qor_library/tests/support/ConcaveRegionCases.h"

namespace app::test {
namespace {

class EditorHandTimer : public canvas::IBatchTimer {
public:
    void start(int, std::function<void()>) override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;
};

std::shared_ptr<const qor::VntInformation> editorInformation(int maxRange, bool detached = false,
                                                            int areaMaxRange = 20000) {
    std::vector<qor::InformationRecord> records;
    records.push_back({"supports_detached", qor::ParameterType::binDigit, detached ? "1" : "0"});
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"num_steps", "2880"},
             {"front_step", "1080"},
             {"max_range", std::to_string(maxRange)},
             {"area_max_range", std::to_string(areaMaxRange)},
             {"min_range", "0"},
             {"field_of_view", "270"},
             {"area_first_step", "0"},
             {"area_last_step", "2160"},
             {"max_outputs", "3"}}) {
        records.push_back({key, qor::ParameterType::unsignedDecimal, value});
    }
    return std::make_shared<const qor::VntInformation>(records);
}

qor::RegionPtr areaEditorCanvasPolygon(int id, std::vector<qor::IntPoint> vertices) {
    return std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(id), std::move(vertices));
}

// Region 0: a quadrilateral ahead of the sensor plus its trailing point at the origin.
const std::vector<qor::IntPoint> kQuad{{-4000, 6000}, {4000, 6000}, {4000, 12000}, {-4000, 12000}, {0, 0}};

std::vector<qor::IntPoint> verticesOf(const qor::LayerRecord& layer, int region) {
    const auto* p = layer[region]->as<qor::RegionPolygonRecord>();
    return p ? p->vertices() : std::vector<qor::IntPoint>{};
}

// One editable area (area 0, layer 0, three regions) drawn on an 800 x 600 canvas.
struct EditorRig {
    // withObjects: the program's rubber band, origin-shift marker and direction guide as well.
    explicit EditorRig(int maxRange = 30000, bool withObjects = false, int areaMaxRange = 20000) {
        services.info = editorInformation(maxRange, withObjects, areaMaxRange);
        services.slotCount = 1;
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        model.bindServices(&services);
        model.initialize(areaMaxRange, false, 1, 3, 1);
        model.updateEditLayer(
            0, 0,
            qor::LayerRecord(0, {areaEditorCanvasPolygon(0, kQuad), qor::RegionPolygonRecord::empty(1),
                                 qor::RegionPolygonRecord::empty(2)}));
        model.clearAllHistory();
        provider = std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{}, OutputColors{},
                                                               RegionEditColors{});
        canvases = std::make_unique<MultiMeasurementCanvasController>(
            provider, std::make_shared<canvas::CanvasStateNotifier>(0), [] { return std::make_unique<EditorHandTimer>(); });
        canvases->sensorInformationClient().bindSensorInformation([this] { return services.info; });
        canvases->environment().currentViewMode = [] { return ViewMode::areaEditor; };
        auto l = std::make_shared<AreaEditCanvasLinks>();
        l->model = &model;
        l->canvases = canvases.get();
        l->provider = provider;
        l->showWarning = [this](QWidget*, QStringList lines) { warnings.push_back(lines); };
        links = l;
        EditorViewItemGenerator::installOn(*canvases, links,
                                           withObjects ? EditorCanvasHooks::make(model, provider) : nullptr);
        canvases->updateCurrentMode(ViewMode::areaEditor);
        widget = std::make_unique<canvas::MeasurementCanvas>(canvases->canvases()[0]);
        widget->resize(800, 600);
        widget->show();
        QApplication::processEvents();
        flush();
    }
    ~EditorRig() {
        widget.reset();
        canvases->dispose();
    }
    // Asks for an area repaint (as the editor's operations do after a change) and runs it.
    void flush() {
        canvases->repaintArea(false);
        for (int i = 0; i < 2; ++i) {
            for (const auto& c : canvases->canvases()) c->flush();
            QApplication::processEvents();
        }
    }
    EditorViewItemGenerator& generator() {
        return static_cast<EditorViewItemGenerator&>(*canvases->areaPaintControllerOf(0)->currentGenerator());
    }
    canvas::CanvasViewPort* view() const { return widget->viewPort(); }
    canvas::CanvasStateNotifier& state() const { return *canvases->canvases()[0]->canvasState(); }
    // Widget pixels of a sensor point (millimetres, y ahead).
    QPointF screenOf(QPointF sensor) const {
        const QPointF scene = state().sceneTransMat().map(QPointF(sensor.x(), -sensor.y()));
        return state().viewPortTransformation().value().map(scene);
    }
    void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        clock += 50;
        QMouseEvent event(type, pos, view()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        event.setTimestamp(clock);
        QApplication::sendEvent(view(), &event);
    }
    void press(QPointF sensor, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, screenOf(sensor), button, button);
    }
    void release(QPointF sensor, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonRelease, screenOf(sensor), button, Qt::NoButton);
        flush();
    }
    // Press on `from`, move in steps to `to` (repainting in between), and optionally release there.
    void drag(QPointF from, QPointF to, bool releaseAtEnd = true, Qt::MouseButton button = Qt::LeftButton) {
        press(from, button);
        const int steps = 5;
        for (int i = 1; i <= steps; ++i) {
            const QPointF p = from + (to - from) * (double(i) / steps);
            send(QEvent::MouseMove, screenOf(p), Qt::NoButton, button);
            flush();
        }
        if (releaseAtEnd) release(to, button);
    }
    void zoomTo(double zoom) {
        state().viewPortTransformation().set(QTransform(zoom, 0, 0, zoom, 400 - 400 * zoom, 290 - 290 * zoom));
        flush();
    }
    std::vector<qor::IntPoint> region0() const { return verticesOf(model.editData(0, 0), 0); }

    AreaEditorTestServices services;
    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    std::shared_ptr<MeasurementCanvasProvider> provider;
    std::unique_ptr<MultiMeasurementCanvasController> canvases;
    std::shared_ptr<const AreaEditCanvasLinks> links;
    std::unique_ptr<canvas::MeasurementCanvas> widget;
    std::vector<QStringList> warnings;
    ulong clock = 1000;
};

TEST(AreaEditorCanvas, MarkersSitOnEveryPointOfTheCurrentRegion) {
    EditorRig rig;
    auto& g = rig.generator();
    auto group = std::dynamic_pointer_cast<VertexGroupView>(g.object(AreaObjectKind::vertices));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->length(), kQuad.size());
    for (std::size_t i = 0; i < kQuad.size(); ++i) {
        const auto& p = (*group->groupService())[i]->model()->position();
        EXPECT_NEAR(p.dx, kQuad[i].x, 1e-6);
        EXPECT_NEAR(p.dy, kQuad[i].y, 1e-6);
    }
    // The current vertex marker is drawn last, over the others.
    const auto items = rig.canvases->areaPaintControllerOf(0)->items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back(), g.object(AreaObjectKind::selectedVertex));
}

// The marker keeps its size on the screen: 2500 / zoom x maxRangeScale millimetres drawn, twice
// that hit, at every zoom and for two sensor ranges.
TEST(AreaEditorCanvas, MarkerSizeFollowsZoomAndSensorRange) {
    struct Case {
        int maxRange;
        double zoom;
    };
    for (const Case c : {Case{30000, 1}, Case{30000, 4}, Case{60000, 1}, Case{60000, 2.5}}) {
        EditorRig rig(c.maxRange);
        rig.zoomTo(c.zoom);
        const double scale = c.maxRange / 60000.0;
        auto group = std::dynamic_pointer_cast<VertexGroupView>(rig.generator().object(AreaObjectKind::vertices));
        const auto& model = *(*group->groupService())[1]->model();
        EXPECT_NEAR(model.drawSize(), 2500 / c.zoom * scale, 1e-9) << c.maxRange << " " << c.zoom;
        EXPECT_NEAR(model.tapSize(), 5000 / c.zoom * scale, 1e-9);
        // Hit test in canvas coordinates: inside the hit radius, not beyond it.
        const QPointF centre(kQuad[1].x, -kQuad[1].y);
        const double r = model.tapSize() / 2;
        auto service = (*group->groupService())[1];
        EXPECT_TRUE(service->findTap(centre + QPointF(r * 0.95, 0), canvas::ButtonKind::left));
        EXPECT_FALSE(service->findTap(centre + QPointF(r * 1.05, 0), canvas::ButtonKind::left));
        // On the screen: min(half width, half height) / 24 pixels across at every zoom and range.
        const QPointF a = rig.screenOf(QPointF(kQuad[1].x, kQuad[1].y));
        const QPointF b = rig.screenOf(QPointF(kQuad[1].x + model.drawSize(), kQuad[1].y));
        const double halfMin = std::min(rig.view()->width(), rig.view()->height()) / 2.0;
        EXPECT_NEAR(b.x() - a.x(), halfMin / 24, 1e-6);
    }
}

TEST(AreaEditorCanvas, DraggingAVertexIsOneUndoStep) {
    EditorRig rig;
    rig.drag({4000, 6000}, {6000, 7000});
    auto moved = kQuad;
    moved[1] = {6000, 7000};
    EXPECT_EQ(rig.region0(), moved);
    EXPECT_FALSE(rig.history.isBlocked());
    EXPECT_FALSE(rig.services.page.isVertexMoving());
    EXPECT_TRUE(rig.state().interactionEnabled().value());
    ASSERT_TRUE(rig.history.canUndo(0));
    rig.model.undo(0, 0);
    EXPECT_EQ(rig.region0(), kQuad);
    EXPECT_FALSE(rig.history.canUndo(0));  // exactly one step
    rig.model.redo(0, 0);
    EXPECT_EQ(rig.region0(), moved);
    // The marker followed the drag without the markers being rebuilt.
    auto group = std::dynamic_pointer_cast<VertexGroupView>(rig.generator().object(AreaObjectKind::vertices));
    EXPECT_EQ((*group->groupService())[1]->model()->position().dx, 6000);
}

// The pointer reaches the model through the rotated and mirrored scene: the point lands under it.
TEST(AreaEditorCanvas, DragLandsUnderThePointerAtAnyRotationAndMirroring) {
    struct Case {
        double rotation;
        bool flip;
    };
    for (const Case c : {Case{0, false}, Case{0, true}, Case{std::numbers::pi / 2, false},
                         Case{2.0, true}, Case{std::numbers::pi, false}}) {
        EditorRig rig;
        rig.canvases->setRotRad(c.rotation);
        if (c.flip) rig.canvases->flip();
        rig.flush();
        rig.drag({4000, 6000}, {6000, 7000});
        auto moved = kQuad;
        moved[1] = {6000, 7000};
        EXPECT_EQ(rig.region0(), moved) << c.rotation << " " << c.flip;
        rig.model.undo(0, 0);
        EXPECT_EQ(rig.region0(), kQuad);
    }
}

TEST(AreaEditorCanvas, DragMovesOutlineWhileHeldWithoutRecording) {
    EditorRig rig;
    const int rebuilds = rig.generator().fullRebuilds();
    rig.drag({4000, 12000}, {5000, 14000}, false);
    EXPECT_TRUE(rig.history.isBlocked());
    EXPECT_TRUE(rig.services.page.isVertexMoving());
    EXPECT_EQ(rig.region0()[2], (qor::IntPoint{5000, 14000}));
    EXPECT_FALSE(rig.history.canUndo(0));
    EXPECT_EQ(rig.generator().fullRebuilds(), rebuilds);
    auto group = std::dynamic_pointer_cast<VertexGroupView>(rig.generator().object(AreaObjectKind::vertices));
    EXPECT_NEAR((*group->groupService())[2]->model()->position().dy, 14000, 1e-6);
    // The release position is the last one.
    rig.release({5500, 14500});
    EXPECT_EQ(rig.region0()[2], (qor::IntPoint{5500, 14500}));
    EXPECT_TRUE(rig.history.canUndo(0));
}

// The canvas keeps the fields of the regions a drag leaves alone and draws the dragged one anew:
// whatever the order of drags, undo and redo, every outline it draws is the field of the ranges
// that are written for the layer as it stands.
TEST(AreaEditorCanvas, OutlinesAfterDragsUndoAndRedoAreTheFieldsOfTheWrittenRanges) {
    EditorRig rig(30000, false, 30000);
    qor::LayerRecord layer = rig.model.editData(0, 0);
    layer.setRegion(1, std::make_shared<qor::RegionPolygonRecord>(
                           qor::RegionRecord({.id = 1, .shiftX = 3000, .shiftY = 4000}),
                           qor::regioncases::smallConcaveOutlines({-4000, 3000})[1].vertices));
    rig.model.updateEditLayer(0, 0, layer);
    rig.model.clearAllHistory();
    // As the tool bar's operations do after a change of the layer: a forced repaint.
    const auto forcedRepaint = [&rig] {
        rig.canvases->repaintArea(true);
        rig.flush();
    };
    forcedRepaint();
    const auto expectWritten = [&rig](const char* when) {
        SCOPED_TRACE(when);
        const auto info = rig.services.info;
        const qor::LayerRecord shown = rig.model.editData(0, 0);
        const auto written = DrawablePath::stepFields(qor::StepRangeGeometry(*info), AreaLayerRanges::ranges(*info, shown));
        ASSERT_EQ(rig.generator().clippedOutlines().size(), written.size());
        for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(rig.generator().clippedOutlines()[i], written[i]) << i;
    };
    expectWritten("at the start");
    rig.drag({4000, 6000}, {6000, 9000});
    expectWritten("after a drag");
    rig.drag({4000, 12000}, {2000, 15000}, false);
    expectWritten("while a drag is held");
    rig.release({2000, 15000});
    expectWritten("after the second drag");
    rig.model.undo(0, 0);
    forcedRepaint();
    expectWritten("after undo");
    rig.model.undo(0, 0);
    forcedRepaint();
    expectWritten("after the second undo");
    rig.model.redo(0, 0);
    forcedRepaint();
    expectWritten("after redo");
    rig.drag({6000, 9000}, {7000, 4000}, false);
    rig.release({6000, 9000});
    expectWritten("after a drag back to where it started");
}

// A forced repaint in the middle of a drag rebuilds every marker; the held marker's service
// finishes the drag all the same.
TEST(AreaEditorCanvas, DragSurvivesAForcedRebuildOfTheObjects) {
    EditorRig rig;
    rig.drag({-4000, 6000}, {-6000, 7000}, false);
    const int rebuilds = rig.generator().fullRebuilds();
    rig.canvases->repaintArea(true);
    rig.flush();
    EXPECT_GT(rig.generator().fullRebuilds(), rebuilds);
    rig.send(QEvent::MouseMove, rig.screenOf({-7000, 8000}), Qt::NoButton, Qt::LeftButton);
    rig.release({-7000, 8000});
    auto moved = kQuad;
    moved[0] = {-7000, 8000};
    EXPECT_EQ(rig.region0(), moved);
    EXPECT_FALSE(rig.history.isBlocked());
    rig.model.undo(0, 0);
    EXPECT_EQ(rig.region0(), kQuad);
    EXPECT_FALSE(rig.history.canUndo(0));
}

TEST(AreaEditorCanvas, ClickWithoutMoveAndDragBackToStartRecordNothing) {
    EditorRig rig;
    rig.press({4000, 6000});
    rig.release({4000, 6000});
    EXPECT_EQ(rig.services.page.currentVertex(), 1);
    EXPECT_EQ(rig.region0(), kQuad);
    EXPECT_FALSE(rig.history.canUndo(0));

    rig.press({4000, 6000});
    for (const QPointF p : {QPointF(6000, 6000), QPointF(7000, 7000), QPointF(4000, 6000)}) {
        rig.send(QEvent::MouseMove, rig.screenOf(p), Qt::NoButton, Qt::LeftButton);
        rig.flush();
    }
    rig.release({4000, 6000});
    EXPECT_EQ(rig.region0(), kQuad);
    EXPECT_FALSE(rig.history.canUndo(0));
    EXPECT_FALSE(rig.history.isBlocked());
}

TEST(AreaEditorCanvas, DraggingTheTrailingPointAddsAPoint) {
    EditorRig rig;
    rig.drag({0, 0}, {0, 3000});
    auto grown = kQuad;
    grown[4] = {0, 3000};
    grown.push_back({0, 0});
    EXPECT_EQ(rig.region0(), grown);
    rig.model.undo(0, 0);
    EXPECT_EQ(rig.region0(), kQuad);
    // The next repaint rebuilt the markers for the new point count.
    rig.model.redo(0, 0);
    rig.flush();
    auto group = std::dynamic_pointer_cast<VertexGroupView>(rig.generator().object(AreaObjectKind::vertices));
    EXPECT_EQ(group->length(), grown.size());
}

TEST(AreaEditorCanvas, RemoveButtonsFollowThePolygonEditMode) {
    EditorRig rig;
    // Point mode: a right click removes, a left click selects.
    rig.press({-4000, 12000}, Qt::RightButton);
    rig.release({-4000, 12000}, Qt::RightButton);
    auto expected = kQuad;
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(rig.region0(), expected);
    EXPECT_EQ(rig.services.page.currentVertex(), 3);
    ASSERT_TRUE(rig.history.canUndo(0));

    rig.press({4000, 6000});
    rig.release({4000, 6000});
    EXPECT_EQ(rig.region0(), expected);

    // Remove mode: the left button removes too; the trailing point never goes.
    rig.services.page.setPolygonEditMode(PolygonEditMode::remove);
    rig.flush();
    rig.press({4000, 6000});
    rig.release({4000, 6000});
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(rig.region0(), expected);
    rig.press({0, 0});
    rig.release({0, 0});
    EXPECT_EQ(rig.region0(), expected);
    // A press that removes never starts a drag.
    rig.drag({-4000, 6000}, {-6000, 9000});
    expected.erase(expected.begin());
    EXPECT_EQ(rig.region0(), expected);
    EXPECT_FALSE(rig.history.isBlocked());
}

TEST(AreaEditorCanvas, UndoAndRedoDuringADragLeaveTheHistoryWhole) {
    EditorRig rig;
    // An earlier step to undo into.
    auto earlier = kQuad;
    earlier[0] = {-5000, 6000};
    auto edited = rig.model.editData(0, 0);
    auto region = edited[0]->clone();
    region->modifyVertex(qor::ModifyOperation::replace, 0, qor::IntPoint{-5000, 6000});
    rig.model._updateEditRegion(0, 0, 0, region);
    ASSERT_TRUE(rig.history.canUndo(0));

    rig.drag({4000, 6000}, {6000, 8000}, false);
    rig.model.undo(0, 0);
    rig.model.redo(0, 0);
    rig.release({6000, 8000});
    auto moved = earlier;
    moved[1] = {6000, 8000};
    EXPECT_EQ(rig.region0(), moved);
    EXPECT_FALSE(rig.history.canRedo(0));
    rig.model.undo(0, 0);
    EXPECT_EQ(rig.region0(), earlier);
    rig.model.undo(0, 0);
    EXPECT_EQ(rig.region0(), kQuad);
    EXPECT_FALSE(rig.history.canUndo(0));
}

TEST(AreaEditorCanvas, DragEndWritesIntoTheRegionTheDragStartedOn) {
    EditorRig rig;
    rig.drag({4000, 6000}, {7000, 6000}, false);
    // The selection moves on during the drag (e.g. from the region list).
    rig.services.page.setCurrentRegionId(1);
    rig.release({8000, 6000});
    auto moved = kQuad;
    moved[1] = {8000, 6000};
    EXPECT_EQ(rig.region0(), moved);
    EXPECT_TRUE(rig.model.editData(0, 0)[1]->isDefault());
    rig.model.undo(0, 0);
    EXPECT_EQ(rig.region0(), kQuad);
}

TEST(AreaEditorCanvas, PointsStayWithinTheAreaMaximumRangeAndArcsFollowThePointer) {
    EditorRig rig;
    rig.drag({4000, 12000}, {25000, 12000});
    EXPECT_EQ(rig.region0()[2], (qor::IntPoint{20000, 12000}));

    auto arc = std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), 8000, 45, 135);
    rig.model.updateEditLayer(0, 0, qor::LayerRecord(0, {arc, qor::RegionPolygonRecord::empty(1),
                                                         qor::RegionPolygonRecord::empty(2)}));
    rig.flush();
    // End point 0 (45 degrees) dragged past the other end, to 150 degrees at 10000 mm.
    const double a45 = std::numbers::pi / 4;
    const double a150 = 150 * std::numbers::pi / 180;
    rig.drag({8000 * std::cos(a45), 8000 * std::sin(a45)}, {10000 * std::cos(a150), 10000 * std::sin(a150)});
    const auto* moved = rig.model.editData(0, 0)[0]->as<qor::RegionArcRecord>();
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->radius(), 10000, 1);
    EXPECT_NEAR(moved->startAngle(), 135, 1e-6);
    EXPECT_NEAR(moved->endAngle(), 150, 0.1);
}

TEST(AreaEditorCanvas, ThirtyPointWarningWhenTheTrailingPointOfAThirtyPointPolygonIsDragged) {
    EditorRig rig;
    std::vector<qor::IntPoint> points;
    for (int i = 0; i < 29; ++i) points.push_back({-14000 + i * 1000, 10000 + (i % 2) * 500});
    points.push_back({0, 0});
    rig.model.updateEditLayer(
        0, 0,
        qor::LayerRecord(0, {areaEditorCanvasPolygon(0, points), qor::RegionPolygonRecord::empty(1),
                             qor::RegionPolygonRecord::empty(2)}));
    rig.flush();
    rig.drag({0, 0}, {0, 4000});
    ASSERT_EQ(rig.warnings.size(), 1u);
    EXPECT_TRUE(rig.warnings[0].join("").contains("30"));
    rig.drag({-14000, 10000}, {-14000, 9000});
    EXPECT_EQ(rig.warnings.size(), 1u);
}

TEST(AreaEditorCanvas, CompleteCollisionAreaCoversPolygonRectangleAndArcOnly) {
    const auto square = areaEditorCanvasPolygon(0, {{-1000, 1000}, {1000, 1000}, {1000, 3000}, {-1000, 3000}});
    auto box = canvas::CollisionRectangle{-1000, 3000, 1000, 0};
    EXPECT_EQ(CompleteCollisionArea::perform(*square, QPoint(0, 0), 0), box);
    // A half turn about the sensor puts the square behind it, measured from the origin.
    box = {-1000, 0, 1000, -3000};
    EXPECT_EQ(CompleteCollisionArea::perform(*square, QPoint(0, 0), std::numbers::pi), box);
    auto rect = std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(0), qor::IntPoint{-1000, 1000},
                                                        qor::IntPoint{1000, 3000});
    box = {-1000, 3000, 1000, 0};
    EXPECT_EQ(CompleteCollisionArea::perform(*rect, QPoint(0, 0), 0), box);
    auto arc = std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), 2000, 0, 90);
    EXPECT_TRUE(CompleteCollisionArea::perform(*arc, QPoint(0, 0), 0).has_value());
    std::vector<qor::IntPoint> many;
    for (int i = 0; i < 31; ++i) many.push_back({i * 10, 1000});
    EXPECT_FALSE(CompleteCollisionArea::perform(*areaEditorCanvasPolygon(0, many), QPoint(0, 0), 0));
    EXPECT_FALSE(CompleteCollisionArea::perform(*qor::RegionFanRecord::empty(1), QPoint(0, 0), 0));
}

// The area editor page puts its generator on the canvases it is given, so its canvas edits.
TEST(AreaEditorCanvas, EditorPageMakesItsCanvasEditAreas) {
    AreaEditorTestServices services;
    services.info = editorInformation(30000);
    services.slotCount = 1;
    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    model.connectHost(history);
    model.bindServices(&services);
    model.initialize(20000, false, 1, 3, 1);
    model.updateEditLayer(0, 0,
                          qor::LayerRecord(0, {areaEditorCanvasPolygon(0, kQuad), qor::RegionPolygonRecord::empty(1),
                                               qor::RegionPolygonRecord::empty(2)}));
    model.clearAllHistory();
    AreaPreviewNotifier previews;
    auto provider = std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{}, OutputColors{},
                                                                RegionEditColors{});
    MultiMeasurementCanvasController canvases(provider, std::make_shared<canvas::CanvasStateNotifier>(0),
                                              [] { return std::make_unique<EditorHandTimer>(); });
    canvases.sensorInformationClient().bindSensorInformation([&services] { return services.info; });
    canvases.environment().currentViewMode = [] { return ViewMode::areaEditor; };
    {
        EditorModePage::Parts parts;
        auto* canvasWidget = new canvas::MeasurementCanvas(canvases.canvases()[0]);
        parts.canvas = canvasWidget;
        parts.canvases = &canvases;
        EditorModePage page(model, previews, parts);
        page.resize(1280, 720);
        page.show();
        QApplication::processEvents();
        auto* area = canvases.areaPaintControllerOf(0);
        ASSERT_TRUE(std::dynamic_pointer_cast<EditorViewItemGenerator>(area->currentGenerator()));
        canvases.repaintArea(false);
        canvases.canvases()[0]->flush();
        QApplication::processEvents();
        // A layer added later edits too.
        canvases.growTo(2);
        EXPECT_TRUE(std::dynamic_pointer_cast<EditorViewItemGenerator>(
            canvases.areaPaintControllerOf(1)->generatorOf(ViewMode::areaEditor)));

        // Drag vertex 1 with the mouse on the page's canvas.
        auto* view = canvasWidget->viewPort();
        const auto& state = *canvases.canvases()[0]->canvasState();
        const auto screen = [&state](QPointF p) {
            return state.viewPortTransformation().value().map(state.sceneTransMat().map(QPointF(p.x(), -p.y())));
        };
        ulong clock = 1000;
        const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButtons buttons, Qt::MouseButton button) {
            QMouseEvent event(type, screen(p), view->mapToGlobal(screen(p)), button, buttons, Qt::NoModifier);
            event.setTimestamp(clock += 50);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, {4000, 6000}, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, {5000, 8000}, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseMove, {6000, 9000}, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonRelease, {6000, 9000}, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(verticesOf(model.editData(0, 0), 0)[1], (qor::IntPoint{6000, 9000}));
        EXPECT_TRUE(history.canUndo(0));
    }
    canvases.dispose();
}

// The origin-shift handle lies 2000 x maxRangeScale mm behind the region origin; dragging it
// moves the region as one undo step, and the rebuilt markers follow the moved points.
TEST(AreaEditorCanvas, OriginShiftDragThroughTheEditorObjects) {
    EditorRig rig(30000, true);
    auto& g = rig.generator();
    ASSERT_TRUE(g.object(AreaObjectKind::detachVertex));
    ASSERT_TRUE(g.object(AreaObjectKind::deleteVertexArea));
    ASSERT_TRUE(g.object(AreaObjectKind::directionGuide));
    EXPECT_TRUE(g.object(AreaObjectKind::detachVertex)->visible());
    // Pressed below the handle's centre (0, -2000 x 0.5), outside the hit circle of the trailing
    // point's marker at the origin, which is offered the press first. The origin is placed the
    // handle distance ahead of the pointer.
    const QPointF handle(0, -2000);
    rig.drag(handle, handle + QPointF(1000, 2000));
    const auto& region = *rig.model.editData(0, 0)[0];
    EXPECT_EQ(region.shiftX(), 1000);
    EXPECT_EQ(region.shiftY(), -1000);
    EXPECT_EQ(rig.region0()[0], (qor::IntPoint{-3000, 7000}));
    EXPECT_FALSE(rig.history.isBlocked());
    rig.flush();
    auto group = std::dynamic_pointer_cast<VertexGroupView>(g.object(AreaObjectKind::vertices));
    EXPECT_NEAR((*group->groupService())[0]->model()->position().dx, -3000, 1e-6);
    rig.model.undo(0, 0);
    EXPECT_EQ(rig.region0(), kQuad);
    EXPECT_FALSE(rig.history.canUndo(0));
    // A dependent region has no origin-shift marker.
    rig.model.updateEditLayer(0, 0,
                              qor::LayerRecord(0, {areaEditorCanvasPolygon(0, kQuad), qor::RegionFanRecord::empty(1),
                                                   qor::RegionPolygonRecord::empty(2)}));
    rig.canvases->setCurrentRegionId(1);
    rig.services.page.setCurrentRegionId(1);
    rig.flush();
    EXPECT_FALSE(g.object(AreaObjectKind::detachVertex)->visible());
}

// While the teaching corners are placed only the other regions, the teaching area and its corner
// markers are drawn; a corner drag moves the corner and leaves the undo history alone.
TEST(AreaEditorCanvas, TeachingCornersAreDraggedWithoutHistory) {
    EditorRig rig;
    rig.services.page.teachingArea = {qor::Offset(-3000, 3000), qor::Offset(3000, 3000), qor::Offset(3000, 9000),
                                      qor::Offset(-3000, 9000)};
    for (int i = 0; i < 4; ++i) {
        const auto& c = rig.services.page.teachingArea[static_cast<std::size_t>(i)];
        rig.generator().setTeachingCorner(i, QPointF(c.dx, c.dy));
    }
    rig.services.page.setIsInTeachingSetting(true);
    rig.canvases->repaintArea(true);
    rig.flush();
    const auto items = rig.canvases->areaPaintControllerOf(0)->items();
    ASSERT_EQ(items.size(), 3u);  // no direction guide without its hook
    EXPECT_EQ(items[1], rig.generator().object(AreaObjectKind::teaching));
    EXPECT_EQ(items[2], rig.generator().object(AreaObjectKind::teachingVertices));

    rig.drag({3000, 9000}, {25000, 11000});
    EXPECT_NEAR(rig.services.page.teachingArea[2].dx, 25000, 1e-6);  // the page keeps the pointer
    auto group = std::dynamic_pointer_cast<VertexGroupView>(rig.generator().object(AreaObjectKind::teachingVertices));
    EXPECT_NEAR((*group->groupService())[2]->model()->position().dx, 20000, 1e-9);  // drawn within the range
    EXPECT_EQ(rig.region0(), kQuad);
    EXPECT_FALSE(rig.history.canUndo(0));
    EXPECT_FALSE(rig.services.page.isVertexMoving());
}

TEST(AreaEditorCanvas, GrabOfTheEditorCanvasShowsMarkers) {
    EditorRig rig(30000, true);
    rig.press({4000, 6000});
    rig.release({4000, 6000});
    const QImage image = rig.view()->grab().toImage();
    const QPointF selected = rig.screenOf({4000, 6000});
    const QPointF other = rig.screenOf({-4000, 12000});
    EXPECT_EQ(image.pixelColor(selected.toPoint()).rgb(), rig.provider->selectedVertexPaint().color.rgb());
    EXPECT_EQ(image.pixelColor(other.toPoint()).rgb(), rig.provider->vertexPaint().color.rgb());
    const QString dir = qEnvironmentVariable("KO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) image.save(QDir(dir).filePath(QStringLiteral("areaEditorCanvas.png")));
}

// The current region as the canvas paints it, read from the painted window at zoom 2 (about 52 mm
// a pixel), against the ranges that are written for it, on every step: a table of shifted
// regions that are not convex (the 30-vertex outlines and an L, a U and a notched square about
// the origin, each with four shifts). Along a step's ray, a painted pixel lies within the written
// near and far of that step or of a neighbour within half a step and a pixel and a half to the
// side; a pixel the written field covers on all those steps is painted. Both within 2 mm + 0.1 %
// and three pixels (the outline's stroke). The vertex markers are left out of the comparison.
TEST(AreaEditorCanvas, ShiftedConcaveRegionsArePaintedAsTheyAreWritten) {
    EditorRig rig(30000, false, 30000);
    // The sensor low on the canvas, so that the regions ahead of it are seen whole.
    rig.state().viewPortTransformation().set(QTransform(2, 0, 0, 2, 400 - 400 * 2, 450 - 290 * 2));
    const auto info = rig.services.info;
    const qor::StepRangeGeometry geometry(*info);
    const auto empty = [](int id) -> qor::RegionPtr { return qor::RegionPolygonRecord::empty(id); };
    const auto paint = [&](const qor::RegionPtr& region) {
        rig.model.updateEditLayer(0, 0, qor::LayerRecord(0, {region, empty(1), empty(2)}));
        rig.canvases->repaintArea(true);
        rig.flush();
        return rig.view()->grab().toImage();
    };
    const QImage blank = paint(empty(0));
    const double mmPerPixel = 1000.0 / QLineF(rig.screenOf({0, 0}), rig.screenOf({1000, 0})).length();
    const double halfStep = std::numbers::pi / geometry.totalSteps();

    struct Case {
        std::string name;
        qor::RegionPtr region;
    };
    std::vector<Case> cases;
    for (const auto& [x, y] : qor::regioncases::shifts()) {
        auto outlines = qor::regioncases::thirtyVertexOutlines();
        std::erase_if(outlines, [](const auto& o) { return o.name == "convex"; });
        for (auto& outline : qor::regioncases::smallConcaveOutlines({-y, x})) outlines.push_back(std::move(outline));
        for (const auto& outline : outlines) {
            cases.push_back({outline.name + " shifted (" + std::to_string(x) + ", " + std::to_string(y) + ")",
                             std::make_shared<qor::RegionPolygonRecord>(
                                 qor::RegionRecord({.id = 0, .shiftX = x, .shiftY = y}), outline.vertices)});
        }
    }
    // Canvas pixels are an affine map of sensor millimetres.
    const QPointF sensor = rig.screenOf({0, 0});
    const QPointF alongX = rig.screenOf({1, 0}) - sensor;
    const QPointF alongY = rig.screenOf({0, 1}) - sensor;
    // The samples along a ray, a pixel apart: each one's tolerance and how many steps to either
    // side it reaches.
    const double stride = mmPerPixel;
    std::vector<double> tolerances;
    std::vector<int> reaches;
    for (int i = 0; i * stride < 60000; ++i) {
        const double d = i * stride;
        tolerances.push_back(3 * mmPerPixel + 2 + 0.001 * d);
        const double side = halfStep + std::atan2(1.5 * mmPerPixel, d);
        reaches.push_back(std::min(geometry.entryCount(), static_cast<int>(std::ceil(side / (2 * halfStep)))));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage painted = paint(c.region).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(painted.size(), blank.size());
        if (const QString dir = qEnvironmentVariable("KO_SCREENSHOT_DIR"); !dir.isEmpty()) {
            painted.save(QDir(dir).filePath(QString::fromStdString("paintedRegion " + c.name + ".png")));
        }
        const QImage before = blank.convertToFormat(QImage::Format_RGB32);
        const qor::RangeList written =
            AreaLayerRanges::ranges(*info, qor::LayerRecord(0, {c.region, empty(1), empty(2)})).front();
        const int n = static_cast<int>(written.size());
        ASSERT_EQ(n, geometry.entryCount());
        // Per pixel: 1 painted, 0 not, -1 under a vertex marker (or that of the empty region in
        // the blank picture).
        const int width = painted.width();
        const int height = painted.height();
        std::vector<signed char> state(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const int difference = std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x])) +
                                       std::abs(qBlue(a[x]) - qBlue(b[x]));
                state[static_cast<std::size_t>(y * width + x)] = difference > 12 ? 1 : 0;
            }
        }
        std::vector<QPointF> markers{sensor};
        for (const qor::IntPoint& v : c.region->as<qor::RegionPolygonRecord>()->vertices()) {
            markers.push_back(sensor + alongX * v.x + alongY * v.y);
        }
        for (const QPointF m : markers) {
            for (int y = std::max(0, int(m.y()) - 11); y <= std::min(height - 1, int(m.y()) + 11); ++y) {
                for (int x = std::max(0, int(m.x()) - 11); x <= std::min(width - 1, int(m.x()) + 11); ++x) {
                    if (QLineF(m, QPointF(x + 0.5, y + 0.5)).length() < 11) state[static_cast<std::size_t>(y * width + x)] = -1;
                }
            }
        }
        const auto held = [&](int j) { return j >= 0 && j < n && written[static_cast<std::size_t>(j)].second > 0; };
        int paintedSteps = 0;
        std::vector<std::string> wrong;
        for (int k = 0; k < n; ++k) {
            const double theta = geometry.stepDegrees(k) * std::numbers::pi / 180.0;
            const QPointF step = alongX * std::cos(theta) + alongY * std::sin(theta);
            bool anyPainted = false;
            std::string fault;
            for (std::size_t i = 0; i < tolerances.size(); ++i) {
                const double d = static_cast<double>(i) * stride;
                const QPointF at = sensor + step * d;
                const int px = static_cast<int>(std::floor(at.x()));
                const int py = static_cast<int>(std::floor(at.y()));
                if (px < 2 || py < 2 || px >= width - 2 || py >= height - 2) break;
                const int pixel = state[static_cast<std::size_t>(py * width + px)];
                if (pixel < 0) continue;
                const bool isPainted = pixel > 0;
                anyPainted = anyPainted || isPainted;
                const double tolerance = tolerances[i];
                const int reach = reaches[i];
                // The step's own range decides most samples; the neighbours only the rest.
                const bool ownHeld = held(k);
                const qor::RangePair own = written[static_cast<std::size_t>(k)];
                if (isPainted) {
                    if (ownHeld && d >= own.first - tolerance && d <= own.second + tolerance) continue;
                    bool inSome = false;
                    for (int j = k - reach; j <= k + reach && !inSome; ++j) {
                        const qor::RangePair r = held(j) ? written[static_cast<std::size_t>(j)] : qor::RangePair{0, 0};
                        inSome = held(j) && d >= r.first - tolerance && d <= r.second + tolerance;
                    }
                    if (!inSome) fault = "painted at " + std::to_string(static_cast<int>(d)) + " mm";
                } else {
                    if (!ownHeld || d < own.first + tolerance || d > own.second - tolerance) continue;
                    bool inAll = true;
                    for (int j = k - reach; j <= k + reach && inAll; ++j) {
                        const qor::RangePair r = held(j) ? written[static_cast<std::size_t>(j)] : qor::RangePair{0, 0};
                        inAll = held(j) && d >= r.first + tolerance && d <= r.second - tolerance;
                    }
                    if (inAll) fault = "not painted at " + std::to_string(static_cast<int>(d)) + " mm";
                }
                if (!fault.empty()) break;
            }
            if (anyPainted) ++paintedSteps;
            if (!fault.empty()) {
                wrong.push_back("step " + std::to_string(k) + " written " + written[static_cast<std::size_t>(k)].toString() +
                                ", " + fault);
            }
        }
        EXPECT_GT(paintedSteps, 20);
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " steps differ, the first " << wrong.front();
    }
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

// What a region holds, exactly: its type, shift and shape values (an arc's doubles to the last
// bit) and, for a free region, its ranges.
void expectHolds(const qor::RegionRecord& back, const qor::RegionRecord& held, const std::string& via) {
    SCOPED_TRACE(via);
    ASSERT_EQ(back.type(), held.type());
    EXPECT_EQ(back.shiftX(), held.shiftX());
    EXPECT_EQ(back.shiftY(), held.shiftY());
    if (const auto* a = held.as<qor::RegionArcRecord>()) {
        const auto* b = back.as<qor::RegionArcRecord>();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->radius(), a->radius());
        EXPECT_EQ(b->startAngle(), a->startAngle());
        EXPECT_EQ(b->endAngle(), a->endAngle());
    } else if (const auto* a = held.as<qor::RegionRectRecord>()) {
        const auto* b = back.as<qor::RegionRectRecord>();
        ASSERT_TRUE(b);
        EXPECT_EQ(std::minmax({b->vertex1().x, b->vertex2().x}), std::minmax({a->vertex1().x, a->vertex2().x}));
        EXPECT_EQ(std::minmax({b->vertex1().y, b->vertex2().y}), std::minmax({a->vertex1().y, a->vertex2().y}));
    } else if (const auto* a = held.as<qor::RegionPolygonRecord>()) {
        const auto* b = back.as<qor::RegionPolygonRecord>();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->vertices(), a->vertices());
    }
    if (held.type() == qor::RegionType::free) {
        EXPECT_EQ(back.range(), held.range());
    }
}

// A free region as the sensor gives it: per step of `steps`, near and far.
qor::RegionPtr readFree(const qor::VntInformation& info, int shiftX, int firstStep, int lastStep, int nearMm,
                        int farMm) {
    qor::RangeList ranges(static_cast<std::size_t>(qor::StepRangeGeometry(info).entryCount()), {0, 0});
    for (int k = firstStep; k <= lastStep; ++k) ranges[static_cast<std::size_t>(k)] = {nearMm, farMm};
    const qor::RegionRecord sent({.id = 0, .range = ranges, .shiftX = shiftX});
    return qor::RegionParser::parse(0, *qor::RegionParser::merge(sent, info.rangeResolution()), info).record;
}

// Every operation that builds or changes a region, on every kind of region: what the edit model
// then holds is what its sensor text and its project-file line give back, and the ranges written
// from it are those written from either. A value held finer than those texts draws and writes
// a field that a later session, reading the same text, does not (most on the rays that graze a
// detached arc's straight sides).
TEST(AreaEditorCanvas, EveryEditHoldsWhatItsSensorTextAndFileLineGiveBack) {
    // A rig of its own for each row: a press soon after the last release of the row before
    // would be taken as the second tap of a double tap.
    auto rig = std::make_unique<EditorRig>();
    const auto info = rig->services.info;
    const qor::RegionRecord detachedBase({.id = 0, .shiftX = 2000, .shiftY = -1000});  // origin (1000, 2000)
    const auto arc = [](const qor::RegionRecord& base, double radius, double start, double end) -> qor::RegionPtr {
        return std::make_shared<qor::RegionArcRecord>(base, radius, start, end);
    };
    const auto polar = [](qor::IntPoint origin, double radius, double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return QPointF(origin.x + radius * std::cos(a), origin.y + radius * std::sin(a));
    };
    const qor::RegionPtr attachedArc = arc(qor::RegionRecord(0), 1800, 20, 160);
    const qor::RegionPtr detachedArc = arc(detachedBase, 3000, 0, 90);
    const qor::RegionPtr polygon = areaEditorCanvasPolygon(0, {{-4000, 6000}, {4000, 6000}, {0, 9000}, {0, 0}});
    const qor::RegionPtr shiftedPolygon = std::make_shared<qor::RegionPolygonRecord>(
        qor::RegionRecord({.id = 0, .shiftX = 3000}), std::vector<qor::IntPoint>{{-2000, 6000}, {2000, 7000}, {0, 3000}});
    const qor::RegionPtr rectangle =
        std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(0), qor::IntPoint{-1500, 2000}, qor::IntPoint{2500, 5000});
    const qor::RegionPtr fewSteps = readFree(*info, 1000, 1079, 1081, 2000, 4000);
    const qor::RegionPtr manySteps = readFree(*info, 0, 900, 1200, 0, 6000);
    const qor::RegionPtr manyStepsDetached = readFree(*info, 1000, 900, 1200, 3000, 6000);

    struct Case {
        std::string name;
        qor::RegionPtr region;
        std::function<void()> operation;
        int heldAt = 0;
        bool changes = true;
    };
    const auto dragFromTo = [&rig](QPointF from, QPointF to) { return [&rig, from, to] { rig->drag(from, to); }; };
    const auto turn = [&rig](double degrees) { return [&rig, degrees] { AreaEditLogic::rotateAllArea(rig->model, degrees); }; };
    const std::vector<Case> cases = {
        {"drag of an attached arc's end", attachedArc, dragFromTo(polar({}, 1800, 160), polar({}, 4345.67, 171.2345))},
        // The end marker at 90 degrees pulled out to 4714.3 mm, 64.6083 degrees from the origin (1000, 2000):
        // the rays near the arc's new straight side see it far or near by a hair of the angle.
        {"drag of a detached arc's end, grazing its straight side", detachedArc,
         dragFromTo(polar({1000, 2000}, 3000, 90), polar({1000, 2000}, 4714.3, 64.6083))},
        {"drag of a polygon point", polygon, dragFromTo({0, 9000}, {1234.4, 11876.6})},
        {"drag of a shifted polygon point", shiftedPolygon, dragFromTo({2000, 7000}, {4345.6, 9654.3})},
        {"drag of a rectangle corner", rectangle, dragFromTo({2500, 5000}, {4777.7, 7555.4})},
        // The end follows at 0.3 + (45.9 - 0.7), a hair below 45.5 in doubles.
        {"typed start angle of an arc", arc(qor::RegionRecord(0), 2000, 0.7, 45.9),
         [&rig] { ArcEditorLogic(rig->model).changeDeterminedStartAngle(0.3); }},
        {"typed sweep of a detached arc", detachedArc, [&rig] { ArcEditorLogic(rig->model).changeDeterminedEndAngle(64.6083); }},
        {"typed radius of a detached arc", detachedArc, [&rig] { ArcEditorLogic(rig->model).changeDeterminedRadius(4714); }},
        {"turn of an attached arc", attachedArc, turn(7.3)},
        {"turn of an attached arc past 270", arc(qor::RegionRecord(0), 7000, 200, 260), turn(13.7)},
        {"turn of a detached arc", detachedArc, turn(-13.7)},
        {"turn of a polygon", polygon, turn(0.1)},
        {"turn of a shifted polygon", shiftedPolygon, turn(179.9)},
        {"turn of a rectangle", rectangle, turn(7.3)},
        {"turn by 0 of a detached arc", detachedArc, turn(0.0), 0, false},
        {"turn by 0 of a rectangle", rectangle, turn(0.0), 0, false},
        {"turn by 0 of a free region of few steps", fewSteps, turn(0.0), 0, false},
        {"turn of a free region of few steps", fewSteps, turn(7.3), 0, false},
        {"turn of a free region of many steps", manySteps, turn(-13.7), 0, false},
        {"turn of a detached free region of many steps", manyStepsDetached, turn(0.1), 0, false},
        {"paste of a detached arc", detachedArc,
         [&rig] {
             AreaEditLogic::copyRegion(rig->model, 0, 0, 0);
             AreaEditLogic::pasteRegion(rig->model, 0, 0, 1);
         },
         1},
        {"paste of a free region of few steps", fewSteps,
         [&rig] {
             AreaEditLogic::copyRegion(rig->model, 0, 0, 0);
             AreaEditLogic::pasteRegion(rig->model, 0, 0, 1);
         },
         1},
        // A file written by hand or by another tool may hold finer values than the program writes.
        {"open of an arc line with finer values", nullptr,
         [&rig] {
             rig->model._updateEditRegion(
                 0, 0, 0,
                 qor::ConvertArea::logToRecord("Type=1:Id=0:Shift=2000,-1000:Shape=4714.3,0.0004,64.6083:Points=5714,2000|3022,6258", 0, false));
         }},
        // Angles past 270 degrees are sent as the angle plus 360.
        {"read of an arc past 270", nullptr,
         [&rig, info, arc] {
             const std::string text = *qor::RegionParser::merge(*arc(qor::RegionRecord(0), 1500, -59.999, -9.5), 1);
             rig->model._updateEditRegion(0, 0, 0, qor::RegionParser::parse(0, text, *info).record);
         }},
        {"read of a free region of few steps", fewSteps, [] {}, 0, false},
        {"read of a detached free region of many steps", manyStepsDetached, [] {}, 0, false},
    };
    const auto empty = [](int id) -> qor::RegionPtr { return qor::RegionPolygonRecord::empty(id); };
    const auto written = [&](const qor::RegionPtr& region) {
        return AreaLayerRanges::ranges(*info, qor::LayerRecord(0, {region, empty(1), empty(2)})).front();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig = std::make_unique<EditorRig>();
        rig->services.page.setCurrentRegionId(0);
        rig->model.updateEditLayer(0, 0, qor::LayerRecord(0, {c.region ? c.region : empty(0), empty(1), empty(2)}));
        rig->model.clearAllHistory();
        rig->canvases->repaintArea(true);  // the markers of the region placed
        rig->flush();
        const qor::RegionPtr before = rig->model.editData(0, 0)[c.heldAt];
        c.operation();
        const qor::RegionPtr held = rig->model.editData(0, 0)[c.heldAt];
        ASSERT_TRUE(held);
        ASSERT_FALSE(held->isDefault()) << "the operation left nothing to compare";
        EXPECT_EQ(!held->equals(*before), c.changes) << "whether the operation changed the region";

        const std::string sensorText = *qor::RegionParser::merge(*held, info->rangeResolution());
        const qor::RegionPtr fromSensor = qor::RegionParser::parse(c.heldAt, sensorText, *info).record;
        expectHolds(*fromSensor, *held, "the sensor text " + sensorText);

        std::string line;
        qor::SerializableAreaData::appendRegionLine(line, *held, qor::CreateRegionVertex::layer(20000, std::vector<qor::RegionPtr>{held}, true).front(),
                                                    held->type() == qor::RegionType::free);
        const qor::RegionPtr fromFile = qor::ConvertArea::logToRecord(line, c.heldAt, false);
        expectHolds(*fromFile, *held, "the file line " + line);

        const qor::RangeList heldRanges = written(held);
        EXPECT_EQ(written(fromSensor), heldRanges) << "ranges written after a read of the sensor text";
        EXPECT_EQ(written(fromFile), heldRanges) << "ranges written after an open of the file line";
    }
}

}  // namespace
}  // namespace app::test
