/*
 * Checks the state behind the canvas: rotation, flip, scale and scene matrix, who is told when
 * they change, and how the view's centre and zoom to fit are computed. Some tests work on a bare
 * CanvasStateNotifier and count its notices. Others build real canvases on one controller, where
 * rebuild() registers keyed viewport listeners and the controller's flush runs the work that a
 * view change queued. The same state can serve several canvases, so the tests also pin down that
 * listeners do not pile up and that only the view on screen sets the size.
 */
#include <cmath>
#include <numbers>

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include "Extensions/TransformationControllerExtension.h"
#include "Model/ViewPortCenterPositionObserver.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "canvas/Translations.h"
#include "support/CanvasTestKit.h"

using namespace canvas;
using namespace canvas::test;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The index counts from 0 and the name from 1, so index 2 reads as layer 3.
TEST(CanvasStateTest, TheNameIsTheLayerTextAndTheLayerNumber) {
    const QString layer = Translations::current().layer();
    EXPECT_EQ(CanvasStateNotifier(0).name(), layer + "1");
    EXPECT_EQ(CanvasStateNotifier(2).name(), layer + "3");
    EXPECT_EQ(Translations::forLocale(AppLocale::en).layer(), "Layer");
    EXPECT_EQ(Translations::forLocale(AppLocale::ja).layer(), QString::fromUtf8("レイヤ"));
}

TEST(CanvasStateTest, SetRotationReducesIntoOneTurnAndIgnoresTinyChanges) {
    // The steps run in order on one state, so each starts from the result of the one before.
    // rotation is the angle reduced into one turn, while value is the angle as it was passed in.
    struct Step { double set; double rotation; double value; bool told; };
    const std::vector<Step> steps = {
        {kTwoPi + 0.5, 0.5, kTwoPi + 0.5, true},
        {0.5 + 1e-11, 0.5, kTwoPi + 0.5, false},
        {-0.5, kTwoPi - 0.5, -0.5, true},
        {kTwoPi * 3, 0, kTwoPi * 3, true},
    };
    CanvasStateNotifier state(0);
    int told = 0;
    int radTold = 0;
    auto s1 = state.listen([&] { ++told; });
    auto s2 = state.addRadListner([&] { ++radTold; });
    for (const auto& step : steps) {
        const int before = told;
        state.setRotation(step.set);
        EXPECT_NEAR(state.rotation(), step.rotation, 1e-12) << step.set;
        EXPECT_NEAR(state.previewRotation(), step.rotation, 1e-12);
        EXPECT_DOUBLE_EQ(state.rotationValue().value(), step.value);
        EXPECT_EQ(told > before, step.told);
    }
    // Three of the four steps count as changes, so the rotation listener hears exactly three.
    EXPECT_EQ(radTold, 3);
    EXPECT_TRUE(state.rotationDirty());
    // Moves only the preview by an offset from the settled rotation. The stored value stays at
    // three turns until setRotation is called.
    state.updateRotation(0.25);
    EXPECT_NEAR(state.previewRotation(), state.rotation() + 0.25, 1e-12);
    EXPECT_DOUBLE_EQ(state.rotationValue().value(), kTwoPi * 3);
}

TEST(CanvasStateTest, SettersTellListenersOnlyWhenTheirValueChanges) {
    CanvasStateNotifier state(1);
    int told = 0;
    auto s = state.listen([&] { ++told; });
    // These are the starting values of a state made for layer 1, so setting them again must stay
    // silent.
    state.setCurrentAreaId(0);
    state.setCurrentLayerId(1);
    state.setCurrentRegionId(0);
    state.setIsFlip(false);
    EXPECT_EQ(told, 0);
    state.setCurrentAreaId(3);
    state.setIsFlip(true);
    EXPECT_EQ(told, 2);
    state.setCanvasSize(QSizeF(800, 600));
    state.setCanvasSize(QSizeF(800, 600));
    EXPECT_EQ(told, 2) << "the canvas size is stored silently";
    EXPECT_EQ(state.center(), QPointF(400, 300));
    // The scale follows the viewport's zoom.
    TransformationControllerExtension::update(state.viewPortTransformation(), -10, -20, 3, 3);
    EXPECT_DOUBLE_EQ(state.scale(), 3);
    EXPECT_EQ(told, 3);
    const auto info = state.viewPortTransformInformation();
    EXPECT_DOUBLE_EQ(info.scaleX, 3);
    EXPECT_DOUBLE_EQ(info.translateX, -10);
    EXPECT_DOUBLE_EQ(info.translateY, -20);
}

TEST(CanvasStateTest, TheSceneMatrixPutsTheOriginInTheMiddleAndMirrorsWhenFlipped) {
    struct Case { double rotation; bool flip; QPointF model; QPointF scene; };
    // 1000 mm at 0.01 px per mm is 10 px from the middle (400, 300). A quarter turn takes +x to
    // +y, which is down on the screen, so positive rotation runs clockwise. The flip changes the
    // sign of x only.
    const Case cases[] = {
        {0, false, {1000, 0}, {410, 300}},
        {0, true, {1000, 0}, {390, 300}},
        {std::numbers::pi / 2, false, {1000, 0}, {400, 310}},
        {0, false, {0, -1000}, {400, 290}},  // 1 m in front of the sensor: up on the screen
    };
    for (const auto& c : cases) {
        const QTransform m = DefaultGenerateTransformMatrixMixin::sceneMatrix(QSizeF(800, 600), c.rotation, 0.01, c.flip);
        const QPointF p = m.map(c.model);
        EXPECT_NEAR(p.x(), c.scene.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.scene.y(), 1e-9);
    }
    CanvasStateNotifier state(0);
    // With all four scale terms zero the determinant is zero and no inverse exists. Identity is
    // kept, so mapping back still gives finite points.
    state.setSceneTransMat(QTransform(0, 0, 0, 0, 5, 5));
    EXPECT_TRUE(state.inverseSceneTransMat().isIdentity()) << "a singular matrix keeps a usable inverse";
}

TEST(CanvasStateTest, RebuildingTheCanvasRegistersEachViewportListenerOnce) {
    CanvasRig rig;
    int measurementRepaintsBefore = 0;
    for (int i = 0; i < 100; ++i) {
        // Each canvas is destroyed at the end of its turn, but the state lives on in the rig.
        // Listeners that were added, and not replaced under their key, would number a hundred by
        // the end.
        MeasurementCanvas canvas(rig.controller);
        canvas.resize(400, 300);
        canvas.rebuild();
    }
    QApplication::processEvents();
    QWidget context;
    // The canvases of the loop are gone, so the measurement controller is given a living widget as
    // its context before its repaints are counted.
    rig.measurement->setDrawingContext(&context);
    rig.flush();
    // The count is taken after the flush, so repaints left over from the loop are not charged to
    // the single view change below.
    measurementRepaintsBefore = static_cast<int>(rig.measurement->repaints.size());
    int rulerUpdates = 0;
    auto s = rig.controller->internalProvider().horizontalRulerTransform.listen([&] { ++rulerUpdates; });
    TransformationControllerExtension::update(rig.state->viewPortTransformation(), -30, -40, 2, 2);
    rig.flush();
    EXPECT_EQ(rulerUpdates, 1);
    EXPECT_EQ(static_cast<int>(rig.measurement->repaints.size()), measurementRepaintsBefore + 1);
    for (const char* key : {"canvas.rulerUpdate", "canvas.measurementRepaint", "canvas.centerSave"}) {
        EXPECT_TRUE(rig.state->hasViewPortListener(key)) << key;
    }
}

TEST(CanvasStateTest, ACanvasNarrowerThan20PixelsShowsNothingAndRegistersNoListener) {
    CanvasRig rig;
    MeasurementCanvas canvas(rig.controller);
    // 19 and 20 are the two sides of the limit. The narrow canvas must also leave the listener
    // unregistered, and the same canvas recovers at the next rebuild once it is wide enough.
    canvas.resize(19, 300);
    canvas.show();
    canvas.rebuild();
    EXPECT_FALSE(canvas.viewPort()->isVisible());
    EXPECT_FALSE(rig.state->hasViewPortListener("canvas.rulerUpdate"));
    canvas.resize(20, 300);
    canvas.rebuild();
    EXPECT_TRUE(canvas.viewPort()->isVisible());
    EXPECT_TRUE(rig.state->hasViewPortListener("canvas.rulerUpdate"));
}

TEST(CanvasStateTest, OneRotationAfterAThousandPansReachesEachPaintControllerOnce) {
    CanvasRig rig;
    rig.show();
    for (int i = 0; i < 1000; ++i) {
        // The offsets vary with i so that nearly all updates are real changes. If panning added
        // rotation listeners, the one setRotation below would be counted many times.
        TransformationControllerExtension::update(rig.state->viewPortTransformation(), -(i % 50), -(i % 30), 2, 2);
    }
    rig.state->setRotation(0.3);
    EXPECT_EQ(rig.area->rotations, 1);
    EXPECT_EQ(rig.measurement->rotations, 1);
}

TEST(CanvasStateTest, TheNameLabelFollowsTheFlagAtTheNextRebuild) {
    CanvasRig rig;
    // The factory makes the label, and its parent is handed in by the canvas. It returns a QLabel,
    // which is what makes the static_cast further down valid.
    MeasurementCanvas canvas(rig.controller, [](const QString& name, QWidget* parent) { return new QLabel(name, parent); });
    canvas.resize(400, 300);
    canvas.show();
    EXPECT_FALSE(canvas.label());
    EXPECT_TRUE(rig.controller->showName());
    canvas.rebuild();
    ASSERT_TRUE(canvas.label());
    EXPECT_TRUE(canvas.label()->isVisible());
    EXPECT_EQ(static_cast<QLabel*>(canvas.label())->text(), rig.state->name());
    EXPECT_FALSE(rig.controller->hideName());
    EXPECT_TRUE(canvas.label()->isVisible()) << "nothing changes before a rebuild";
    canvas.rebuild();
    // After hiding, the label object still exists and is merely invisible, so the pointer may be
    // used here.
    EXPECT_FALSE(canvas.label()->isVisible());
}

TEST(CanvasStateTest, TheViewCentreSurvivesAResizeAndAPortraitCanvasSavesNone) {
    CanvasStateNotifier state(0);
    MeasurementCanvasInternalProvider provider;
    ViewPortCenterPositionObserver observer;
    observer.apply(true, QSizeF(800, 600), state, provider);
    // Zoom 2 showing scene (200, 150) at the top left: the middle of the view is (400, 300).
    state.viewPortTransformation().set(QTransform(2, 0, 0, 2, -400, -300));
    observer.save(state, provider);
    ASSERT_TRUE(provider.savedCenter);
    // The centre is saved as a fraction of the centred square whose side is the canvas height. At
    // 800 x 600 the square starts at x = 100, so scene point (400, 300) is saved as (0.5, 0.5).
    EXPECT_NEAR(provider.savedCenter->x(), (400 - 100) / 600.0, 1e-12);
    EXPECT_NEAR(provider.savedCenter->y(), 300 / 600.0, 1e-12);
    // At 1000 x 600 the square starts at x = 200, so the saved 0.5 maps back to 0.5 * 600 + 200 =
    // 500.
    observer.apply(true, QSizeF(1000, 600), state, provider);
    const QTransform m = state.viewPortTransformation().value();
    const QPointF middle = m.inverted().map(QPointF(500, 300));
    EXPECT_NEAR(middle.x(), 500, 1e-9) << "the same point of the centred square stays in the middle";
    EXPECT_NEAR(middle.y(), 300, 1e-9);
    const auto saved = provider.savedCenter;
    observer.apply(true, QSizeF(500, 700), state, provider);
    // Moves the view while the canvas is taller than wide. The save that follows must not
    // overwrite the landscape centre.
    state.viewPortTransformation().set(QTransform(3, 0, 0, 3, -10, -10));
    observer.save(state, provider);
    EXPECT_EQ(provider.savedCenter, saved) << "a portrait canvas keeps the centre saved while landscape";
    // A view with no zoom and a canvas with no height give nothing to divide by.
    for (const auto& [size, zoom] : {std::pair{QSizeF(800, 0), 2.0}, std::pair{QSizeF(800, 600), 0.0}}) {
        MeasurementCanvasInternalProvider p;
        ViewPortCenterPositionObserver o;
        CanvasStateNotifier s(0);
        o.apply(true, size, s, p);
        s.viewPortTransformation().set(QTransform(zoom, 0, 0, zoom, -1, -1));
        o.save(s, p);
        EXPECT_FALSE(p.savedCenter);
        // A centre is planted by hand so that apply has something to restore under the same
        // degenerate size or zoom. The translation must come out finite and not as infinity or
        // NaN.
        p.savedCenter = QPointF(0.5, 0.5);
        o.apply(true, size, s, p);
        const QTransform after = s.viewPortTransformation().value();
        EXPECT_TRUE(std::isfinite(after.dx()) && std::isfinite(after.dy()));
    }
}

TEST(CanvasStateTest, ZoomToFitNeverDividesByZero) {
    struct Case { double distance; double range; double mmPerPx; bool fits; double scale; };
    // A distance of 10000 fits by 30000 / 11000, about 2.73, which leaves some room around it. At
    // 40000 the quotient would fall below 1 and is held at 1, so fitting never zooms out. Zero or
    // NaN input gives no transform; NaN needs care because it fails every ordered comparison.
    const Case cases[] = {
        {10000, 30000, 100, true, 30000 / 11000.0},
        {40000, 30000, 100, true, 1},
        {0, 30000, 100, false, 0},
        {10000, 0, 100, false, 0},
        {10000, 30000, 0, false, 0},
        {std::nan(""), 30000, 100, false, 0},
    };
    for (const auto& c : cases) {
        const auto m = TransformationControllerExtension::fitTransform(c.distance, c.range, c.mmPerPx, QPointF(400, 300));
        EXPECT_EQ(m.has_value(), c.fits) << c.distance << " " << c.range << " " << c.mmPerPx;
        if (m) {
            EXPECT_NEAR(m->m11(), c.scale, 1e-12);
            // A translation of zero or less keeps the scene's top left corner from moving into the
            // view and leaving an empty strip.
            EXPECT_LE(m->dx(), 0);
            EXPECT_LE(m->dy(), 0);
        }
    }
}

// Pages of a stack each show the same canvas in a view of their own: the view on screen gives the
// canvas its size and drawing surface, whatever happens to the views of hidden pages.
TEST(CanvasStateTest, TheViewOnScreenSizesACanvasSharedByHiddenPages) {
    // Declared before the stack and so destroyed after it: the stack deletes its pages and their
    // canvases while the controller still exists.
    CanvasRig rig;
    QStackedWidget stack;
    auto* shown = new MeasurementCanvas(rig.controller);
    auto* hidden = new MeasurementCanvas(rig.controller);
    auto* shownPage = new QWidget;
    auto* hiddenPage = new QWidget;
    shown->setParent(shownPage);
    hidden->setParent(hiddenPage);
    stack.addWidget(shownPage);
    stack.addWidget(hiddenPage);
    stack.resize(900, 700);
    stack.show();
    // The pages have no layout, so each canvas keeps the size given to it here and below. The two
    // sizes differ, so it is clear which view set the canvas.
    shown->resize(800, 600);
    QApplication::processEvents();
    const QSizeF onScreen = shown->viewPort()->size();
    EXPECT_EQ(rig.state->canvasSize(), onScreen);

    hidden->resize(500, 300);
    QApplication::processEvents();
    // Grabbing the screen hands the hidden page's views their pending resizes.
    (void)stack.grab();
    EXPECT_EQ(rig.state->canvasSize(), onScreen) << "a hidden page's view leaves the canvas alone";
    EXPECT_EQ(rig.area->drawingContext(), shown->viewPort());

    // Coming on screen is enough for the second view to take over both size and drawing surface,
    // with no resize or rebuild call in between.
    stack.setCurrentWidget(hiddenPage);
    QApplication::processEvents();
    EXPECT_EQ(rig.state->canvasSize(), QSizeF(hidden->viewPort()->size()));
    EXPECT_EQ(rig.area->drawingContext(), hidden->viewPort());
}

}  // namespace
