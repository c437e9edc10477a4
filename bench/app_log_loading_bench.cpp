// Opening a scan log through the program's own path: the main window with its root
// page, the host's real file services, the file chosen in the operation dialog (the
// first load) or with the log player's browse button (later loads), the header
// check, the read and parse workers behind the progress dialog, and the log's
// settings applied to the whole program, until the player's Play button is enabled.
// Reports the time from the file choice to Play enabled and the longest time the
// interface thread went without serving a 5 ms timer from the choice until a
// moment after Play was enabled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "Button/CustomIconButton.h"
#include "DirectoryAccessorImpl.h"
#include "FileAccessorImpl.h"
#include "File/QlxLog/GetQlx.h"
#include "Messenger.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/RootRecordingState.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "StorageAccessorImpl.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "platform/FileDialogProvider.h"
#include "platform/HeapSettings.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "app_log_loading_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set up as the program sets itself up.
    static const bool heapSet = (host::platform::HeapSettings::apply(), true);
    (void)heapSet;
    // Never destroyed: the process ends with it.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The open-file dialog: answers the log at once and notes when.
struct ChosenFile : host::platform::FileDialogProvider {
    std::string path;
    QElapsedTimer chosenAt;
    std::optional<std::string> openFile(QWidget*, const std::string&, const std::string&) override {
        chosenAt.start();
        return path;
    }
    std::optional<std::string> saveFile(QWidget*, const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> pickFolder(QWidget*) override { return {}; }
};

// A recording of 2880-step scans with intensities, about `bytes` long.
qint64 writeLog(const QString& path, qint64 bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const auto plugin = app::PluginFactory::make("KRX-62TBN");
    file.write(QByteArray::fromStdString(
        qor::GetQlx::header("Korvane Ostrel", "1.0.0", qor::VntInformation(plugin->information().records()), 1, {})));
    std::vector<int> distances(2880), intensities(2880);
    for (int i = 0; i < 2880; ++i) {
        distances[i] = 1000 + (i * 37) % 29000;
        intensities[i] = 100 + (i * 11) % 3000;
    }
    std::int64_t stamp = 0;
    while (file.size() < bytes) {
        file.write(QByteArray::fromStdString(qor::GetQlx::body(1, 3, intensities, false, 0, 1, distances, true,
                                                                (stamp += 25) * 1000)));
    }
    return file.size();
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

void BM_LoadScanLog(benchmark::State& state) {
    application();
    if (!app::AppInfo::isProductNameSet()) app::AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.qlx"));
    const qint64 size = writeLog(path, state.range(0) << 20);

    engine::Messenger messenger;
    ChosenFile dialogs;
    dialogs.path = path.toStdString();
    QMainWindow window;
    host::FileAccessorImpl files(&window, &messenger, &dialogs);
    host::DirectoryAccessorImpl folders(&window, &messenger, &dialogs);
    host::StorageAccessorImpl storage;
    host::FileAccessor::bindChannels(&messenger, &files);
    host::DirectoryAccessor::bindChannels(&messenger, &folders);
    host::StorageAccessor::bindChannels(&messenger, &storage);
    app::AppWidget::Setup setup;
    setup.preferenceFile = dir.filePath(QStringLiteral("preferences.kop"));
    auto* frame = new app::AppWidget(&messenger, std::move(setup));
    window.setCentralWidget(frame);
    window.resize(1920, 1080);
    window.show();
    app::LogPlayerNotifier& player = frame->rootPage().recordingState().player();

    double maxGapMs = 0;
    double firstLoadMs = 0;
    double laterLoadsMs = 0;
    int loads = 0;
    bool failed = false;
    for (auto _ : state) {
        dialogs.chosenAt.invalidate();
        bool started = false;
        bool ready = false;
        double loadMs = 0;
        QElapsedTimer sinceReady;
        QElapsedTimer sinceTick;
        QElapsedTimer patience;
        patience.start();
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double gap = sinceTick.nsecsElapsed() / 1e6;
            sinceTick.restart();
            if (!started) {
                started = loads == 0 ? choosePlayLog() : pressBrowse();
                return;
            }
            if (!dialogs.chosenAt.isValid()) return;
            if (gap > 50 && qEnvironmentVariableIsSet("LOG_LOADING_GAPS")) {
                std::printf("gap %.1f ms at %.1f ms after the choice\n", gap, dialogs.chosenAt.nsecsElapsed() / 1e6);
            }
            maxGapMs = std::max(maxGapMs, gap);
            if (!ready && player.isLoaded() && player.canSelectFile() &&
                enabled(visible<inputs::CustomIconButton>(app::LogPlayerKey::play()))) {
                ready = true;
                loadMs = dialogs.chosenAt.nsecsElapsed() / 1e6;
                sinceReady.start();
            }
        });
        sinceTick.start();
        ticker.start();
        // Until Play is enabled, and a moment more: what the load leaves behind for
        // the interface thread counts too.
        while (!(ready && sinceReady.elapsed() >= 250) && patience.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        ticker.stop();
        if (!ready) {
            failed = true;
            state.SkipWithError("Play was not enabled");
            break;
        }
        if (qEnvironmentVariableIsSet("LOG_LOADING_EACH")) std::printf("load %.1f ms\n", loadMs);
        (loads++ == 0 ? firstLoadMs : laterLoadsMs) += loadMs;
        state.SetIterationTime(loadMs / 1000);
    }
    // The player belongs to the window's page: read it before the page goes.
    const auto records = static_cast<double>(player.data().length());
    delete window.takeCentralWidget();
    QCoreApplication::processEvents();
    if (failed) return;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
    state.counters["records"] = records;
    state.counters["maxUiGapMs"] = maxGapMs;
    state.counters["firstLoadMs"] = firstLoadMs;
    if (loads > 1) state.counters["laterLoadMs"] = laterLoadsMs / (loads - 1);
}
// LOG_LOADING_ITERATIONS sets another number of loads in the process (3 by default:
// the first load of a process and two later ones), LOG_LOADING_EACH prints the time of
// each load, LOG_LOADING_GAPS each interface-thread gap over 50 ms.
BENCHMARK(BM_LoadScanLog)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qEnvironmentVariableIntValue("LOG_LOADING_ITERATIONS") > 0
                     ? qEnvironmentVariableIntValue("LOG_LOADING_ITERATIONS")
                     : 3)
    ->UseManualTime();

}  // namespace
