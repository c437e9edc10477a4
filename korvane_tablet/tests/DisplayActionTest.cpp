/*
 * These tests run the zoom, fit, rotation, flip and table-toggle logic against a fake target that
 * holds plain values instead of real canvases. The fixture joins that logic to a preferences file
 * in a temporary directory and to a scripted coroutine in place of the rotation dialog. A test
 * sets the fake's fields and the script, runs an action, then reads the fields, the noted calls
 * and the stored preferences.
 */
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <numbers>

#include "Page/Actions/DisplayActionLogic.h"
#include "Page/Actions/IDisplayActionTarget.h"
#include "Page/Preference/SharedPreferencesProvider.h"

using namespace app;

namespace {

// Canvases and previews as plain values, with the calls noted.
class FakeCanvases : public IDisplayActionTarget {
public:
    void flip() override { calls.push_back("flip"); }
    bool isDataTableVisible() const override { return table; }
    void setDataTableVisible(bool visible) override { table = visible; }
    // The "!" suffix marks a forced repaint, so the expected lists tell "area!" from "area".
    void repaintMeasurement(bool force) override { calls.push_back(force ? "measurement!" : "measurement"); }
    void repaintArea(bool force) override { calls.push_back(force ? "area!" : "area"); }
    void repaintAll(bool force) override { calls.push_back(force ? "all!" : "all"); }
    void repaintBackground() override { calls.push_back("background"); }
    std::optional<Transform> transform() const override { return matrix; }
    void setTransform(const Transform& t) override {
        // Without a matrix the call is dropped, so a write can't bring a transform into being.
        if (matrix) matrix = t;
    }
    std::optional<QSizeF> mainCanvasSize() const override { return size; }
    std::vector<QPainterPath> currentPaths() const override { return paths; }
    double mmPerPx() const override { return 10.0; }
    // This point differs from the middle of the 800 by 600 canvas, (400, 300), so the expected
    // values show which of the two an action pivots on.
    QPointF canvasCenter() const override { return {400, 500}; }
    double rotDeg() const override { return rad * 180.0 / std::numbers::pi; }
    void setRotRad(double radians) override { rad = radians; }
    bool isEnableMultiTapRotation() const override { return twoFinger; }
    void setEnableMultiTapRotation(bool enabled) override { twoFinger = enabled; }
    void flipPreviews() override { calls.push_back("flipPreviews"); }
    void setPreviewRad(double radians) override { previewRad = radians; }
    void repaintAllPreviews() override { calls.push_back("previews"); }
    int maxRange() const override { return 30000; }
    bool viewModeZooms() const override { return zooms; }

    // Repaints and flips are noted here, plain setters are not. The list grows through a whole
    // test.
    std::vector<std::string> calls;
    bool table = false;
    std::optional<Transform> matrix = Transform{};
    std::optional<QSizeF> size = QSizeF(800, 600);
    std::vector<QPainterPath> paths;
    double rad = 0.0;
    double previewRad = 0.0;
    bool twoFinger = true;
    bool zooms = true;
};

QPainterPath displayActionSquare(double half, QPointF centre) {
    QPainterPath path;
    path.addRect(QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half));
    return path;
}

class DisplayActionTest : public testing::Test {
protected:
    // Plays the user: it keeps the values it was opened with, reports each scripted angle in
    // order, then the inverted switch if asked, and ends with confirm or cancel. It never
    // suspends.
    QCoro::Task<bool> dialog(QPointer<QWidget>, std::function<void(double)> onAngle, std::function<void(bool)> onFlag,
                             double initial, bool flag) {
        openedAt = initial;
        openedFlag = flag;
        for (double angle : angles) onAngle(angle);
        if (flipSwitch) onFlag(!flag);
        co_return confirm;
    }

    QWidget screen;
    FakeCanvases canvases;
    // Declared before the preferences, whose path comes from it; members are destroyed in reverse
    // order, so the directory outlives them.
    QTemporaryDir dir;
    SharedPreferencesProvider preferences{dir.filePath(QStringLiteral("p.kop"))};
    std::vector<double> angles;
    bool flipSwitch = false;
    bool confirm = false;
    double openedAt = -1;
    bool openedFlag = false;
    // The lambda reads the script fields only when a dialog opens, so a test can change them
    // between two rotations.
    DisplayActionLogic logic{canvases, preferences,
                             [this](QPointer<QWidget> c, std::function<void(double)> a, std::function<void(bool)> f,
                                    double i, bool g) { return dialog(c, std::move(a), std::move(f), i, g); }};
};

}  // namespace

TEST_F(DisplayActionTest, ZoomStepsKeepTheCentreAndStayWithinTheLimits) {
    using T = IDisplayActionTarget::Transform;
    // A step multiplies or divides the scale by 1.2 around (400, 300): from 1.0, tx = 400 * (1 -
    // 1.2) = -80 and ty = -60. 550 * 1.2 = 660 is held at 600, so the offsets use 50 / 550. 1.1 /
    // 1.2 is held at 1.0 with zero offsets, where keeping the centre would give tx of about 36.4.
    const struct {
        T from;
        ZoomDirection direction;
        T to;
    } cases[] = {
        {{1.0, 0, 0}, ZoomDirection::zoomIn, {1.2, -80, -60}},
        {{550.0, 0, 0}, ZoomDirection::zoomIn, {600.0, -400.0 * 50 / 550, -300.0 * 50 / 550}},
        {{1.1, 0, 0}, ZoomDirection::zoomOut, {1.0, 0, 0}},
        {{2.0, -400, -300}, ZoomDirection::zoomOut, {2.0 / 1.2, -266.667, -200}},
        {{5.0, -3000, -100}, ZoomDirection::reset, {1.0, 0, 0}},
    };
    for (const auto& c : cases) {
        canvases.matrix = c.from;
        logic.zoom(&screen, c.direction);
        EXPECT_NEAR(canvases.matrix->scale, c.to.scale, 1e-9);
        EXPECT_NEAR(canvases.matrix->tx, c.to.tx, 1e-3);
        EXPECT_NEAR(canvases.matrix->ty, c.to.ty, 1e-3);
        EXPECT_EQ(canvases.calls.back(), "all!");
    }
}

TEST_F(DisplayActionTest, ZoomDoesNothingOutsideTheZoomingModesOrWithoutACanvas) {
    canvases.zooms = false;
    logic.zoom(&screen, ZoomDirection::zoomIn);
    logic.zoom(&screen, ZoomDirection::reset);
    canvases.zooms = true;
    canvases.size.reset();
    logic.zoom(&screen, ZoomDirection::zoomIn);
    EXPECT_NEAR(canvases.matrix->scale, 1.0, 1e-12);
    EXPECT_TRUE(canvases.calls.empty());
}

TEST_F(DisplayActionTest, ZoomFitScalesTheFarthestAreaPointToTheRange) {
    logic.zoomFit(&screen);  // nothing drawn
    EXPECT_TRUE(canvases.calls.empty());

    QPainterPath triangle;
    // The first point is repeated because addPolygon leaves the outline open.
    triangle.addPolygon(QPolygonF{{QPointF(0, 10000), QPointF(1000, 5000), QPointF(-1000, 5000), QPointF(0, 10000)}});
    canvases.paths = {displayActionSquare(1000, {0, 3000}), triangle};  // farthest point (0, 10000)
    logic.zoomFit(&screen);
    // The farthest distance, 10000, gets a tenth of margin: 30000 / 11000 is about 2.727.
    const double s = 30000.0 / 11000.0;
    EXPECT_NEAR(canvases.matrix->scale, s, 1e-3);
    EXPECT_NEAR(canvases.matrix->tx, 400 * (1 - s), 1e-3);
    // 3000 is the range in pixels, 30000 / 10. Here 3000 - 500 * s is about 1636, so the cap makes
    // ty 0.
    EXPECT_NEAR(canvases.matrix->ty, std::min(3000 - 500 * s, 0.0), 1e-3);
    EXPECT_EQ(canvases.calls, (std::vector<std::string>{"area!", "background"}));

    canvases.paths = {displayActionSquare(14000, {0, 14000})};  // beyond the range / 1.1
    logic.zoomFit(&screen);
    // The scale was about 2.727 before this call, so 1.0 shows that the fit went back to the lower
    // limit.
    EXPECT_NEAR(canvases.matrix->scale, 1.0, 1e-12);
}

TEST_F(DisplayActionTest, RotationDialogPreviewsAndACancelRestores) {
    canvases.rad = 30 * std::numbers::pi / 180;
    angles = {45.0, 12.5};
    flipSwitch = true;
    QCoro::waitFor(logic.rotateCanvas(&screen));
    // The dialog counts the opposite way to the canvas and from 0 to 360, so 30 degrees opens as
    // 330.
    EXPECT_NEAR(openedAt, 330.0, 1e-9);
    EXPECT_TRUE(openedFlag);
    EXPECT_NEAR(canvases.rotDeg(), 30.0, 1e-9);
    EXPECT_NEAR(canvases.previewRad, canvases.rad, 1e-12);
    EXPECT_TRUE(canvases.twoFinger);
    // The stored angle also has the opposite sign but isn't wrapped: -30, not 330.
    EXPECT_NEAR(QCoro::waitFor(preferences.rotationAngle().getValue()), -30.0, 1e-9);

    confirm = true;
    // The switch is still scripted to flip. As the cancel restored it to true, this confirmed run
    // turns it off.
    angles = {90.0};
    QCoro::waitFor(logic.rotateCanvas(&screen));
    EXPECT_NEAR(canvases.rad, -std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(canvases.previewRad, -std::numbers::pi / 2, 1e-12);
    EXPECT_FALSE(canvases.twoFinger);
    EXPECT_NEAR(QCoro::waitFor(preferences.rotationAngle().getValue()), 90.0, 1e-9);
    EXPECT_FALSE(QCoro::waitFor(preferences.isEnabledMultiTapRotation().getValue()));
}

TEST_F(DisplayActionTest, FlipRepaintsEverythingAndTheTableToggles) {
    QCoro::waitFor(logic.flipLeftRight(&screen));
    // The whole list is compared, so an extra, missing or reordered repaint fails.
    EXPECT_EQ(canvases.calls,
              (std::vector<std::string>{"flip", "flipPreviews", "measurement!", "previews", "area!"}));
    QCoro::waitFor(logic.toggleVisibleTable(&screen));
    EXPECT_TRUE(canvases.table);
    QCoro::waitFor(logic.toggleVisibleTable(&screen));
    EXPECT_FALSE(canvases.table);
    EXPECT_EQ(canvases.calls.back(), "measurement");
}
