// A vertex drag in the area editor as the user makes it, through the program's own window: the
// application frame against the loopback sensor (on a thread of its own), one area holding ten
// shifted concave regions, and a vertex of one of them dragged with 90 pointer moves 16 ms apart,
// sent to the editor's canvas as the window system sends them. Everything the window thread runs
// during the drag counts: the moves, the canvas's and the preview list's batched repaints (the
// ranges, the fields, the thumbnails), the panels that follow the edit and, with argument 1, the
// live scan.
//
// Figures: the window thread's work per pointer move (the processor time it used from one move to
// the next; median and mean over the moves), the longest time it went without serving a 5 ms
// timer from the press to 300 ms after the release, and how often the dragged slot's thumbnail
// was painted per drag.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "AreaDragScene.h"

namespace {

using namespace areadrag;

QApplication& application() {
    static int argc = 1;
    static char name[] = "app_area_drag_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* made = new QApplication(argc, argv);
    return *made;
}

// state.range(0): 1 with the live scan running, 0 with the measurement stopped.
void BM_VertexDragAmongTenRegions(benchmark::State& state) {
    application();
    Scene scene;
    if (const QString failed = scene.open(state.range(0) != 0); !failed.isEmpty()) {
        state.SkipWithError(failed.toStdString().c_str());
        return;
    }
    ThumbnailPaints& thumbnails = scene.thumbnails();
    QWidget* view = scene.view();
    const QPointF start = scene.start();
    const std::vector<QPointF>& path = scene.path();
    ulong timestamp = 1000;
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF p = scene.inView(at);
        QMouseEvent event(type, p, view->mapToGlobal(p), button, buttons, Qt::NoModifier);
        event.setTimestamp(timestamp += 16);
        QApplication::sendEvent(view, &event);
    };

    std::vector<double> perMove;
    double maxGapMs = 0;
    double paintsPerDrag = 0;
    int drags = 0;
    for (auto _ : state) {
        enum class Step { press, moving, settling, done } step = Step::press;
        int moved = 0;
        qint64 workAtMove = 0;
        thumbnails.count = 0;
        QElapsedTimer sinceTick;
        QElapsedTimer sinceRelease;
        QElapsedTimer whole;
        whole.start();
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            maxGapMs = std::max(maxGapMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QTimer pointer;
        pointer.setTimerType(Qt::PreciseTimer);
        pointer.setInterval(16);
        QObject::connect(&pointer, &QTimer::timeout, [&] {
            const qint64 now = threadWorkNs();
            switch (step) {
            case Step::press:
                send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
                step = Step::moving;
                break;
            case Step::moving:
                if (moved > 0) perMove.push_back((now - workAtMove) / 1e6);
                if (moved == kMoves) {
                    send(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
                    sinceRelease.start();
                    step = Step::settling;
                    break;
                }
                send(QEvent::MouseMove, path[static_cast<std::size_t>(moved)], Qt::NoButton, Qt::LeftButton);
                ++moved;
                break;
            case Step::settling:
                if (sinceRelease.elapsed() >= 300) step = Step::done;
                break;
            case Step::done:
                break;
            }
            workAtMove = now;
        });
        sinceTick.start();
        ticker.start();
        pointer.start();
        while (step != Step::done && whole.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        pointer.stop();
        ticker.stop();
        if (step != Step::done) {
            state.SkipWithError("the drag did not end");
            break;
        }
        paintsPerDrag += thumbnails.count;
        ++drags;
        state.SetIterationTime(whole.nsecsElapsed() / 1e9);
    }
    if (drags > 0) {
        double sum = 0;
        for (double v : perMove) sum += v;
        state.counters["medianMoveMs"] = median(perMove);
        state.counters["meanMoveMs"] = sum / static_cast<double>(perMove.size());
        state.counters["maxUiGapMs"] = maxGapMs;
        state.counters["thumbnailPaints"] = paintsPerDrag / drags;
    }
    scene.close();
}
BENCHMARK(BM_VertexDragAmongTenRegions)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace
