// The vertex drag among ten regions of app_area_drag_bench, made the way the user makes it: through
// the window system. The program runs on an X server with a window manager (xcb), and the pointer
// is moved on that server (xdotool, one process per drag: press, 90 moves 16 ms apart, release),
// so every move comes to the window as the X server delivers it, with the window system's own
// event handling, compression and exposure in the window thread's work.
//
// Figures as in app_area_drag_bench: the window thread's work per pointer move (the processor time
// it used from one move's arrival to the next; median and mean), the longest time it went without
// serving a 5 ms timer from the press to 300 ms after the release; and how many moves arrived
// and how many edits of the region they made per drag (a drag that moved nothing is an error).
// It needs DISPLAY on a server with a window manager; scripts/bench starts one for it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "AreaDragScene.h"

namespace {

using namespace areadrag;

QApplication* application() {
    static int argc = 1;
    static char name[] = "app_area_drag_window_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return nullptr;
    qputenv("QT_QPA_PLATFORM", "xcb");
    static QApplication* made = new QApplication(argc, argv);
    return made;
}

// Notes, on the window thread, the arrival of each pointer event the window system delivers to
// the canvas's view, before the view handles it.
class PointerArrivals : public QObject {
public:
    explicit PointerArrivals(QWidget* view) : _view(view) { view->installEventFilter(this); }
    ~PointerArrivals() override {
        if (_view) _view->removeEventFilter(this);
    }

    bool pressed = false;
    bool released = false;
    int moves = 0;
    std::vector<double> perMoveMs;
    std::function<void()> onRelease;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != _view || !event->spontaneous()) return false;
        const qint64 now = threadWorkNs();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressed = true;
            _workAtLast = now;
            break;
        case QEvent::MouseMove:
            if (!pressed || released) break;
            if (moves > 0) perMoveMs.push_back((now - _workAtLast) / 1e6);
            ++moves;
            _workAtLast = now;
            break;
        case QEvent::MouseButtonRelease:
            if (!pressed) break;
            if (moves > 0) perMoveMs.push_back((now - _workAtLast) / 1e6);
            released = true;
            if (onRelease) onRelease();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> _view;
    qint64 _workAtLast = 0;
};

// The xdotool commands of one drag, in screen pixels.
QStringList dragCommands(const Scene& scene) {
    QWidget* view = scene.view();
    const auto screen = [&](QPointF sensorPoint) {
        const QPoint p = view->mapToGlobal(scene.inView(sensorPoint).toPoint());
        return QStringList{QString::number(p.x()), QString::number(p.y())};
    };
    QStringList commands{QStringLiteral("mousemove"), QStringLiteral("--sync")};
    commands << screen(scene.start()) << QStringLiteral("mousedown") << QStringLiteral("1");
    for (const QPointF& point : scene.path()) {
        commands << QStringLiteral("sleep") << QStringLiteral("0.016") << QStringLiteral("mousemove") << screen(point);
    }
    commands << QStringLiteral("sleep") << QStringLiteral("0.016") << QStringLiteral("mouseup") << QStringLiteral("1");
    return commands;
}

// state.range(0): 1 with the live scan running, 0 with the measurement stopped.
void BM_VertexDragThroughTheWindowSystem(benchmark::State& state) {
    if (!application()) {
        state.SkipWithError("needs DISPLAY: an X server with a window manager");
        return;
    }
    Scene scene;
    // The window with its frame inside the server's 1920x1080 screen, so that every point of the
    // drag is on the screen.
    if (const QString failed = scene.open(state.range(0) != 0, QSize(1840, 980)); !failed.isEmpty()) {
        state.SkipWithError(failed.toStdString().c_str());
        return;
    }
    QWidget* view = scene.view();
    view->window()->activateWindow();
    if (!runUntil([&] { return view->window()->isActiveWindow(); })) {
        state.SkipWithError("the window manager never made the window active");
        scene.close();
        return;
    }
    int edits = 0;
    qor::Subscription watch = scene.root().editState().areaModel().listen([&edits] { ++edits; });
    const QStringList commands = dragCommands(scene);
    std::vector<double> perMove;
    double maxGapMs = 0;
    double movesPerDrag = 0;
    double editsPerDrag = 0;
    double paintsPerDrag = 0;
    int drags = 0;
    for (auto _ : state) {
        PointerArrivals arrivals(view);
        edits = 0;
        scene.thumbnails().count = 0;
        QElapsedTimer sinceTick;
        QElapsedTimer whole;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (arrivals.pressed) maxGapMs = std::max(maxGapMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        // The window thread sleeps in its event loop between events: the drag has settled 300 ms
        // after the release once xdotool has ended (or the guard gave up).
        QEventLoop loop;
        QProcess pointer;
        QTimer afterRelease;
        afterRelease.setSingleShot(true);
        afterRelease.setInterval(300);
        QTimer guard;
        guard.setSingleShot(true);
        bool settled = false;
        const auto settle = [&] {
            settled = arrivals.released && !afterRelease.isActive() && pointer.state() == QProcess::NotRunning;
            if (settled) loop.quit();
        };
        arrivals.onRelease = [&] { afterRelease.start(); };
        QObject::connect(&afterRelease, &QTimer::timeout, &loop, settle);
        QObject::connect(&pointer, &QProcess::finished, &loop, settle);
        QObject::connect(&pointer, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) loop.quit();
        });
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        pointer.start(QStringLiteral("xdotool"), commands);
        whole.start();
        sinceTick.start();
        ticker.start();
        guard.start(120000);
        loop.exec();
        ticker.stop();
        pointer.waitForFinished(60000);
        if (!settled || pointer.exitCode() != 0) {
            state.SkipWithError(pointer.exitCode() != 0 ? "xdotool failed" : "the drag did not end");
            break;
        }
        if (edits == 0) {
            state.SkipWithError("the drag moved no vertex: the press missed it");
            break;
        }
        perMove.insert(perMove.end(), arrivals.perMoveMs.begin(), arrivals.perMoveMs.end());
        movesPerDrag += arrivals.moves;
        editsPerDrag += edits;
        paintsPerDrag += scene.thumbnails().count;
        ++drags;
        state.SetIterationTime(whole.nsecsElapsed() / 1e9);
    }
    if (drags > 0 && !perMove.empty()) {
        double sum = 0;
        for (double v : perMove) sum += v;
        state.counters["medianMoveMs"] = median(perMove);
        state.counters["meanMoveMs"] = sum / static_cast<double>(perMove.size());
        state.counters["maxUiGapMs"] = maxGapMs;
        state.counters["movesArrived"] = movesPerDrag / drags;
        state.counters["edits"] = editsPerDrag / drags;
        state.counters["thumbnailPaints"] = paintsPerDrag / drags;
    }
    watch.reset();
    scene.close();
}
BENCHMARK(BM_VertexDragThroughTheWindowSystem)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace
