/*
 * Shows the measurement canvas and turns mouse, wheel and touch input into view changes and scene
 * gestures. The recognizer passes taps and drags, mapped to scene coordinates, to the item
 * handler, while pans, pinches and wheel turns change the shared viewport matrix through
 * setViewport(), whose listener asks for a new frame. A frame consists of the layers beneath the
 * scans, often copied from a kept image, then the scans, then the area layer if it goes on top.
 * New scans repaint only part of the view when the shown and the new regions are known, so each
 * on-screen paint must record what it showed.
 */
#include "Painter/Compound/CanvasViewPort.h"

#include <algorithm>
#include <cmath>

#include <QBackingStore>
#include <QLineF>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtMath>

#include "Painter/Compound/FlingRepaint.h"
#include "Painter/Element/FillComposer.h"

namespace canvas {

namespace canvas_view_port_detail {
// Friction of the glide after a fling, and the speed below which it stops.
constexpr double kGlideDrag = 0.0000135;
// In pixels per second; releaseVelocity() shortens a faster fling to this length and keeps its
// direction.
constexpr double kMaxFlingVelocity = 8000;
// Serves twice: as the span of pan samples that count towards the velocity, and as the longest
// rest before release that still lets a fling happen.
constexpr qint64 kVelocityWindowMs = 100;
}  // namespace canvas_view_port_detail

CanvasViewPort::CanvasViewPort(std::shared_ptr<MeasurementCanvasController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt does not erase the widget before a paint, so each paint has to cover its whole region
    // itself; the scene background colour does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    _clock.start();
    _controller->setCanvasArea(this);
    auto& state = *_controller->canvasState();

    ViewItemHandler::Hooks hooks;
    hooks.context = [this]() -> CanvasContext { return this; };
    hooks.requestAreaRepaint = [this] { _controller->repaintArea(false); };
    hooks.setCursor = [this](std::optional<Qt::CursorShape> c) { setSceneCursor(c); };
    _handler = std::make_unique<ViewItemHandler>(state, *_controller->areaPaintController(),
                                                 *_controller->measurementPaintController(), std::move(hooks));

    TapGestureHandlers handlers;
    // The gesture handlers keep this raw pointer, so _handler must not be replaced while the
    // recognizer can still call them.
    auto* h = _handler.get();
    handlers.primaryDown = [h](QPointF p) { h->down(p, ButtonKind::left); };
    handlers.primaryTapUp = [h](QPointF) { h->tapUp(ButtonKind::left); };
    handlers.primaryDragStart = [h](QPointF p) { h->dragStart(p, ButtonKind::left); };
    handlers.primaryDragging = [h](QPointF p) { h->dragging(p, ButtonKind::left); };
    handlers.primaryDragEnd = [h](QPointF p) { h->dragEnd(p, ButtonKind::left); };
    handlers.secondaryDown = [h](QPointF p) { h->down(p, ButtonKind::right); };
    handlers.secondaryTapUp = [h](QPointF) { h->tapUp(ButtonKind::right); };
    handlers.secondaryDragStart = [h](QPointF p) { h->dragStart(p, ButtonKind::right); };
    handlers.secondaryDragging = [h](QPointF p) { h->dragging(p, ButtonKind::right); };
    handlers.secondaryDragEnd = [h](QPointF p) { h->dragEnd(p, ButtonKind::right); };
    handlers.pressEndWithoutTap = [h] { h->pressEndWithoutTap(); };
    _recognizer = std::make_unique<TapGestureRecognizer>(std::move(handlers), [this](QPointF p) { return toScene(p); });

    // Every layer that has painted anew and every view change shows on the next frame.
    for (Drawable2DObjectNotifier* layer : std::initializer_list<Drawable2DObjectNotifier*>{
             _controller->backgroundPaintController().get(), _controller->areaPaintController().get()}) {
        layer->setDrawingContext(this);
        _subscriptions.push_back(layer->listen([this] {
            // A new version marks the kept image of these layers as out of date; keepUnderScans()
            // compares it with the version last drawn.
            ++_underVersion;
            _announcedScans.reset();
            update();
        }));
    }
    _controller->measurementPaintController()->setDrawingContext(this);
    // A new scan repaints only where the old and the new scans lie.
    _subscriptions.push_back(_controller->measurementPaintController()->listen([this] { updateScans(); }));
    _subscriptions.push_back(state.viewPortTransformation().listen([this] {
        _announcedScans.reset();
        update();
    }));
    // A change of the canvas state (a rotation, a flip) may move the scans without a new scan.
    _subscriptions.push_back(state.listen([this] { _announcedScans.reset(); }));

    // About 60 glide steps a second.
    _inertiaTimer.setInterval(16);
    _inertiaTimer.setTimerType(Qt::PreciseTimer);
    connect(&_inertiaTimer, &QTimer::timeout, this, [this] { glideStep(); });
}

CanvasViewPort::~CanvasViewPort() = default;

// Maps a widget position back through the viewport matrix. A matrix without an inverse returns the
// position unchanged, so callers get a usable point in any case.
QPointF CanvasViewPort::toScene(QPointF widgetPosition) const {
    bool invertible = false;
    const QTransform inverse = _controller->canvasState()->viewPortTransformation().value().inverted(&invertible);
    return invertible ? inverse.map(widgetPosition) : widgetPosition;
}

QTransform CanvasViewPort::clamped(const QTransform& m) const {
    // The view never shows anything beyond the scene (which is as large as the view).
    const double s = std::clamp(m.m11(), kMinScale, kMaxScale);
    const double w = width();
    const double h = height();
    // At width 800 and zoom 2 the scene is 1600 wide, so tx stays within -800 to 0. For a scene
    // narrower than the view the lower bound becomes 0 as well, which pins it to the left edge.
    const double tx = std::clamp(m.dx(), std::min(0.0, w - w * s), 0.0);
    const double ty = std::clamp(m.dy(), std::min(0.0, h - h * s), 0.0);
    return QTransform(s, 0, 0, s, tx, ty);
}

// Pans, zooms and glide steps all pass through here, so the limits of clamped() hold for each of
// them, and setting the value informs the viewport's listeners.
void CanvasViewPort::setViewport(const QTransform& m) {
    _controller->canvasState()->viewPortTransformation().set(clamped(m));
}

void CanvasViewPort::zoomAbout(QPointF widgetPosition, double factor) {
    if (!std::isfinite(factor) || factor <= 0) return;
    const QTransform m = _controller->canvasState()->viewPortTransformation().value();
    const double s = m.m11();
    const double next = std::clamp(s * factor, kMinScale, kMaxScale);
    // At the zoom limit nothing may change; going on would only set the same view again.
    if (next == s) return;
    const QPointF scenePoint = toScene(widgetPosition);
    // The translation is chosen so that the scene point under the pointer stays there. From the
    // identity, doubling about (100, 50) gives the translation (-100, -50), and 2 * 100 - 100 is
    // 100 again. Near the edges clamped() may still shift it.
    setViewport(QTransform(next, 0, 0, next, widgetPosition.x() - next * scenePoint.x(),
                           widgetPosition.y() - next * scenePoint.y()));
}

void CanvasViewPort::panBy(QPointF delta) {
    const QTransform m = _controller->canvasState()->viewPortTransformation().value();
    setViewport(QTransform(m.m11(), 0, 0, m.m22(), m.dx() + delta.x(), m.dy() + delta.y()));
}

// Follows every step of a pan, pinch or wheel turn and must run after the viewport was changed,
// because it reads the new zoom. Only a two-finger gesture passes its rotation on, and only if the
// state allows it.
void CanvasViewPort::interactionUpdate(int pointerCount, double gestureRotation) {
    auto& state = *_controller->canvasState();
    if (auto* viewerEvent = _controller->viewerEvent()) viewerEvent->onInteractionUpdate(this);
    if (pointerCount == 2 && state.twoFingerRotation) state.updateRotation(gestureRotation);
    _controller->repaintBackground();
    _controller->repaintArea(false);
    const double s = state.viewPortTransformation().value().m11();
    // Items need rescaling only when the zoom differs from the one last handled; a pure pan leaves
    // their services unmarked.
    if (std::abs(_lastZoom - s) > 1e-11) {
        _lastZoom = s;
        const auto all = [](const AbstViewItemService&) { return true; };
        for (const auto& service : _controller->areaPaintController()->filterObjects(all)) {
            service->setShouldScale(true);
        }
        for (const auto& service : _controller->measurementPaintController()->filterObjects(all)) {
            service->setShouldScale(true);
        }
    }
}

void CanvasViewPort::interactionEnd(double releaseVelocity) {
    // The rotation is committed at once, so that a gesture that follows within the
    // glide starts from it.
    auto& state = *_controller->canvasState();
    if (isVisible()) state.setRotation(state.previewRotation());
    // The repaints may go on after this call returns, so they hold the controller weakly and do
    // nothing once it is gone.
    std::weak_ptr<MeasurementCanvasController> weak = _controller;
    FlingRepaint::start(this, releaseVelocity, [weak] {
        if (auto c = weak.lock()) c->repaintBackground();
    });
}

void CanvasViewPort::setSceneCursor(std::optional<Qt::CursorShape> cursor) {
    if (_cursor == cursor) return;
    _cursor = cursor;
    if (cursor) {
        setCursor(*cursor);
    } else {
        unsetCursor();
    }
}

bool CanvasViewPort::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return handleTouch(event);
        default:
            return QWidget::event(event);
    }
}

// Returns the region the current scans cover under this transformation. The answer is reused while
// matrix and size stay the same; a change of the scans or the canvas state does not show in those
// two, so the listeners have to reset it.
std::optional<QRegion> CanvasViewPort::scansCover(const QTransform& world) {
    if (!_announcedScans || _announcedScansWorld != world || _announcedScansSize != size()) {
        _announcedScans = _controller->measurementPaintController()->cover(size(), world);
        _announcedScansWorld = world;
        _announcedScansSize = size();
    }
    return *_announcedScans;
}

void CanvasViewPort::updateScans() {
    // New scans: what the earlier ones covered is of no use any more.
    _announcedScans.reset();
    if (!isVisible()) return;
    const QTransform world = _controller->canvasState()->viewPortTransformation().value();
    // Layers painted straight onto the device (while the view moved) may differ in their last
    // bits from the kept image: the whole view takes the kept image first.
    // Scans on the screen across the whole view: the new ones need not be looked at.
    if (!_shownScans || _shownScansWorld != world || _shownScansSize != size() || _underPaintedDirect ||
        _shownScans->boundingRect() == rect()) {
        update();
        return;
    }
    const std::optional<QRegion> next = scansCover(world);
    if (!next) {
        update();
        return;
    }
    // The old region is included as well, since the pixels that the earlier scans leave must be
    // painted over.
    const QRegion scans = *next | *_shownScans;
    const QRect bounds = scans.boundingRect();
    // One rectangle: the raster engine fills under a rectangular clip far faster than under a
    // many-sided one. The parts themselves only when they are few and leave most of the
    // rectangle alone (thin traces across a zoomed view).
    long long area = 0;
    for (const QRect& r : scans) area += static_cast<long long>(r.width()) * r.height();
    // Two traces of 10 x 400 within bounds of 300 x 400 fill 8000 of 120000 pixels, a fifteenth;
    // painting just the parts then spares the rest.
    if (scans.rectCount() <= kMostPartsRepainted &&
        static_cast<double>(area) < kMostShareOfPartsRepainted * bounds.width() * bounds.height()) {
        update(scans);
        return;
    }
    update(bounds);
}

// Records which scans the screen shows after this paint, for updateScans() to erase later. Only
// paints that reach the screen may be noted, or the record would describe pixels nobody sees.
void CanvasViewPort::noteShownScans(const QRegion& painted, const QTransform& world) {
    const std::optional<QRegion> scans = scansCover(world);
    const bool whole = (QRegion(rect()) - painted).isEmpty();
    if (scans && !whole && _shownScans && _shownScansWorld == world && _shownScansSize == size()) {
        // Outside the painted part the screen keeps the scans it showed.
        _shownScans = (*_shownScans - painted) | (*scans & painted);
    } else if (whole) {
        // May be none when the cover is unknown; the next new scan then repaints the whole view.
        _shownScans = scans;
    } else {
        // A partial paint over unknown or outdated content leaves a mixture that no single region
        // describes, so the record is dropped.
        _shownScans.reset();
    }
    _shownScansWorld = world;
    _shownScansSize = size();
}

// Paints one frame from bottom to top. The shown scans are noted and the kept image is brought up
// to date before anything is drawn, because the choice between copying, composing and painting
// directly depends on both the image and the paint region.
void CanvasViewPort::paintEvent(QPaintEvent* event) {
    if (_redrawBeforePaint) {
        _redrawBeforePaint = false;
        // After a new size the pending layer repaints are made now, before the painter opens, so
        // that the first frame has the new dimensions.
        _controller->flush();
    }
    QPainter painter(this);
    const auto& state = *_controller->canvasState();
    const QSizeF size = this->size();
    const QTransform world = state.viewPortTransformation().value();
    const QRegion& region = event->region();
    // Only a paint into the window's own backing store changes what the screen shows (not a
    // render onto another device, as a grab is).
    QBackingStore* store = backingStore();
    const bool onScreen = store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
    if (onScreen) noteShownScans(region, world);
    const bool kept = keepUnderScans(painter);
    if (onScreen && !kept) {
        _underPaintedDirect = true;
    } else if (onScreen && (QRegion(rect()) - region).isEmpty()) {
        // Only a paint of the full view clears the mark; after a partial one, other pixels may
        // still come from the direct painting.
        _underPaintedDirect = false;
    }
    // From the kept image, the layers under the scans are written together with the scans'
    // translucent fills, each pixel once, when the paint takes a large part of the view (the
    // engine paints a smaller part as fast).
    long long area = 0;
    for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
    const bool large = static_cast<double>(area) >= kLeastShareComposed * width() * height();
    std::unique_ptr<FillComposer> composer = kept && large ? FillComposer::start(painter, _under) : nullptr;
    // This also catches the case where a composer was wanted but start() gave none.
    if (!composer) paintUnderScans(painter, kept);
    painter.setTransform(world);
    _controller->measurementPaintController()->paint(painter, size);
    // The composer has to end here, before the area layer, so that what it still holds for the
    // scans comes beneath that layer.
    composer.reset();
    if (state.areaOnTop) _controller->areaPaintController()->paint(painter, size);
}

void CanvasViewPort::paintLayersUnderScans(QPainter& painter) {
    const auto& state = *_controller->canvasState();
    const QSizeF size = this->size();
    // Filled before the view matrix is set, so the rectangle is in widget coordinates and covers
    // the view at any zoom.
    painter.fillRect(rect(), QColor::fromRgba(kSceneBackground));
    painter.setTransform(state.viewPortTransformation().value());
    _controller->backgroundPaintController()->paint(painter, size);
    if (!state.areaOnTop) _controller->areaPaintController()->paint(painter, size);
}

// Answers whether _under now holds the layers beneath the scans for this frame, and redraws it if
// needed. On false the caller paints these layers directly.
bool CanvasViewPort::keepUnderScans(const QPainter& painter) {
    const auto& state = *_controller->canvasState();
    const QTransform world = state.viewPortTransformation().value();
    const bool withArea = !state.areaOnTop;
    // The kept image gives the same pixels only where it would be painted the usual way: on an
    // image of pixels, at full opacity, without a transformation of the widget's own.
    const QPaintEngine* engine = painter.paintEngine();
    // A widget's painter paints on the device of its window (or of a render) through the engine.
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QImage::Format format = device && device->devType() == QInternal::Image
                                      ? static_cast<const QImage*>(device)->format()
                                      : QImage::Format_Invalid;
    const bool keepable = engine && engine->type() == QPaintEngine::Raster &&
                          (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied) &&
                          painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                          painter.opacity() == 1.0 && painter.worldTransform().isIdentity();
    // While the view moves (a pan, a zoom or a glide), each frame has a transformation of its
    // own: the layers are painted straight onto the device, and kept once the view rests.
    const bool moving = world != _lastWorld;
    _lastWorld = world;
    if (!keepable || (moving && _underWorld != world)) {
        // An image that this device cannot use is released; during a mere movement it stays, as
        // its memory can be used again.
        if (!keepable) _under = QImage();
        return false;
    }
    const qreal ratio = device->devicePixelRatioF();
    // Rounded up so that the image reaches the last partial pixel: a width of 101 at a ratio of
    // 1.5 is 151.5 and becomes 152.
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    // The scene colour covers every pixel: the kept image is opaque and is copied, not blended.
    const bool same = !_under.isNull() && _under.size() == pixels && _under.devicePixelRatio() == ratio &&
                      _underDrawnVersion == _underVersion && _underWorld == world && _underWithArea == withArea;
    if (!same) {
        // Only a new size needs new memory; otherwise the old picture is simply drawn over.
        if (_under.size() != pixels) _under = QImage(pixels, QImage::Format_RGB32);
        _under.setDevicePixelRatio(ratio);
        QPainter drawer(&_under);
        // With other hints, such as antialiasing, the kept layers would differ from directly
        // painted ones.
        drawer.setRenderHints(painter.renderHints());
        paintLayersUnderScans(drawer);
        drawer.end();
        _underDrawnVersion = _underVersion;
        _underWorld = world;
        _underWithArea = withArea;
    }
    return true;
}

void CanvasViewPort::paintUnderScans(QPainter& painter, bool kept) {
    if (kept) {
        painter.drawImage(QPointF(0, 0), _under);
        return;
    }
    // The layers set the view matrix on the painter; restoring keeps that away from what the
    // caller does next.
    painter.save();
    paintLayersUnderScans(painter);
    painter.restore();
}

void CanvasViewPort::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A view on a page that is not shown leaves the shared canvas to the view on screen.
    if (isVisibleTo(window())) adoptSize();
}

void CanvasViewPort::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    adoptSize();
    _controller->updateRulers();
}

// Makes this widget the one the shared canvas is sized for. The saved centre is applied first, so
// the matrix already fits the new size when setCanvasSize() and the repaint callback run.
void CanvasViewPort::adoptSize() {
    auto& state = *_controller->canvasState();
    _controller->centerObserver().apply(true, size(), state, _controller->internalProvider());
    for (Drawable2DObjectNotifier* layer : std::initializer_list<Drawable2DObjectNotifier*>{
             _controller->backgroundPaintController().get(), _controller->measurementPaintController().get(),
             _controller->areaPaintController().get()}) {
        // Another view of the same canvas may have set itself as the context, so it is claimed
        // again here.
        layer->setDrawingContext(this);
    }
    state.setCanvasSize(size());
    _announcedScans.reset();
    if (state.repaintAllCallback) state.repaintAllCallback();
    _redrawBeforePaint = true;
    // Makes the next interaction at any zoom other than 1 mark the items for rescaling again.
    _lastZoom = 1.0;
}

// Starts a press for both the recognizer and a possible pan. A running glide stops first, or its
// next step would move the view under the finger.
void CanvasViewPort::handlePress(QPointF position, Qt::MouseButtons buttons, std::optional<qint64> timeMs) {
    _inertiaTimer.stop();
    _recognizer->pointerDown(position, buttons, timeMs);
    // Compared for equality: a left press while another button is held starts no pan.
    if (buttons == Qt::LeftButton) {
        _panCandidate = true;
        _panning = false;
        _panStart = position;
        _panLast = position;
        _panSamples.clear();
        _panSamples.emplace_back(_clock.elapsed(), position);
    }
}

void CanvasViewPort::handleMove(QPointF position, Qt::MouseButtons buttons) {
    if (buttons == Qt::NoButton) {
        // Without a button the move is only a hover, and the recognizer is not told of it.
        if (isVisible()) _handler->hover(toScene(position));
        return;
    }
    _recognizer->pointerMove(position, buttons);
    if (!_panCandidate || !(buttons & Qt::LeftButton)) return;
    const bool enabled = _controller->canvasState()->interactionEnabled().value();
    if (!_panning) {
        // Until the slop is exceeded _panLast stays at the press position, so the first pan step
        // makes up the whole distance and the scene does not lag behind the pointer.
        if (!enabled || QLineF(_panStart, position).length() <= kPanSlop) return;
        _panning = true;
    }
    if (!enabled) {
        // The pointer is still followed while interaction is off; otherwise the view would jump by
        // the missed distance when it is turned on again.
        _panLast = position;
        return;
    }
    panBy(position - _panLast);
    _panLast = position;
    const qint64 now = _clock.elapsed();
    _panSamples.emplace_back(now, position);
    // At least two samples remain, because a velocity needs a distance and a time.
    while (_panSamples.size() > 2 && now - _panSamples.front().first > canvas_view_port_detail::kVelocityWindowMs) {
        _panSamples.pop_front();
    }
    interactionUpdate(1, 0);
}

// Averages the speed over the kept pan samples, in pixels per second, and writes the velocity
// vector to direction. From (0, 0) to (30, 40) in 50 ms gives (600, 800) and a speed of 1000.
// Fewer than two samples, or no time between them, give zero.
double CanvasViewPort::releaseVelocity(QPointF* direction) const {
    *direction = QPointF(0, 0);
    if (_panSamples.size() < 2) return 0;
    const qint64 now = _clock.elapsed();
    const auto& last = _panSamples.back();
    if (now - last.first > canvas_view_port_detail::kVelocityWindowMs) return 0;  // held still before release
    const auto& first = _panSamples.front();
    const double dt = (last.first - first.first) / 1000.0;
    if (dt <= 0) return 0;
    QPointF v = (last.second - first.second) / dt;
    double speed = std::hypot(v.x(), v.y());
    if (speed > canvas_view_port_detail::kMaxFlingVelocity) {
        // At a speed of 16000 the vector is halved, so its length is 8000.
        v *= canvas_view_port_detail::kMaxFlingVelocity / speed;
        speed = canvas_view_port_detail::kMaxFlingVelocity;
    }
    *direction = v;
    return speed;
}

void CanvasViewPort::handleRelease(QPointF position, Qt::MouseButton button, std::optional<qint64> timeMs) {
    const Qt::MouseButton tracked = _recognizer->isPrimary() ? Qt::LeftButton : Qt::RightButton;
    // With several buttons down, only the release of the tracked one ends the gesture.
    if (_recognizer->isTracking() && button == tracked) _recognizer->pointerUp(position, timeMs);
    if (button != Qt::LeftButton) return;
    // Remembered before the flags are cleared; a click that never became a pan must not end an
    // interaction or start a glide.
    const bool wasPanning = _panning;
    _panCandidate = false;
    _panning = false;
    if (!wasPanning) return;
    QPointF velocity;
    const double speed = releaseVelocity(&velocity);
    interactionEnd(speed);
    // A slower release counts as standing still.
    if (speed > 10 && _controller->canvasState()->interactionEnabled().value()) startGlide(velocity);
}

void CanvasViewPort::startGlide(QPointF velocity) {
    const double speed = std::hypot(velocity.x(), velocity.y());
    _glideDurationS = FlingRepaint::durationMs(speed) / 1000.0;
    // A duration that is not a positive number would give no usable end for glideStep(), so no
    // timer is started.
    if (!std::isfinite(_glideDurationS) || _glideDurationS <= 0) return;
    _glideVelocity = velocity;
    const QTransform m = _controller->canvasState()->viewPortTransformation().value();
    // Each step is measured from this translation, so it is fixed before the clock starts.
    _glideStart = QPointF(m.dx(), m.dy());
    _inertiaClock.start();
    _inertiaTimer.start();
}

// Places the view where a fling slowed by exponential drag would be after t seconds. The position
// is computed from the start, not summed up, so late or skipped ticks lose no distance.
void CanvasViewPort::glideStep() {
    const double t = std::min(_inertiaClock.elapsed() / 1000.0, _glideDurationS);
    const double dragLog = std::log(canvas_view_port_detail::kGlideDrag);
    // The factor nears 1 / 11.2, about 0.089 s: at 1000 pixels per second the view has moved some
    // 60 pixels after 0.1 s and never more than about 89.
    const double travelled = (std::pow(canvas_view_port_detail::kGlideDrag, t) - 1) / dragLog;
    const QTransform m = _controller->canvasState()->viewPortTransformation().value();
    const QPointF target = _glideStart + _glideVelocity * travelled;
    // The zoom is read anew at each step and only the translation is replaced; at the scene's edge
    // clamped() holds the view.
    setViewport(QTransform(m.m11(), 0, 0, m.m22(), target.x(), target.y()));
    if (t >= _glideDurationS) _inertiaTimer.stop();
}

void CanvasViewPort::mousePressEvent(QMouseEvent* event) {
    handlePress(event->position(), event->buttons(), static_cast<qint64>(event->timestamp()));
    event->accept();
}

void CanvasViewPort::mouseMoveEvent(QMouseEvent* event) {
    handleMove(event->position(), event->buttons());
    event->accept();
}

void CanvasViewPort::mouseReleaseEvent(QMouseEvent* event) {
    // On a release buttons() no longer contains the button let go, so button() is passed here.
    handleRelease(event->position(), event->button(), static_cast<qint64>(event->timestamp()));
    event->accept();
}

void CanvasViewPort::wheelEvent(QWheelEvent* event) {
    event->accept();
    // The event was accepted above, so a locked canvas does not let the wheel scroll a parent
    // widget.
    if (!_controller->canvasState()->interactionEnabled().value()) return;
    // Scrolling towards the user (a positive scroll distance) zooms out.
    double scrolled = -event->pixelDelta().y();
    // Many wheels report no pixel distance; their angle comes in eighths of a degree, 120 to a
    // usual notch. One notch forward gives a negative distance and thus a factor above 1, which
    // zooms in.
    if (scrolled == 0) scrolled = -event->angleDelta().y() / 120.0 * kPixelsPerWheelNotch;
    if (scrolled == 0) return;
    // A glide still running would overwrite the translation that the zoom sets.
    _inertiaTimer.stop();
    zoomAbout(event->position(), std::exp(-scrolled / kWheelZoomFactor));
    interactionUpdate(1, 0);
    // A wheel turn has no release, so each event is a whole interaction that ends without a fling.
    interactionEnd(0);
}

// Runs one touch sequence as either a one-finger press, handled like the left mouse button, or a
// pinch. A press may turn into a pinch but not back: after one finger of a pinch lifts, the other
// moves nothing until the sequence ends.
bool CanvasViewPort::handleTouch(QEvent* event) {
    auto* touch = static_cast<QTouchEvent*>(event);
    std::vector<QPointF> points;
    for (const auto& p : touch->points()) {
        // Lifted fingers are still listed in the event and would otherwise count as touching.
        if (p.state() != QEventPoint::Released) points.push_back(p.position());
    }
    const auto time = static_cast<qint64>(touch->timestamp());
    const bool ended = event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel;
    auto& state = *_controller->canvasState();
    if (!_pinching && points.size() >= 2) {
        // A second finger turns the touch into a pinch: the one-finger press ends.
        if (_touchPressed) {
            _recognizer->pointerCancel(_panLast);
            _panCandidate = false;
            _panning = false;
            _touchPressed = false;
        }
        _pinching = true;
        _pinchStartDistance = QLineF(points[0], points[1]).length();
        // This event only sets the baselines; the view moves from the next one on.
        _pinchLastDistance = _pinchStartDistance;
        _pinchStartAngle = std::atan2(points[1].y() - points[0].y(), points[1].x() - points[0].x());
        _pinchLastCentroid = (points[0] + points[1]) / 2;
        event->accept();
        return true;
    }
    if (_pinching) {
        if (points.size() >= 2 && !ended) {
            const QPointF centroid = (points[0] + points[1]) / 2;
            const double distance = QLineF(points[0], points[1]).length();
            const double angle = std::atan2(points[1].y() - points[0].y(), points[1].x() - points[0].x());
            if (state.interactionEnabled().value()) {
                // Panning first brings the scene point from the old midpoint under the new one,
                // which the zoom then keeps fixed.
                panBy(centroid - _pinchLastCentroid);
                // The factor is relative to the previous event: fingers going from 100 to 110
                // pixels apart zoom by 1.1. A distance of zero gives no ratio and is skipped.
                if (_pinchLastDistance > 0 && distance > 0) zoomAbout(centroid, distance / _pinchLastDistance);
            }
            // Updated while interaction is off too, so that turning it on causes no jump.
            _pinchLastCentroid = centroid;
            _pinchLastDistance = distance;
            // Unlike pan and zoom, the rotation is the total since the pinch began, not the change
            // since the last event.
            interactionUpdate(static_cast<int>(points.size()), angle - _pinchStartAngle);
        }
        if (ended || points.empty()) {
            _pinching = false;
            interactionEnd(0);
        }
        event->accept();
        return true;
    }
    // One finger: a primary press.
    if (event->type() == QEvent::TouchBegin && points.size() == 1) {
        _touchPressed = true;
        handlePress(points[0], Qt::LeftButton, time);
    } else if (_touchPressed && !ended && points.size() == 1) {
        handleMove(points[0], Qt::LeftButton);
    } else if (_touchPressed && ended) {
        _touchPressed = false;
        // An end event may carry no points; the last pan position then stands in.
        const QPointF last = touch->points().isEmpty() ? _panLast : touch->points().first().position();
        handleRelease(last, Qt::LeftButton, time);
    }
    event->accept();
    return true;
}

}  // namespace canvas
