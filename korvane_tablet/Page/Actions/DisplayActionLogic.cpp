/*
 * Works out zoom, translation and rotation values and hands them to the IDisplayActionTarget,
 * which holds the view state and repaints. zoom() and zoomFit() set a transform that puts a
 * coordinate p at scale * p + translation, with translations kept at or below zero. rotateCanvas()
 * applies the dialog's angles live through applyRotation(), puts the old state back unless the
 * dialog was confirmed, and then stores what the target holds in the preferences.
 */
#include "Page/Actions/DisplayActionLogic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Page/Actions/IDisplayActionTarget.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

namespace display_action_detail {

constexpr int kSamplesPerContour = 300;

// New translation along one axis after a zoom from s to s2 that keeps the canvas
// centre in place, limited so the scaled scene leaves no gap at the edges.
double zoomedTranslation(double t, double s, double s2, double extent) {
    // With extent 1000, s = 1, t = 0 and s2 = 1.2 this gives -100, and the middle stays where it
    // was: 1.2 * 500 - 100 = 500.
    double moved = (s2 / s) * t - (extent / 2.0) * (s2 - s) / s;
    // The allowed span is (1 - s2) * extent to 0, in that example -200 to 0; at s2 = 1 only 0 is
    // left.
    moved = std::min(moved, 0.0);
    return std::max(moved, (1.0 - s2) * extent);
}

}  // namespace display_action_detail

DisplayActionLogic::DisplayActionLogic(IDisplayActionTarget& target, LocalDatabaseProvider& preferences,
                                       RotationDialog rotationDialog)
    : _target(target), _preferences(preferences), _rotationDialog(std::move(rotationDialog)) {}

QCoro::Task<> DisplayActionLogic::flipLeftRight(QPointer<QWidget>) {
    _target.flip();
    _target.flipPreviews();
    _target.repaintMeasurement(true);
    _target.repaintAllPreviews();
    _target.repaintArea(true);
    co_return;
}

QCoro::Task<> DisplayActionLogic::toggleVisibleTable(QPointer<QWidget>) {
    _target.setDataTableVisible(!_target.isDataTableVisible());
    _target.repaintMeasurement(false);
    co_return;
}

void DisplayActionLogic::zoom(QPointer<QWidget>, ZoomDirection direction) {
    if (!_target.viewModeZooms()) return;
    if (direction == ZoomDirection::reset) {
        _target.repaintAll(true);
        if (_target.transform()) _target.setTransform({1.0, 0.0, 0.0});
        return;
    }
    const auto transform = _target.transform();
    const auto size = _target.mainCanvasSize();
    if (!transform || !size) return;
    const double s = transform->scale;
    // The scale is a divisor below. The negated comparison turns NaN away as well as zero and
    // negative values.
    if (!(s > 0.0) || !std::isfinite(s)) return;
    // The last step is cut at the limits: 550 * 1.2 = 660 becomes 600, and 1.1 / 1.2 = 0.92
    // becomes 1.
    const double s2 = direction == ZoomDirection::zoomIn ? std::min(s * kZoomStep, kMaximumScale)
                                                         : std::max(s / kZoomStep, kMinimumScale);
    const double tx = display_action_detail::zoomedTranslation(transform->tx, s, s2, size->width());
    const double ty = display_action_detail::zoomedTranslation(transform->ty, s, s2, size->height());
    _target.repaintAll(true);
    _target.setTransform({s2, tx, ty});
}

void DisplayActionLogic::zoomFit(QPointer<QWidget>) {
    const std::vector<QPainterPath> paths = _target.currentPaths();
    const bool anyContour = std::any_of(paths.begin(), paths.end(), [](const QPainterPath& p) { return !p.isEmpty(); });
    if (!anyContour) return;
    const double mmPerPx = _target.mmPerPx();
    const QPointF centre = _target.canvasCenter();
    const double range = _target.maxRange();
    const double distance = maxDistance(paths);
    // Every sample lies at the origin, and the next line would divide by zero.
    if (distance == 0.0) return;
    // The 1.1 leaves a margin beyond the farthest sample: range 100 and distance 40 give 100 / 44,
    // about 2.27, while distance 95 gives 0.96, which is raised to 1.
    const double s = std::max(range / (1.1 * distance), 1.0);
    // The centre's x stays in place, as s * x + x * (1 - s) = x. The y translation below brings
    // the centre's y to range / mmPerPx, unless that would need a positive value.
    const double tx = std::min(centre.x() * (1.0 - s), 0.0);
    // No pixels per millimetre: the range spans no pixels and the scene stays at the top.
    const double ty = mmPerPx == 0.0 ? 0.0 : std::min(range / mmPerPx - centre.y() * s, 0.0);
    if (_target.transform()) _target.setTransform({s, tx, ty});
    _target.repaintArea(true);
    _target.repaintBackground();
}

double DisplayActionLogic::maxDistance(const std::vector<QPainterPath>& paths) {
    double farthest = 0.0;
    for (const QPainterPath& path : paths) {
        for (const QPolygonF& contour : path.toSubpathPolygons()) {
            QPainterPath single;
            single.addPolygon(contour);
            const double length = single.length();
            for (int i = 0; i < display_action_detail::kSamplesPerContour; ++i) {
                const double at = length * i / display_action_detail::kSamplesPerContour;
                // A contour without length has no positions to walk along, so its first point
                // counts once and the loop ends below.
                const QPointF p = length > 0.0 ? single.pointAtPercent(single.percentAtLength(at)) : contour.value(0);
                farthest = std::max(farthest, std::hypot(p.x(), p.y()));
                if (length <= 0.0) break;
            }
        }
    }
    return farthest;
}

void DisplayActionLogic::applyRotation(double radians) {
    // The canvas and the previews keep separate angles; setting both here keeps them equal.
    _target.setRotRad(radians);
    _target.repaintAll(true);
    _target.setPreviewRad(radians);
    _target.repaintAllPreviews();
}

QCoro::Task<> DisplayActionLogic::rotateCanvas(QPointer<QWidget> context) {
    const double r = _target.rotDeg();
    const bool f = _target.isEnableMultiTapRotation();
    // The dialog counts the angle in the opposite sense to the target: r = 30 becomes -30 and then
    // 330.
    double initial = std::fmod(-r, 360.0);
    if (initial < 0.0) initial += 360.0;
    initial = std::round(initial * 10.0) / 10.0;
    // Rounding can reach a full turn: 359.96 becomes 360.0, which lies outside the dialog's range.
    if (initial >= 360.0) initial = 0.0;

    bool confirmed = false;
    if (context && _rotationDialog) {
        std::function<void(double)> onAngle = [this](double angle) { applyRotation(-angle * std::numbers::pi / 180.0); };
        std::function<void(bool)> onFlag = [this](bool enabled) { _target.setEnableMultiTapRotation(enabled); };
        confirmed = co_await _rotationDialog(context, std::move(onAngle), std::move(onFlag), initial, f);
    }
    // The callbacks have already changed the target while the dialog was open, so a cancel has to
    // put back both values. Without a context or dialog this also runs and sets the same values
    // again.
    if (!confirmed) {
        applyRotation(r * std::numbers::pi / 180.0);
        _target.setEnableMultiTapRotation(f);
    }
    // Reached after a cancel too, and then stores the restored values. The angle is saved with the
    // dialog's sign, not the target's.
    co_await _preferences.rotationAngle().setValue(-_target.rotDeg());
    co_await _preferences.isEnabledMultiTapRotation().setValue(_target.isEnableMultiTapRotation());
}

}  // namespace app
