// Opening a scan log as the user does, through the program itself: the host's main
// window with data/app.so and the host's services, the operation dialog (the first
// load of the process) or the log player's browse button (later loads), Qt's open-file
// dialog answered with Return, the header check, the read and parse workers behind the
// progress dialog, and the log's settings applied to the whole program.
// The time runs from the Return in the file dialog to the end of the first paint that
// shows the loaded log with the player's Play button enabled; its parts are reported as
// well: the file dialog closed with the window thread serving its timers again, and
// Play enabled. The longest time the interface thread went without serving a 5 ms
// timer is taken from the Return until a moment after that paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "Button/CustomIconButton.h"
#include "File/QlxLog/GetQlx.h"
#include "HostApplication.h"
#include "HostWindow.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/RootRecordingState.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "platform/HeapSettings.h"

namespace {

// The process as the program's main() sets it up.
QApplication& application() {
    static int argc = 1;
    static char name[] = "app_log_loading_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const bool heapSet = (host::platform::HeapSettings::apply(), true);
    (void)heapSet;
    // Never destroyed: the process ends with it.
    static host::HostApplication* app = [] {
        auto* created = new host::HostApplication(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Korvane Ostrel"));
        return created;
    }();
    return *app;
}

// A recording of scans of `steps` steps with intensities, the scans going round
// `layers` layers, about `bytes` long. Empty when the disk did not take it.
qint64 writeLog(const QString& path, qint64 bytes, int steps, int layers) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return -1;
    const auto plugin = app::PluginFactory::make("KRX-62TBN");
    file.write(QByteArray::fromStdString(
        qor::GetQlx::header("Korvane Ostrel", "1.0.0", qor::VntInformation(plugin->information().records()), 1, {})));
    std::vector<int> distances(static_cast<std::size_t>(steps)), intensities(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        distances[static_cast<std::size_t>(i)] = 1000 + (i * 37) % 29000;
        intensities[static_cast<std::size_t>(i)] = 100 + (i * 11) % 3000;
    }
    // Written in pieces of a few megabytes: a 2 GB log in a reasonable time.
    std::int64_t stamp = 0;
    qint64 written = file.size();
    QByteArray piece;
    while (written < bytes) {
        piece.clear();
        while (piece.size() < (4 << 20) && written + piece.size() < bytes) {
            stamp += 1;
            piece.append(QByteArray::fromStdString(qor::GetQlx::body(1, 3, intensities, false, stamp % layers, 1,
                                                                      distances, true, stamp * 8000)));
        }
        if (file.write(piece) != piece.size()) return -1;
        written += piece.size();
    }
    return file.flush() ? file.size() : -1;
}

// The process's resident memory now and its peak since resetPeakMemory(), in bytes.
qint64 statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').value(0).toLongLong() *
                   1024;
        }
    }
    return -1;
}
qint64 residentBytes() { return statusBytes("VmRSS:"); }
qint64 peakBytes() { return statusBytes("VmHWM:"); }
void resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

template <class T>
T* visible(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (T* w : top->findChildren<T*>(name)) {
            if (w->isVisible()) return w;
        }
    }
    return nullptr;
}

bool enabled(const inputs::CustomIconButton* button) {
    return button && static_cast<bool>(button->options().onPressed);
}

// Chooses "play a scan log" in the operation dialog, once it is open.
bool choosePlayLog() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QStringLiteral("operationSelectDialog")) return false;
    auto* option = dialog->findChild<QRadioButton*>(app::InitialOperationKey().playLog().value());
    auto* ok = dialog->findChild<QPushButton*>(app::WidgetTestKeys::initialOperation().ok().value());
    if (!option || !ok) return false;
    option->click();
    ok->click();
    return true;
}

// Presses the log player's browse button, once it is enabled.
bool pressBrowse() {
    auto* browse = visible<inputs::CustomIconButton>(app::LogPlayerKey::browse());
    if (!enabled(browse)) return false;
    browse->options().onPressed();
    return true;
}

// Qt's open-file dialog of the host, once it is open and takes the log: the dialog in
// the log's folder, the log's name typed into its file name field (as pasted) and the
// Open button enabled. Null before.
QLineEdit* fileDialogReadyFor(const QString& path) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return nullptr;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!name || !open) return nullptr;
    const QFileInfo file(path);
    if (dialog->directory() != file.absoluteDir()) {
        dialog->setDirectory(file.absolutePath());
        return nullptr;
    }
    if (name->text() != file.fileName()) name->setText(file.fileName());
    return open->isEnabled() ? name : nullptr;
}

// The text of an open message dialog (an error of the load), if any.
QString shownMessage() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return {};
    QStringList lines;
    for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
    return lines.join(QLatin1Char(' '));
}

// Calls `painted` once a paint of a widget of `window` has ended.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* window, std::function<void()> painted) : _window(window), _painted(std::move(painted)) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !_pending) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == _window) {
                // The paints of one frame run together: the frame has ended when the
                // event loop turns again.
                _pending = true;
                QTimer::singleShot(0, this, [this] {
                    _pending = false;
                    _painted();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* _window;
    std::function<void()> _painted;
    bool _pending = false;
};

// state.range(0): the log's size in MB, of scans of `steps` steps at `layers` layers.
void loadScanLog(benchmark::State& state, int steps, int layers) {
    application();
    QTemporaryDir dir;
    // The program's preferences go to a home of this run alone.
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath(QStringLiteral(".config")).toUtf8());
    const QString path = dir.filePath(QStringLiteral("big.qlx"));
    const qint64 size = writeLog(path, state.range(0) << 20, steps, layers);
    if (size < 0) {
        state.SkipWithError("the log could not be written (disk full?)");
        return;
    }

    // The program's main window, as main() opens it: Qt's file dialogs, data/app.so.
    host::HostWindow window(engine::EngineProject::standard(KO_PROGRAM_DIR, {}));
    if (!window.createAndShow(QStringLiteral("Korvane Ostrel"),
                              QPoint(host::HostWindow::originX, host::HostWindow::originY),
                              QSize(host::HostWindow::width, host::HostWindow::height))) {
        state.SkipWithError(qPrintable(QStringLiteral("no main window: ") + window.errorString()));
        return;
    }
    auto* root = window.findChild<app::RootPage*>();
    if (!root) {
        state.SkipWithError("the main window holds no root page");
        return;
    }
    app::LogPlayerNotifier& player = root->recordingState().player();
    const auto playEnabled = [&] {
        return player.isLoaded() && player.canSelectFile() &&
               enabled(visible<inputs::CustomIconButton>(app::LogPlayerKey::play()));
    };

    double maxGapMs = 0;
    double firstLoadMs = 0;
    double laterLoadsMs = 0;
    double dialogClosedMs = 0;
    double playEnabledMs = 0;
    int loads = 0;
    // The first load's memory: the peak during the load and what stays resident once it is
    // shown, each above what the process held before the Return.
    double peakMemory = 0;
    double heldMemory = 0;
    qint64 residentBefore = 0;
    for (auto _ : state) {
        enum class Step { open, answer, loading, shown } step = Step::open;
        QElapsedTimer sinceReturn;
        double closedMs = -1;
        double enabledMs = -1;
        double shownMs = -1;
        QString failure;
        QElapsedTimer sinceTick;
        QElapsedTimer patience;
        patience.start();
        QPointer<QFileDialog> fileDialog;
        const auto noteEnabled = [&] {
            if (enabledMs < 0 && playEnabled()) enabledMs = sinceReturn.nsecsElapsed() / 1e6;
        };
        // A frame painted with Play enabled shows the loaded log.
        PaintWatch paints(&window, [&] {
            if (step != Step::loading) return;
            noteEnabled();
            if (enabledMs < 0) return;
            shownMs = sinceReturn.nsecsElapsed() / 1e6;
            step = Step::shown;
        });
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double gap = sinceTick.nsecsElapsed() / 1e6;
            sinceTick.restart();
            switch (step) {
            case Step::open:
                if (loads == 0 ? choosePlayLog() : pressBrowse()) step = Step::answer;
                return;
            case Step::answer:
                if (QLineEdit* name = fileDialogReadyFor(path)) {
                    fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    step = Step::loading;
                    if (loads == 0) {
                        residentBefore = residentBytes();
                        resetPeakMemory();
                    }
                    sinceReturn.start();
                    QTest::keyClick(name, Qt::Key_Return);
                }
                return;
            case Step::loading:
            case Step::shown:
                break;
            }
            if (gap > 50 && qEnvironmentVariableIsSet("LOG_LOADING_GAPS")) {
                std::printf("gap %.1f ms at %.1f ms after the Return\n", gap, sinceReturn.nsecsElapsed() / 1e6);
            }
            maxGapMs = std::max(maxGapMs, gap);
            if (closedMs < 0 && !(fileDialog && fileDialog->isVisible())) closedMs = sinceReturn.nsecsElapsed() / 1e6;
            noteEnabled();
            if (fileDialog && fileDialog->isVisible() && sinceReturn.elapsed() > 5000) {
                failure = QStringLiteral("the file dialog did not take the log");
            } else if (step == Step::loading && !fileDialog) {
                if (const QString message = shownMessage(); !message.isEmpty()) failure = message;
            }
        });
        sinceTick.start();
        ticker.start();
        // Until the loaded log is shown, and a moment more: what the load leaves behind for
        // the interface thread counts too.
        while (failure.isEmpty() && !(step == Step::shown && sinceReturn.nsecsElapsed() / 1e6 >= shownMs + 250) &&
               patience.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ticker.stop();
        if (step != Step::shown) {
            if (failure.isEmpty()) {
                failure = step == Step::open     ? QStringLiteral("the file dialog was not opened")
                          : step == Step::answer ? QStringLiteral("the file dialog did not take the log")
                                                 : QStringLiteral("Play was not enabled");
            }
            state.SkipWithError(qPrintable(failure));
            break;
        }
        if (qEnvironmentVariableIsSet("LOG_LOADING_EACH")) {
            std::printf("load: dialog closed %.1f ms, Play enabled %.1f ms, shown %.1f ms\n", closedMs, enabledMs,
                        shownMs);
        }
        if (loads == 0) {
            peakMemory = static_cast<double>(peakBytes() - residentBefore);
            heldMemory = static_cast<double>(residentBytes() - residentBefore);
        }
        (loads++ == 0 ? firstLoadMs : laterLoadsMs) += shownMs;
        dialogClosedMs += closedMs;
        playEnabledMs += enabledMs;
        state.SetIterationTime(shownMs / 1000);
    }
    const auto records = static_cast<double>(player.data().length());
    if (loads < state.iterations()) return;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
    state.counters["records"] = records;
    state.counters["maxUiGapMs"] = maxGapMs;
    state.counters["firstLoadMs"] = firstLoadMs;
    if (loads > 1) state.counters["laterLoadMs"] = laterLoadsMs / (loads - 1);
    state.counters["dialogClosedMs"] = dialogClosedMs / loads;
    state.counters["playEnabledMs"] = playEnabledMs / loads;
    // Against the file's size: 0.5 is half the file.
    state.counters["peakMemoryPerFile"] = peakMemory / static_cast<double>(size);
    state.counters["heldMemoryPerFile"] = heldMemory / static_cast<double>(size);
}
void BM_LoadScanLog(benchmark::State& state) { loadScanLog(state, 2880, 1); }
// A recording as a sensor of 801 steps with intensities writes it at 3 layers: a part of
// ten minutes is about 1.7 GB.
void BM_LoadLargeScanLog(benchmark::State& state) { loadScanLog(state, 801, 3); }

// LOG_LOADING_ITERATIONS sets another number of loads in the process (3 by default:
// the first load of a process and two later ones), LOG_LOADING_EACH prints the times of
// each load, LOG_LOADING_GAPS each interface-thread gap over 50 ms.
int loadsPerProcess() {
    const int asked = qEnvironmentVariableIntValue("LOG_LOADING_ITERATIONS");
    return asked > 0 ? asked : 3;
}

BENCHMARK(BM_LoadScanLog)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(loadsPerProcess())
    ->UseManualTime();

BENCHMARK(BM_LoadLargeScanLog)
    ->Arg(100)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(loadsPerProcess())
    ->UseManualTime();

}  // namespace
