// Editing reference vertices with the mouse on the reference page's canvas: drags, removal,
// offered vertices, undo and redo, with the vertex table in step; and a generated reference
// edited on the canvas, written to the loopback sensor and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceViewItemGenerator.h"
#include "Button/CustomIconButton.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePage.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceRegionLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "VntLib/Utility/VntLibUtility.h"
#include "i18n/LocaleSettings.h"
#include "support/ReferenceModeFixture.h"

namespace app::test {
namespace {

using ::testing::ElementsAre;
using qor::ReferenceVertexState;

// A batch timer that never fires: start() drops both the interval and the callback and only raises
// a flag. Batched repaints therefore wait until the fixture's flush() carries them out, which
// leaves the moment of painting to the test.
class ReferenceCanvasHandTimer : public canvas::IBatchTimer {
public:
    void start(int, std::function<void()>) override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    bool active = false;
};

std::vector<int> referenceCanvasSteps(const ReferenceVertexGroupService& group) {
    std::vector<int> steps;
    for (const auto& m : group.services()) steps.push_back(m->model()->step);
    return steps;
}

struct ReferenceCanvas : ReferenceModeFixture {
    void configureSensor() override {
        ReferenceModeFixture::configureSensor();
        // A short range, so that the vertices lie far apart on the canvas.
        sensor.model().setInformation("max_range", "1", "5000");
        sensor.model().setInformation("max_outputs", "1", "3");
        // 90 degrees over steps 0 to 20 of 80: the drawn and the edited step geometry agree.
        sensor.model().setInformation("field_of_view", "1", "90");
    }

    // Builds the canvases on top of the base fixture's page. The sensor information has to be
    // loaded before that, because updateIN() gets it by dereferencing page->information().
    void SetUp() override {
        ReferenceModeFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
        provider = std::make_shared<MeasurementCanvasProvider>(CanvasColors{}, MeasurementWaveColors{}, OutputColors{},
                                                               RegionEditColors{});
        canvases = std::make_unique<MultiMeasurementCanvasController>(
            provider, std::make_shared<canvas::CanvasStateNotifier>(0),
            [] { return std::make_unique<ReferenceCanvasHandTimer>(); });
        canvases->sensorInformationClient().bindSensorInformation([this] { return page->information(); });
        canvases->updateIN(*page->information());
        canvases->setReferenceGeneratorFactory(ReferenceViewItemGenerator::factory(*page));
        canvases->updateCurrentMode(ViewMode::refAreaEditor);
        page->connectHost(*canvases);
    }

    // Takes things down against the order in which they were built: the screen page holds a widget
    // made on the first canvas, and the canvases are connected to the page of the base fixture.
    // The null check covers a SetUp that returned before the canvases existed.
    void TearDown() override {
        screenPage.reset();
        if (canvases) canvases->dispose();
        canvases.reset();
        ReferenceModeFixture::TearDown();
    }

    // The reference page with the first canvas, laid out offscreen.
    void showPage(QSize size = {1280, 720}) {
        // Mouse events need showPage() first, since canvasWidget is null until here and view()
        // dereferences it.
        auto* canvas = new canvas::MeasurementCanvas(canvases->canvases()[0]);
        canvasWidget = canvas;
        screenPage = std::make_unique<ReferencePage>(*page, nullptr, canvas, nullptr);
        screenPage->resize(size);
        screenPage->show();
        QApplication::processEvents();
        canvases->repaintAll(true);
        flush();
    }
    // Carries out the repaints requested so far (by the page, the pointer, the canvas).
    void flush() {
        for (const auto& c : canvases->canvases()) c->flush();
        QApplication::processEvents();
    }
    // The cast to a reference throws std::bad_cast when the current generator is of another type.
    // It relies on SetUp having set the factory and switched to refAreaEditor.
    ReferenceViewItemGenerator& generator() {
        return dynamic_cast<ReferenceViewItemGenerator&>(*canvases->areaPaintControllerOf(0)->currentGenerator());
    }
    // Takes the steps from the painted markers and not from the page, so that comparing them with
    // edit() shows whether the canvas has followed the data.
    std::vector<int> canvasVertices() { return referenceCanvasSteps(*generator().verticesView()->group()); }
    // Returns a copy, so a layer kept from before a gesture stays as it was while the page
    // changes.
    qor::ReferenceLayerRecord edit() const { return page->layer(EditableObjectType::edit, 0); }

    // The view-port widget position of a step at a distance.
    QPointF at(int step, int distance) const {
        const auto info = page->information();
        const auto p = qor::VntLibUtility::toXY(distance, step, ReferenceVertexUtility::radPerStep(*info), info->frontStep());
        const auto& state = *canvases->canvases()[0]->canvasState();
        const QPointF scene = state.sceneTransMat().map(QPointF(p.x, -p.y));
        return state.viewPortTransformation().value().map(scene);
    }
    // Works for a step between two vertices too: with vertices 6 and 10, vertexAt(8) is the point
    // on their edge, as step 8 holds the distance of the chord there.
    QPointF vertexAt(int step) const { return at(step, edit()[step].distance); }

    QWidget* view() const { return canvasWidget->viewPort(); }
    void send(QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons) {
        clock += 40;
        QMouseEvent event(type, position, view()->mapToGlobal(position), button, buttons, Qt::NoModifier);
        event.setTimestamp(clock);
        // Delivered straight to the view port and handled before the call returns. Qt builds
        // double clicks from window-system events, so two quick click() calls remain two ordinary
        // presses.
        QApplication::sendEvent(view(), &event);
        flush();
    }
    void click(QPointF position, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, position, button, button);
        send(QEvent::MouseButtonRelease, position, button, Qt::NoButton);
    }
    // Needs at least one point in through, since the release takes its place from through.back().
    // During the moves the event's button is NoButton and the held one appears only in buttons, as
    // in Qt's own move events.
    void drag(QPointF from, const std::vector<QPointF>& through, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, from, button, button);
        for (const QPointF& p : through) send(QEvent::MouseMove, p, Qt::NoButton, button);
        send(QEvent::MouseButtonRelease, through.back(), button, Qt::NoButton);
    }
    // Presses the page's edit-mode button.
    void useMode(const QString& key) {
        // key is the button's object name. The handler is called directly, without a mouse event.
        // The ASSERT leaves only this helper, so the test itself goes on after a failure.
        auto* button = screenPage->findChild<inputs::CustomIconButton*>(key);
        ASSERT_TRUE(button && button->options().onPressed);
        button->options().onPressed();
        flush();
    }
    void hover(QPointF position) { send(QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton); }

    // Three vertices on chords at 4000 mm with the page's tolerance, current vertex 2.
    qor::ReferenceLayerRecord startLayer() {
        auto layer = layerWith(0, {2, 6, 10}, 4000);
        ReferenceVertexUtility::adjustAllRange(*page->information(), *page->parameter(EditableObjectType::edit, "tolerance"),
                                               layer);
        page->updateEditLayer(0, layer);
        page->setCurrentVertex(2);
        return layer;
    }

    std::shared_ptr<MeasurementCanvasProvider> provider;
    std::unique_ptr<MultiMeasurementCanvasController> canvases;
    std::unique_ptr<ReferencePage> screenPage;
    canvas::MeasurementCanvas* canvasWidget = nullptr;
    ulong clock = 1000;
};

// The pointer goes from step 6 to step 8 and ends at 4500 mm. The vertex takes that distance but
// lands on step 7, so 2, 6, 10 becomes 2, 7, 10. The same outcome is then checked in the page, the
// markers, the table and the highlight.
TEST_F(ReferenceCanvas, ADragMovesTheVertexAsOneUndoStepWithTheTableInStep) {
    const auto start = startLayer();
    showPage();
    const int depth = history.undoDepth(0);
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 6, 10));
    const QTransform viewBefore = canvases->canvases()[0]->canvasState()->viewPortTransformation().value();

    drag(vertexAt(6), {at(7, 4200), at(8, 4400), at(8, 4500)});

    EXPECT_EQ(history.undoDepth(0), depth + 1) << "exactly one undo step for the whole drag";
    EXPECT_FALSE(history.isBlocked());
    EXPECT_FALSE(page->isVertexMoving());
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2, 7, 10)) << "towards higher steps: one before the pointer";
    // The 2 mm allow for rounding on the way from millimetres to widget pixels and back.
    EXPECT_NEAR(edit()[7].distance, 4500, 2);
    EXPECT_EQ(page->currentVertex(), 7);
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 7, 10));
    EXPECT_THAT(page->tableSteps(), ElementsAre(2, 7, 10));
    // Vertex 7 is the second of the three, hence index 1.
    EXPECT_EQ(page->tableController().tappedIndex(), (CellPosition{1, 0}));
    EXPECT_EQ(generator().selectedVertexView()->markerService()->model()->step, 7);
    EXPECT_EQ(canvases->canvases()[0]->canvasState()->viewPortTransformation().value(), viewBefore)
        << "a held vertex does not pan the view";
    EXPECT_TRUE(canvases->canvases()[0]->canvasState()->interactionEnabled().value());

    page->undo(0);
    flush();
    EXPECT_EQ(edit(), start);
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 6, 10));
    EXPECT_THAT(page->tableSteps(), ElementsAre(2, 6, 10));
    page->redo(0);
    flush();
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 7, 10));
    EXPECT_THAT(page->tableSteps(), ElementsAre(2, 7, 10));

    // A drag that comes back to where it started records nothing.
    const auto moved = edit();
    const int movedDepth = history.undoDepth(0);
    // Vertex 10 is pulled out to step 12 and put back in its own place. The layer and the undo
    // depth stay as they were, yet the press has made 10 the current vertex.
    drag(vertexAt(10), {at(12, 4000), vertexAt(10)});
    EXPECT_EQ(edit(), moved);
    EXPECT_EQ(history.undoDepth(0), movedDepth);
    EXPECT_EQ(page->currentVertex(), 10);
}

// The undo depth is followed through the modes: selecting adds nothing, the right button in point
// mode adds one, the taps in line mode add nothing and the left button in remove mode adds one.
// That makes depth + 2 before the final undo.
TEST_F(ReferenceCanvas, TapsSelectOrRemoveByTheEditMode) {
    startLayer();
    showPage();
    const int depth = history.undoDepth(0);

    click(vertexAt(10));
    EXPECT_EQ(page->currentVertex(), 10);
    EXPECT_EQ(page->tableController().tappedIndex(), (CellPosition{2, 0}));
    EXPECT_EQ(history.undoDepth(0), depth) << "selecting records nothing";

    click(vertexAt(6), Qt::RightButton);  // point mode: the right button removes
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2, 10));
    EXPECT_EQ(history.undoDepth(0), depth + 1);
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 10));
    EXPECT_THAT(page->tableSteps(), ElementsAre(2, 10));
    EXPECT_EQ(generator().linesView()->group()->services().size(), 1u) << "the neighbours are joined";

    useMode(ReferencePageKeys::lineMode());
    click(vertexAt(10));
    click(vertexAt(10), Qt::RightButton);
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2, 10)) << "in line mode vertices take no taps";

    useMode(ReferencePageKeys::removeMode());
    click(vertexAt(2));  // remove mode: the left button removes
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(10));
    // Step 5 lay between 2 and 10. With vertex 2 gone it has no second vertex to be joined to, so
    // it is emptied.
    EXPECT_TRUE(edit()[5].isEmpty()) << "removing the first vertex cuts the run back";
    EXPECT_THAT(page->tableSteps(), ElementsAre(10));
    EXPECT_EQ(history.undoDepth(0), depth + 2);
    page->undo(0);
    flush();
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 10));
}

TEST_F(ReferenceCanvas, HoveringAnEdgeOffersAVertexThatATapAdds) {
    startLayer();
    showPage();
    const int depth = history.undoDepth(0);
    const auto& suggest = generator().suggestVertexView();

    hover(vertexAt(8));
    EXPECT_EQ(generator().suggestStep(), 8);
    EXPECT_TRUE(suggest->visible());
    // The same ray at 1500 mm is far inside the outline, which runs near 4000 mm, so the offer has
    // to be withdrawn.
    hover(at(8, 1500));  // off the edges
    EXPECT_FALSE(generator().suggestStep());
    EXPECT_FALSE(suggest->visible());

    hover(vertexAt(4));
    ASSERT_EQ(generator().suggestStep(), 4);
    click(vertexAt(4));
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2, 4, 6, 10));
    EXPECT_EQ(page->currentVertex(), 4);
    EXPECT_EQ(history.undoDepth(0), depth + 1);
    EXPECT_THAT(page->tableSteps(), ElementsAre(2, 4, 6, 10));
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 4, 6, 10));
    EXPECT_FALSE(suggest->visible());

    useMode(ReferencePageKeys::removeMode());
    hover(vertexAt(8));
    EXPECT_FALSE(generator().suggestStep()) << "no offers in remove mode";
}

TEST_F(ReferenceCanvas, ARubberBandMarksThenRemovesTheVerticesInsideInOneUndoStep) {
    auto layer = layerWith(0, {2, 6, 10, 14}, 4000);
    ReferenceVertexUtility::adjustAllRange(*page->information(), 100, layer);
    page->updateEditLayer(0, layer);
    page->setCurrentVertex(6);
    showPage();
    const int depth = history.undoDepth(0);
    // A rectangle around the vertices of steps 6 and 10 only (drawn with the right button in point mode).
    const QPointF a = vertexAt(6), b = vertexAt(10);
    const QPointF topLeft(std::min(a.x(), b.x()) - 15, std::min(a.y(), b.y()) - 15);
    const QPointF bottomRight(std::max(a.x(), b.x()) + 15, std::max(a.y(), b.y()) + 15);
    // The band starts where the drag starts, beyond the drag threshold from the press; both lie
    // below the outline, where no vertex or edge takes the press.
    const QPointF dragFrom(topLeft.x(), bottomRight.y());
    // The gesture is sent event by event and not with drag(), so that the marks can be checked
    // while the button is still held. The press lies 15 pixels left of and below the corner; the
    // first move brings the pointer to dragFrom, the second to the opposite corner.
    send(QEvent::MouseButtonPress, dragFrom + QPointF(-15, 15), Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, dragFrom, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseMove, QPointF(bottomRight.x(), topLeft.y()), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(page->inDeleteRangeVertices(), (std::set<int>{6, 10}));
    EXPECT_TRUE(generator().deleteVertexAreaView()->selectionService()->isShown());
    EXPECT_FALSE(generator().selectedVertexView()->visible()) << "marked vertices hide the highlight";
    send(QEvent::MouseButtonRelease, QPointF(bottomRight.x(), topLeft.y()), Qt::RightButton, Qt::NoButton);

    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2, 14));
    EXPECT_EQ(history.undoDepth(0), depth + 1);
    EXPECT_TRUE(page->inDeleteRangeVertices().empty());
    EXPECT_EQ(page->currentVertex(), 2) << "the removed current vertex gives way to the first one";
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 14));
    EXPECT_THAT(page->tableSteps(), ElementsAre(2, 14));
    EXPECT_FALSE(generator().deleteVertexAreaView()->selectionService()->isShown());

    // A band that holds no vertex changes nothing; in remove mode the left button draws it.
    useMode(ReferencePageKeys::removeMode());
    drag(at(8, 1000), {at(8, 1000) + QPointF(20, 20), at(8, 1000) + QPointF(40, 40)});
    EXPECT_EQ(history.undoDepth(0), depth + 1);
    // The press is 35 pixels up and left of vertex 14, and the band runs from 20 pixels before the
    // vertex to 20 past it, so vertex 14 goes and vertex 2 remains.
    drag(vertexAt(14) + QPointF(-35, -35), {vertexAt(14) + QPointF(-20, -20), vertexAt(14) + QPointF(20, 20)});
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2));
    EXPECT_EQ(history.undoDepth(0), depth + 2);
    page->undo(0);
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2, 14));
}

// Removing an edge empties the steps between its ends. A vertex that has no other edge goes with
// it, and one that still has an edge stays. Each removal is one undo step.
TEST_F(ReferenceCanvas, APressOnAHoveredEdgeRemovesItInTheLineAndRemoveModes) {
    auto layer = layerWith(0, {2, 6, 10, 14}, 4000);
    ReferenceVertexUtility::adjustAllRange(*page->information(), 100, layer);
    page->updateEditLayer(0, layer);
    showPage();
    const int depth = history.undoDepth(0);

    hover(vertexAt(8));
    click(vertexAt(8), Qt::RightButton);  // point mode: edges are not removed
    EXPECT_EQ(edit(), layer);

    useMode(ReferencePageKeys::lineMode());
    hover(vertexAt(12));
    click(vertexAt(12), Qt::RightButton);  // the last edge: vertex 14 is left alone and goes too
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2, 6, 10));
    EXPECT_TRUE(edit()[12].isEmpty());
    EXPECT_TRUE(edit()[14].isEmpty());
    EXPECT_EQ(history.undoDepth(0), depth + 1);

    useMode(ReferencePageKeys::removeMode());
    hover(vertexAt(4));
    // The vertices are now 2, 6 and 10, and step 4 lies on the edge 2-6. Vertex 2 has no other
    // edge and goes with it; vertex 6 stays because of its edge to 10.
    click(vertexAt(4));  // a middle edge splits the run; both ends keep a neighbour
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(6, 10)) << "vertex 2 is left alone";
    EXPECT_TRUE(edit()[4].isEmpty());
    EXPECT_EQ(history.undoDepth(0), depth + 2);
    EXPECT_EQ(generator().linesView()->group()->services().size(), 1u);
    EXPECT_THAT(page->tableSteps(), ElementsAre(6, 10));
}

TEST_F(ReferenceCanvas, ALineDrawnInLineModeBecomesTwoVerticesWithStraightRanges) {
    page->updateEditLayer(0, layerWith(0, {2, 6}, 4000));
    showPage();
    useMode(ReferencePageKeys::lineMode());
    const int depth = history.undoDepth(0);

    // The line starts where the drag starts (beyond the drag threshold from the press).
    drag(at(13, 3000), {at(14, 3000), at(17, 3000)});
    const auto layer = edit();
    EXPECT_THAT(layer.editedIndices().indices(), ElementsAre(2, 6, 14, 17));
    EXPECT_NEAR(layer[14].distance, 3000, 2);
    EXPECT_NEAR(layer[17].distance, 3000, 2);
    EXPECT_FALSE(layer[15].isEmpty());
    EXPECT_EQ(layer[15].state, ReferenceVertexState::none);
    // At 4.5 degrees a step the chord from 14 to 17 spans 13.5 degrees. At step 15 it passes at
    // 3000 * cos(6.75°) / cos(2.25°), roughly 2981 mm.
    EXPECT_LT(layer[15].distance, 3000) << "the middle step lies on the chord, nearer the sensor";
    EXPECT_TRUE(layer[10].isEmpty()) << "separate runs stay apart";
    EXPECT_EQ(history.undoDepth(0), depth + 1);
    EXPECT_THAT(page->tableSteps(), ElementsAre(2, 6, 14, 17));
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 6, 14, 17));
    EXPECT_FALSE(generator().drawLineView()->visible());
    EXPECT_TRUE(canvases->canvases()[0]->canvasState()->interactionEnabled().value());

    // A line that starts beyond the area changes nothing.
    drag(at(10, 6000), {at(10, 5800), at(12, 5900)});
    EXPECT_EQ(edit(), layer);
    EXPECT_EQ(history.undoDepth(0), depth + 1);
}

TEST_F(ReferenceCanvas, TwoRunsGiveTwoBandsAndNoEdgeAcrossTheGap) {
    auto layer = layerWith(0, {1, 4}, 4000);
    auto second = layerWith(0, {8, 12}, 3000);
    // Copies the inner steps along with the ends, so that 8 to 12 form a run of their own. Steps 5
    // to 7 remain empty and are the gap.
    for (int s = 8; s <= 12; ++s) layer.setRange(s, second[s]);
    page->updateEditLayer(0, layer);
    showPage();
    EXPECT_EQ(generator().referenceView()->group()->members().size(), 2u);
    EXPECT_EQ(generator().linesView()->group()->services().size(), 2u);
    EXPECT_THAT(canvasVertices(), ElementsAre(1, 4, 8, 12));
}

// Generate on the sensor, move a vertex on the canvas, write, and read back what was written.
TEST_F(ReferenceCanvas, GenerateEditWriteAndReadBackOverTheSensor) {
    const auto generated = layerWith(0, {2, 10}, 4000);
    int generations = 0;
    // Plays the generation on the sensor: the handler puts a fixed layer into the emulated sensor,
    // and the page gets it by reading. It captures generated and generations by reference, so both
    // must outlive the calls.
    sensor.setHandler("YS", [&](const std::string&) {
        ++generations;
        reference->layers[0] = generated.toCommand();
        return emulator::EmulatorReply{};
    });
    ReferenceGenerationTiming timing;
    timing.tick = std::chrono::milliseconds(2);
    timing.checkPause = std::chrono::milliseconds(2);
    ReferenceRegionLogic logic(*page, screen.get(), timing);
    QCoro::waitFor(logic.generateArea());
    ASSERT_EQ(generations, 1);
    ASSERT_EQ(edit(), generated);
    EXPECT_FALSE(page->isDirty());

    page->setCurrentVertex(2);
    showPage();
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 10));
    // Vertex 10 is the last of its run and is dragged away from it. It lands on the pointer's own
    // step, 12, and not one before it as an inner vertex moved towards higher steps does.
    drag(vertexAt(10), {at(11, 3800), at(12, 3500)});
    EXPECT_THAT(edit().editedIndices().indices(), ElementsAre(2, 12));
    EXPECT_TRUE(page->isEdited());
    const auto written = edit();

    ASSERT_TRUE(QCoro::waitFor(page->writeToSensor(screen.get(), true)));
    EXPECT_EQ(bodies("YW").size(), 1u);
    page->updateEditLayer(0, layerWith(0, {3, 5}));  // lost when reading
    ASSERT_TRUE(QCoro::waitFor(page->readFromSensor(screen.get())));
    flush();
    EXPECT_EQ(edit(), written);
    EXPECT_FALSE(page->isDirty());
    EXPECT_THAT(canvasVertices(), ElementsAre(2, 12));
    EXPECT_THAT(page->tableSteps(), ElementsAre(2, 12));
}

// Writes PNGs of the reference page with its canvas (English, Japanese) when KO_GRAB_DIR names a folder.
TEST_F(ReferenceCanvas, GrabPageWithCanvas) {
    const QString dir = qEnvironmentVariable("KO_GRAB_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KO_GRAB_DIR not set";
    QDir().mkpath(dir);
    // The locale belongs to one shared instance, so the setting is kept and put back at the end;
    // otherwise later tests in the same process would run in Japanese. Saving is checked with
    // EXPECT, so a failed picture still reaches that restoring line.
    const AppLocale previous = LocaleSettings::instance().currentLocale();
    startLayer();
    page->setCurrentVertex(6);
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        LocaleSettings::instance().useLocale(locale);
        // The old page goes and a new one is built after the locale switch, so its texts are made
        // in the new language.
        screenPage.reset();
        showPage();
        hover(at(8, edit()[8].distance));
        EXPECT_TRUE(screenPage->grab().save(
            QStringLiteral("%1/reference-canvas-%2.png").arg(dir, locale == AppLocale::en ? "en" : "ja")));
    }
    LocaleSettings::instance().useLocale(previous);
}

}  // namespace
}  // namespace app::test
