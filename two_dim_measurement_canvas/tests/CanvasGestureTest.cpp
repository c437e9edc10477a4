/*
 * Drives a shown canvas with synthetic mouse, wheel and touch events and checks what reaches the
 * objects drawn on it and what changes in the shared canvas state. Test services write each call
 * they receive to a log, so the order of its entries shows who was asked and when. A press goes to
 * the object under it, which then receives either a tap or a drag; a press on empty canvas pans
 * the view instead. Objects have to be in the generator before the rig is shown, or be followed by
 * a repaint and a flush, before events are sent.
 */
#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/FlingRepaint.h"
#include "support/CanvasTestKit.h"

using namespace canvas;
using namespace canvas::test;

namespace {

// Scene (and, at zoom 1, widget) pixels of the 800 x 600 canvas area: the sensor
// origin is at (400, 300) and one pixel is 100 mm.
const QRectF kCentreSquare(-5000, -5000, 10000, 10000);  // scene 350..450 x 250..350

// The caller sets the timestamp, so press lengths of 5 or 10 ms are exact and do not depend on how
// fast the test runs. The event is handled before this returns, which lets a test check state
// between two calls. As Qt expects, a move names no button of its own and a release leaves its
// button out of the held ones.
void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons, ulong ms) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    event.setTimestamp(ms);
    QApplication::sendEvent(w, &event);
}

// Sends only an angle delta and no pixel delta, as a plain mouse wheel does; 120 is one notch.
void sendWheel(QWidget* w, QPointF pos, int angleDeltaY) {
    QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// Tells whether the entry occurs at least once, not how often.
bool count(const CallLog& log, const std::string& entry) { return std::count(log.begin(), log.end(), entry) > 0; }

// A shown canvas with one draggable square over the sensor origin. The square gets the canvas
// state so that a press on it can switch the canvas's own interaction off until release.
struct GestureRig {
    GestureRig() {
        square = std::make_shared<RectService>("square", kCentreSquare, log);
        square->holdsInteraction = rig.state;
        rig.area->generator->items = {std::make_shared<RectView>(square, kCentreSquare, Qt::blue)};
        rig.show();
        view = rig.widget->viewPort();
    }
    void zoomAboutCentre(double z) {
        // Keeps the centre fixed, as z * 400 + 400 * (1 - z) = 400 for every z. A press at (400,
        // 300) therefore hits the square at any zoom used here.
        rig.state->viewPortTransformation().set(QTransform(z, 0, 0, z, 400 * (1 - z), 300 * (1 - z)));
    }
    CanvasRig rig;
    CallLog log;
    std::shared_ptr<RectService> square;
    CanvasViewPort* view = nullptr;
};

TEST(CanvasGestureTest, TheDragThresholdIs10ScreenPixelsAtEveryZoom) {
    struct Case { double zoom; double move; bool drags; };
    // A drag needs more than 10 pixels, so exactly 10 is still a tap. At zoom 8 those 10 pixels
    // are only 1.25 scene pixels, which would show a threshold measured in the scene. Zoom 0
    // stands for leaving the transform untouched.
    const Case cases[] = {{1, 10.0, false}, {1, 10.01, true}, {8, 10.0, false}, {8, 10.01, true}, {0.0, 9.0, false}};
    for (const auto& c : cases) {
        GestureRig g;
        if (c.zoom > 0) g.zoomAboutCentre(c.zoom);
        const QPointF down(400, 300);
        sendMouse(g.view, QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton, 1000);
        sendMouse(g.view, QEvent::MouseMove, down + QPointF(c.move, 0), Qt::NoButton, Qt::LeftButton, 1010);
        // Released 50 ms after the press, well above the shortest press that counts as a tap, so
        // movement alone decides between tap and drag.
        sendMouse(g.view, QEvent::MouseButtonRelease, down + QPointF(c.move, 0), Qt::LeftButton, Qt::NoButton, 1050);
        EXPECT_EQ(count(g.log, "square.dragStart"), c.drags) << "zoom " << c.zoom << " move " << c.move;
        EXPECT_EQ(count(g.log, "square.dragEnd"), c.drags);
        EXPECT_EQ(count(g.log, "square.tapUp.ButtonKind.left"), !c.drags);
        // Tap or drag, the release must give interaction back and clear both targets; otherwise
        // the next gesture would start from a stale object.
        EXPECT_TRUE(g.rig.state->interactionEnabled().value());
        EXPECT_FALSE(g.rig.state->dragTarget);
        EXPECT_FALSE(g.rig.state->tappedService);
    }
}

TEST(CanvasGestureTest, AnObjectHeldByThePressIsDraggedAndTheViewDoesNotPan) {
    GestureRig g;
    const QTransform before = g.rig.state->viewPortTransformation().value();
    QTest::mousePress(g.view, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_FALSE(g.rig.state->interactionEnabled().value());
    QTest::mouseMove(g.view, QPoint(430, 300), 20);
    QTest::mouseMove(g.view, QPoint(460, 300), 20);
    QTest::mouseRelease(g.view, Qt::LeftButton, Qt::NoModifier, QPoint(460, 300), 20);
    // The first move beyond the threshold starts the drag, the second continues it, and the
    // release ends it without a tap-up.
    EXPECT_EQ(g.log, (CallLog{"square.tapDown.ButtonKind.left", "square.dragStart", "square.dragging", "square.dragEnd"}));
    EXPECT_EQ(g.rig.state->viewPortTransformation().value(), before);
    // Local coordinates: millimetres in the sensor frame, 100 mm per pixel.
    ASSERT_EQ(g.square->dragLocals.size(), 3u);
    EXPECT_NEAR(g.square->dragLocals[0].x(), 3000, 1e-6);
    EXPECT_NEAR(g.square->dragLocals[2].x(), 6000, 1e-6);
    EXPECT_NEAR(g.square->dragLocals[2].y(), 0, 1e-6);
    EXPECT_TRUE(g.rig.state->interactionEnabled().value());
}

TEST(CanvasGestureTest, ADragOnEmptyCanvasPansTheViewAndCallsNoService) {
    GestureRig g;
    g.zoomAboutCentre(2);  // at zoom 1 the view cannot move beyond the scene
    const QTransform before = g.rig.state->viewPortTransformation().value();
    // At zoom 2 this is scene point ((100 + 400) / 2, (100 + 300) / 2) = (250, 200), outside the
    // square.
    QTest::mousePress(g.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseMove(g.view, QPoint(130, 120), 20);
    QTest::mouseRelease(g.view, Qt::LeftButton, Qt::NoModifier, QPoint(130, 120), 200);
    EXPECT_TRUE(g.log.empty());
    const QTransform after = g.rig.state->viewPortTransformation().value();
    // The view follows the pointer by the full distance from the press; the pixels used up by the
    // drag threshold are not lost.
    EXPECT_NEAR(after.dx() - before.dx(), 30, 1e-9);
    EXPECT_NEAR(after.dy() - before.dy(), 20, 1e-9);
}

TEST(CanvasGestureTest, APressShorterThan10MsCallsNoTapUpButLeavesTheCanvasUsable) {
    GestureRig g;
    sendMouse(g.view, QEvent::MouseButtonPress, QPointF(400, 300), Qt::LeftButton, Qt::LeftButton, 1000);
    EXPECT_FALSE(g.rig.state->interactionEnabled().value());
    // After 5 ms the tap-up is left out, but the release must still undo what the press set, or
    // the canvas would stay locked.
    sendMouse(g.view, QEvent::MouseButtonRelease, QPointF(400, 300), Qt::LeftButton, Qt::NoButton, 1005);
    EXPECT_EQ(g.log, CallLog{"square.tapDown.ButtonKind.left"});
    EXPECT_TRUE(g.rig.state->interactionEnabled().value());
    EXPECT_FALSE(g.rig.state->tappedService);
    sendMouse(g.view, QEvent::MouseButtonPress, QPointF(400, 300), Qt::RightButton, Qt::RightButton, 2000);
    // Exactly 10 ms is long enough: the limit itself counts as a tap.
    sendMouse(g.view, QEvent::MouseButtonRelease, QPointF(400, 300), Qt::RightButton, Qt::NoButton, 2010);
    EXPECT_EQ(g.log, (CallLog{"square.tapDown.ButtonKind.left", "square.tapDown.ButtonKind.right",
                              "square.tapUp.ButtonKind.right"}));
}

TEST(CanvasGestureTest, MiddleAndChordedPressesAreNotTracked) {
    GestureRig g;
    sendMouse(g.view, QEvent::MouseButtonPress, QPointF(400, 300), Qt::MiddleButton, Qt::MiddleButton, 1000);
    sendMouse(g.view, QEvent::MouseMove, QPointF(450, 300), Qt::NoButton, Qt::MiddleButton, 1010);
    sendMouse(g.view, QEvent::MouseButtonRelease, QPointF(450, 300), Qt::MiddleButton, Qt::NoButton, 1100);
    EXPECT_TRUE(g.log.empty());
    // A second button during a press starts nothing new, and moves with both held do nothing.
    sendMouse(g.view, QEvent::MouseButtonPress, QPointF(400, 300), Qt::LeftButton, Qt::LeftButton, 2000);
    sendMouse(g.view, QEvent::MouseButtonPress, QPointF(400, 300), Qt::RightButton, Qt::LeftButton | Qt::RightButton, 2010);
    sendMouse(g.view, QEvent::MouseMove, QPointF(450, 300), Qt::NoButton, Qt::LeftButton | Qt::RightButton, 2020);
    sendMouse(g.view, QEvent::MouseButtonRelease, QPointF(450, 300), Qt::RightButton, Qt::LeftButton, 2030);
    // The left press from 2000 is still the tracked one. It is released where it began, 40 ms
    // later, so it ends as an ordinary tap despite the 50 pixel move in between.
    sendMouse(g.view, QEvent::MouseButtonRelease, QPointF(400, 300), Qt::LeftButton, Qt::NoButton, 2040);
    EXPECT_EQ(g.log, (CallLog{"square.tapDown.ButtonKind.left", "square.tapUp.ButtonKind.left"}));
}

TEST(CanvasGestureTest, PressesAreOfferedFromTheTopMostObjectDownAndAreaBeforeMeasurement) {
    CanvasRig rig;
    CallLog log;
    auto under = std::make_shared<RectService>("under", kCentreSquare, log);
    auto leftOnly = std::make_shared<RectService>("leftOnly", kCentreSquare, log);
    leftOnly->leftOnly = true;
    // In widget pixels the member covers x 200 to 300, apart from the two centre squares, while
    // the trace covers x 100 to 700 and so lies under all of them.
    auto member = std::make_shared<RectService>("member", QRectF(-20000, -5000, 10000, 10000), log);
    auto group = std::make_shared<GroupService>(std::vector<std::shared_ptr<RectService>>{member});
    auto trace = std::make_shared<RectService>("trace", QRectF(-30000, -30000, 60000, 60000), log);
    // Later items lie on top, so presses are offered from the end of this list. Some views get an
    // empty rectangle, which shows that hits are decided by the service and not by what the view
    // paints.
    rig.area->generator->items = {std::make_shared<RectView>(under, kCentreSquare, Qt::blue),
                                  std::make_shared<RectView>(group, QRectF(), Qt::blue),
                                  std::make_shared<RectView>(leftOnly, kCentreSquare, Qt::green)};
    rig.measurement->generator->items = {std::make_shared<RectView>(trace, QRectF(), Qt::red)};
    rig.show();
    auto* view = rig.widget->viewPort();
    struct Case { QPoint at; Qt::MouseButton button; std::string taken; };
    // The first two cases press the same spot: the top square takes only the left button, so the
    // right one falls through to the square below. The trace also covers the first three spots,
    // but the area's objects are asked before it and take the press.
    const Case cases[] = {
        {{400, 300}, Qt::LeftButton, "leftOnly.tapDown.ButtonKind.left"},
        {{400, 300}, Qt::RightButton, "under.tapDown.ButtonKind.right"},
        {{250, 300}, Qt::LeftButton, "member.tapDown.ButtonKind.left"},
        {{600, 300}, Qt::LeftButton, "trace.tapDown.ButtonKind.left"},
    };
    for (const auto& c : cases) {
        log.clear();
        QTest::mousePress(view, c.button, Qt::NoModifier, c.at);
        QTest::mouseRelease(view, c.button, Qt::NoModifier, c.at, 20);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.taken);
        // One tap-down and one tap-up, so no second object was called for the same press.
        EXPECT_EQ(log.size(), 2u);
    }
    // The member, not its group, is the drag target.
    log.clear();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(250, 300));
    QTest::mouseMove(view, QPoint(280, 300), 20);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(280, 300), 20);
    // A single move gives a start and an end with no dragging step between them.
    EXPECT_EQ(log, (CallLog{"member.tapDown.ButtonKind.left", "member.dragStart", "member.dragEnd"}));
}

TEST(CanvasGestureTest, AnInvisibleViewPaintsNothingButStillTakesPresses) {
    CanvasRig rig;
    CallLog log;
    auto square = std::make_shared<RectService>("square", kCentreSquare, log);
    auto view = std::make_shared<RectView>(square, kCentreSquare, Qt::blue);
    view->setVisible(false);
    rig.area->generator->items = {view};
    rig.show();
    // The sampled pixel lies inside the square's 350 to 450 by 250 to 350, and the press below
    // uses the same point, so painting and hit testing are compared at one place.
    EXPECT_NE(rig.grabArea().pixel(400, 280), QColor(Qt::blue).rgb());
    QTest::mousePress(rig.widget->viewPort(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 280));
    QTest::mouseRelease(rig.widget->viewPort(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 280), 20);
    EXPECT_EQ(log, (CallLog{"square.tapDown.ButtonKind.left", "square.tapUp.ButtonKind.left"}));
}

TEST(CanvasGestureTest, TheWheelZoomsAboutTheCursorWithinTheLimits) {
    GestureRig g;
    const QPointF cursor(200, 150);
    // Taken before zooming: this is the scene point that has to stay under the cursor through the
    // steps that follow.
    const QPointF scenePoint = g.view->toScene(cursor);
    sendWheel(g.view, cursor, 120);  // away from the user: zoom in
    const double s = g.rig.state->viewPortTransformation().value().m11();
    // One notch multiplies the zoom by exp(0.3), about 1.35. Because steps multiply, equal notches
    // in and out cancel unless a limit cuts in.
    EXPECT_NEAR(s, std::exp(60.0 / 200.0), 1e-12);
    EXPECT_NEAR(g.rig.state->scale(), s, 1e-12);
    const QPointF stays = g.rig.state->viewPortTransformation().value().map(scenePoint);
    EXPECT_NEAR(stays.x(), cursor.x(), 1e-9);
    EXPECT_NEAR(stays.y(), cursor.y(), 1e-9);
    for (int i = 0; i < 40; ++i) sendWheel(g.view, cursor, 120);
    // Without a limit, 41 notches would reach exp(12.3), about 220000; the zoom stops at 600. The
    // cursor's scene point must hold at the limit too, so the translation has to use the clamped
    // factor.
    EXPECT_DOUBLE_EQ(g.rig.state->viewPortTransformation().value().m11(), 600);
    const QPointF still = g.rig.state->viewPortTransformation().value().map(scenePoint);
    EXPECT_NEAR(still.x(), cursor.x(), 1e-6);
    EXPECT_NEAR(still.y(), cursor.y(), 1e-6);
    for (int i = 0; i < 40; ++i) sendWheel(g.view, cursor, -120);
    // Forty notches out would go far below 1, so the zoom stops there. The view cannot move beyond
    // the scene at zoom 1, so the translation returns to zero as well.
    EXPECT_EQ(g.rig.state->viewPortTransformation().value(), QTransform());
}

TEST(CanvasGestureTest, ZoomRescalesServicesOnceAndAPanReTransformsNoView) {
    GestureRig g;
    auto* rect = static_cast<RectView*>(g.rig.area->items().front().get());
    // Lets the work caused by showing the canvas finish first, so that the counters read next hold
    // only what came before the zoom.
    g.rig.flush();
    QApplication::processEvents();
    const int transforms = rect->transforms;
    const int rebuilds = g.square->scaleRebuilds;
    sendWheel(g.view, QPointF(100, 100), 120);
    g.rig.flush();
    g.view->repaint();
    EXPECT_EQ(g.square->scaleRebuilds, rebuilds + 1);
    QTest::mousePress(g.view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(g.view, QPoint(70, 60), 20);
    QTest::mouseMove(g.view, QPoint(90, 70), 20);
    QTest::mouseRelease(g.view, Qt::LeftButton, Qt::NoModifier, QPoint(90, 70), 300);
    g.rig.flush();
    g.view->repaint();
    // The baseline dates from before the wheel step, so this covers the zoom as well as the pan:
    // both change only the view transform.
    EXPECT_EQ(rect->transforms, transforms) << "the scene matrix did not change: no view re-maps its paths";
    EXPECT_EQ(g.square->scaleRebuilds, rebuilds + 1) << "a pan is no zoom change";
}

TEST(CanvasGestureTest, FlingRepaintsFollowTheReleaseSpeed) {
    struct Case { double speed; int repaints; };
    // The count grows slowly with speed, from 9 at 1000 to 13 at 8000. Slow releases of 5 and 10
    // get none, yet a speed of exactly 0 gets one.
    const Case cases[] = {{1000, 9}, {5, 0}, {10, 0}, {0, 1}, {8000, 13}};
    for (const auto& c : cases) EXPECT_EQ(FlingRepaint::repaintCount(c.speed), c.repaints) << c.speed;

    QObject owner;
    int requested = 0;
    FlingRepaint::start(&owner, 1000, [&] { ++requested; });
    EXPECT_EQ(requested, 0) << "the first repaint comes after one interval";
    QElapsedTimer patience;
    patience.start();
    while (requested < 9 && patience.elapsed() < 5000) QTest::qWait(5);
    // Keeps the event loop running after the ninth repaint so that a tenth would be noticed.
    QTest::qWait(100);
    EXPECT_EQ(requested, 9);
    int atRest = 0;
    FlingRepaint::start(&owner, 0, [&] { ++atRest; });
    // Checked without returning to the event loop: at speed 0 the single repaint is requested
    // inside the call, unlike the timed ones above.
    EXPECT_EQ(atRest, 1);
}

TEST(CanvasGestureTest, HoverFollowsTheTopMostObjectAndExitsOnlyWhenLeft) {
    CanvasRig rig;
    CallLog log;
    // In widget pixels the lower object spans x 300 to 450 and the upper one 400 to 550, so 420 is
    // over both, 380 over the lower alone and 700 over neither.
    auto lower = std::make_shared<RectService>("lower", QRectF(-10000, -5000, 15000, 10000), log);
    auto upper = std::make_shared<RectService>("upper", QRectF(0, -5000, 15000, 10000), log);
    rig.area->generator->items = {std::make_shared<RectView>(lower, QRectF(), Qt::blue),
                                  std::make_shared<RectView>(upper, QRectF(), Qt::blue)};
    rig.show();
    auto* view = rig.widget->viewPort();
    const auto hoverAt = [&](double x) { sendMouse(view, QEvent::MouseMove, QPointF(x, 300), Qt::NoButton, Qt::NoButton, 0); };
    hoverAt(420);  // over both: the upper one
    EXPECT_EQ(log, CallLog{"upper.hover"});
    EXPECT_EQ(view->sceneCursor(), Qt::PointingHandCursor);
    hoverAt(380);  // over the lower only
    EXPECT_EQ(log, (CallLog{"upper.hover", "upper.exit", "lower.hover"}));
    hoverAt(420);  // back over both: the lower one still answers, so it gets no exit
    EXPECT_EQ(log, (CallLog{"upper.hover", "upper.exit", "lower.hover", "upper.hover"}));
    hoverAt(700);
    EXPECT_EQ(log.back(), "upper.exit");
    // Leaving the last object must clear the remembered service and the cursor too, or the
    // pointing hand would stay over empty canvas.
    EXPECT_FALSE(rig.state->hoveredService);
    EXPECT_EQ(view->sceneCursor(), std::nullopt);
}

}  // namespace

namespace {

struct TouchRig {
    TouchRig() {
        device = QTest::createTouchDevice();
        rig.show();
        view = rig.widget->viewPort();
    }
    ~TouchRig() { delete device; }  // unregisters itself
    // Two fingers 200 px apart about (400, 300), turned by the given angle.
    void twoFingerTurn(double radians) {
        const QPointF c(400, 300);
        const auto finger = [&](double a, double sign) {
            // Positive angles turn clockwise on screen, since widget y runs downwards. Positions
            // are rounded to whole pixels, which at a radius of 100 shifts the angle by less than
            // 0.01; the tests allow 0.02.
            return (c + sign * QPointF(100 * std::cos(a), 100 * std::sin(a))).toPoint();
        };
        // Each statement sends one touch event for both fingers, as the sequence is committed when
        // the temporary ends. Two statements would move the fingers one at a time.
        QTest::touchEvent(view, device).press(0, finger(0, -1)).press(1, finger(0, 1));
        QTest::touchEvent(view, device).move(0, finger(radians / 2, -1)).move(1, finger(radians / 2, 1));
        QTest::touchEvent(view, device).move(0, finger(radians, -1)).move(1, finger(radians, 1));
        // Read before the fingers lift, while the turn is still a preview and not yet the
        // committed rotation.
        previewDuringGesture = rig.state->previewRotation();
        QTest::touchEvent(view, device).release(0, finger(radians, -1)).release(1, finger(radians, 1));
    }
    CanvasRig rig;
    QPointingDevice* device = nullptr;
    CanvasViewPort* view = nullptr;
    double previewDuringGesture = 0;
};

TEST(CanvasGestureTest, TwoFingersTurnTheCanvasOnlyWhileTwoFingerRotationIsOn) {
    {
        // Rotation is on without being set here. Each half has its own rig, so a rotation
        // committed in the first cannot reach the second.
        TouchRig t;
        t.twoFingerTurn(0.5);
        EXPECT_NEAR(t.previewDuringGesture, 0.5, 0.02);
        EXPECT_NEAR(t.rig.state->rotation(), 0.5, 0.02) << "committed at the end of the gesture";
    }
    {
        TouchRig t;
        t.rig.state->twoFingerRotation = false;
        t.twoFingerTurn(0.5);
        EXPECT_EQ(t.previewDuringGesture, 0);
        EXPECT_EQ(t.rig.state->rotation(), 0);
    }
}

TEST(CanvasGestureTest, OneFingerActsAsThePrimaryButton) {
    TouchRig t;
    CallLog log;
    auto square = std::make_shared<RectService>("square", kCentreSquare, log);
    t.rig.area->generator->items = {std::make_shared<RectView>(square, kCentreSquare, Qt::blue)};
    // The object was added after the canvas was shown, so the area is repainted and flushed before
    // the finger goes down.
    t.rig.controller->repaintArea(true);
    t.rig.flush();
    QTest::touchEvent(t.view, t.device).press(0, QPoint(400, 300));
    // Touch events carry no timestamp set by the test, so real time has to pass to get beyond the
    // 10 ms a tap needs.
    QTest::qWait(20);
    QTest::touchEvent(t.view, t.device).release(0, QPoint(400, 300));
    EXPECT_EQ(log, (CallLog{"square.tapDown.ButtonKind.left", "square.tapUp.ButtonKind.left"}));
}

}  // namespace
