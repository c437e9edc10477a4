#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "Common/Subscription.h"
#include "Painter/Compound/MeasurementCanvasController.h"
#include "Painter/Compound/TapGestureRecognizer.h"
#include "Painter/Compound/ViewItemHandler.h"

namespace canvas {

// The pan-and-zoom view of one canvas and its scene: paints the three layers under
// the viewport matrix (background, then measurement and area in the order the
// canvas state asks for) and turns mouse, wheel and touch input into pans, zooms,
// two-finger rotations and calls on the drawn objects. The layers under the scans are kept
// as an image between paints, so a new scan paints only the scans over it, and only in the
// part of the view that the scans on the screen and the new ones take.
class CanvasViewPort : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinScale = 1;
    static constexpr double kMaxScale = 600;
    static constexpr double kWheelZoomFactor = 200;
    // A wheel notch without a pixel delta scrolls this many pixels.
    static constexpr double kPixelsPerWheelNotch = 60;
    // Mouse movement before the view starts to pan, logical pixels.
    static constexpr double kPanSlop = 2;
    static constexpr QRgb kSceneBackground = 0xFFD7D7D7;
    // A new scan repaints the parts the scans cover, not their bounding rectangle, when they are
    // at most this many rectangles and take less than this share of it.
    static constexpr int kMostPartsRepainted = 256;
    static constexpr double kMostShareOfPartsRepainted = 0.25;
    // A paint of at least this share of the view writes the kept layers under the scans together
    // with the scans' fills (FillComposer).
    static constexpr double kLeastShareComposed = 0.5;

    explicit CanvasViewPort(std::shared_ptr<MeasurementCanvasController> controller, QWidget* parent = nullptr);
    ~CanvasViewPort() override;

    MeasurementCanvasController& controller() const { return *_controller; }
    QPointF toScene(QPointF widgetPosition) const;

    // One zoom step about a point in widget pixels, within the zoom limits.
    void zoomAbout(QPointF widgetPosition, double factor);
    void panBy(QPointF delta);
    // The gesture handlers: every pan, zoom or rotation step, and the gesture's end.
    void interactionUpdate(int pointerCount, double gestureRotation);
    void interactionEnd(double releaseVelocity);

    std::optional<Qt::CursorShape> sceneCursor() const { return _cursor; }
    double lastZoom() const { return _lastZoom; }
    bool isGliding() const { return _inertiaTimer.isActive(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The canvas state takes this view's size (several views may show one canvas; the one on
    // screen sets it).
    void adoptSize();
    void handlePress(QPointF position, Qt::MouseButtons buttons, std::optional<qint64> timeMs);
    void handleMove(QPointF position, Qt::MouseButtons buttons);
    void handleRelease(QPointF position, Qt::MouseButton button, std::optional<qint64> timeMs);
    bool handleTouch(QEvent* event);
    void setViewport(const QTransform& m);
    QTransform clamped(const QTransform& m) const;
    double releaseVelocity(QPointF* direction) const;
    void startGlide(QPointF velocity);
    void glideStep();
    void setSceneCursor(std::optional<Qt::CursorShape> cursor);
    // Paints the scene colour, the background layer and, when it lies under the scans, the area
    // layer; from the kept image (kept: keepUnderScans answered true) or straight onto the device.
    void paintUnderScans(QPainter& painter, bool kept);
    void paintLayersUnderScans(QPainter& painter);
    // Whether this paint takes the layers under the scans from the kept image, which is painted
    // again first when any of them or anything they are painted with changed.
    bool keepUnderScans(const QPainter& painter);
    // A new picture of the scans: repaints what the scans on the screen and the new ones cover,
    // or the whole view when either cannot be told.
    void updateScans();
    // Keeps what the screen shows of the scans after a paint of `painted`.
    void noteShownScans(const QRegion& painted, const QTransform& world);
    // What the scans last announced cover, for the view's transformation and size: the one
    // updateScans worked out, or worked out now.
    std::optional<QRegion> scansCover(const QTransform& world);

    std::shared_ptr<MeasurementCanvasController> _controller;
    std::unique_ptr<ViewItemHandler> _handler;
    std::unique_ptr<TapGestureRecognizer> _recognizer;
    std::vector<qor::Subscription> _subscriptions;
    double _lastZoom = 1.0;
    std::optional<Qt::CursorShape> _cursor;

    // The layers under the scans as last painted (a scan repaints the canvas many times a
    // second; the background and the regions rarely change), and what they were painted with.
    QImage _under;
    std::uint64_t _underVersion = 0;  // counts the changes of the layers it holds
    std::uint64_t _underDrawnVersion = 0;
    QTransform _underWorld;
    bool _underWithArea = false;
    // The view's transformation at the last paint.
    QTransform _lastWorld;
    // Set when the view takes the canvas over (shown, resized): its first paint waits for the
    // layers to be made again for it, instead of showing a frame of what they held before.
    bool _redrawBeforePaint = false;
    // The part of the view the scans on the screen may colour, for the view's transformation
    // and size it was painted at (none: not known).
    std::optional<QRegion> _shownScans;
    QTransform _shownScansWorld;
    QSize _shownScansSize;
    // The cover of the scans as last announced, worked out for the repaint they asked for and
    // taken again when that repaint notes them shown (none: not worked out).
    std::optional<std::optional<QRegion>> _announcedScans;
    QTransform _announcedScansWorld;
    QSize _announcedScansSize;
    // Some of the screen shows the layers under the scans as painted straight onto the device.
    bool _underPaintedDirect = false;

    // Mouse pan
    bool _panCandidate = false;
    bool _panning = false;
    QPointF _panStart;
    QPointF _panLast;
    std::deque<std::pair<qint64, QPointF>> _panSamples;
    QElapsedTimer _clock;

    // Glide after a fling
    QTimer _inertiaTimer;
    QElapsedTimer _inertiaClock;
    QPointF _glideVelocity;
    QPointF _glideStart;
    double _glideDurationS = 0;

    // Two-finger gesture
    bool _pinching = false;
    double _pinchStartDistance = 0;
    double _pinchStartAngle = 0;
    QPointF _pinchLastCentroid;
    double _pinchLastDistance = 0;
    bool _touchPressed = false;
};

}  // namespace canvas
