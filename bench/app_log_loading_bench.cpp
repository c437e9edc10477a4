// Loading a 100 MB scan log the way the log player does: header check, the read
// worker over the host's real line reader, the parse worker, the progress dialog.
// Reports bytes per second and the longest time the interface thread went without
// serving a 5 ms timer while the load ran.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Dialog/LibraryStyle.h"
#include "FileAccessorImpl.h"
#include "File/QlxLog/GetQlx.h"
#include "Hardware/HardwareAccessor.h"
#include "Messenger.h"
#include "Page/Main/ContentView/MonitorMode/ILogLoadTarget.h"
#include "Page/Main/ContentView/MonitorMode/LogExtractor.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "StorageAccessorImpl.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"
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

struct ChosenFile : host::platform::FileDialogProvider {
    std::string path;
    std::optional<std::string> openFile(QWidget*, const std::string&, const std::string&) override { return path; }
    std::optional<std::string> saveFile(QWidget*, const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> pickFolder(QWidget*) override { return {}; }
};

struct NoShell : app::ILogLoadTarget {
    app::LogLoadEditStates editStates() const override { return {}; }
    void clearLatestScan() override {}
    void resetAfterFailedLoad() override {}
    void setApplyingLoadedFile(bool) override {}
    QCoro::Task<> applyLogSettings(qor::QlxContents&, const app::SensorModelBase&, const std::optional<qor::AreaData>&,
                                   int, int, int, const std::vector<qor::InformationRecord>&,
                                   QPointer<QWidget>) override {
        co_return;
    }
    void setDistanceOnly(bool) override {}
    void setGrouping(int) override {}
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

void BM_LoadScanLog(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.qlx"));
    const qint64 size = writeLog(path, state.range(0) << 20);

    engine::Messenger messenger;
    ChosenFile dialogs;
    dialogs.path = path.toStdString();
    // The program's log player screen, with its texts and styled controls, has been
    // drawn before a log can be chosen: so has this window, so that the first load
    // does not pay for the first text and style sheet drawn in the process.
    QWidget screen;
    screen.resize(800, 600);
    QVBoxLayout layout(&screen);
    QLabel title(QStringLiteral("Log player"));
    title.setStyleSheet(QStringLiteral("background: white;"));
    QPushButton browse(QStringLiteral("Browse"));
    browse.setStyleSheet(inputs::LibraryStyle::textButtonSheet());
    layout.addWidget(&title);
    layout.addWidget(&browse);
    screen.show();
    screen.grab();
    host::FileAccessorImpl files(&screen, &messenger, &dialogs);
    host::FileAccessor::bindChannels(&messenger, &files);
    app::HardwareAccessor hardware(&messenger);
    NoShell shell;
    qor::MeasurementDataNotifier latest;
    app::LogPlayerNotifier player(latest, [] { return 1; });

    double maxGapMs = 0;
    std::size_t records = 0;
    // The first load of the process and the later ones apart: the first also pays for
    // what a process does once (the workers' first start, the first dialog drawn, fresh
    // memory from the system).
    double firstLoadMs = 0;
    double laterLoadsMs = 0;
    int loads = 0;
    for (auto _ : state) {
        app::LogExtractor extractor(hardware, &messenger, shell, &screen);
        const auto extractorProgress = [&extractor] { return extractor.progress().value(); };
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double gap = sinceTick.nsecsElapsed() / 1e6;
            if (gap > 50 && qEnvironmentVariableIsSet("LOG_LOADING_GAPS")) {
                std::printf("gap %.1f ms at %lld bytes\n", gap, static_cast<long long>(extractorProgress()));
            }
            maxGapMs = std::max(maxGapMs, gap);
            sinceTick.restart();
        });
        ticker.start();
        QElapsedTimer oneLoad;
        oneLoad.start();
        const std::optional<bool> result = QCoro::waitFor(extractor.perform(player));
        const double loadMs = oneLoad.nsecsElapsed() / 1e6;
        if (qEnvironmentVariableIsSet("LOG_LOADING_EACH")) std::printf("load %.1f ms\n", loadMs);
        (loads++ == 0 ? firstLoadMs : laterLoadsMs) += loadMs;
        ticker.stop();
        if (result != std::optional<bool>(true)) state.SkipWithError("load failed");
        records = extractor.contents().records().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
    state.counters["records"] = static_cast<double>(records);
    state.counters["maxUiGapMs"] = maxGapMs;
    state.counters["firstLoadMs"] = firstLoadMs;
    if (loads > 1) state.counters["laterLoadMs"] = laterLoadsMs / (loads - 1);
}
// LOG_LOADING_MB sets another file size (for example 500), LOG_LOADING_ITERATIONS another
// number of loads in the process (2 by default: the first load of a process and a later
// one), LOG_LOADING_EACH prints the time of each load.
BENCHMARK(BM_LoadScanLog)
    ->Arg(qEnvironmentVariableIntValue("LOG_LOADING_MB") > 0 ? qEnvironmentVariableIntValue("LOG_LOADING_MB") : 100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qEnvironmentVariableIntValue("LOG_LOADING_ITERATIONS") > 0
                     ? qEnvironmentVariableIntValue("LOG_LOADING_ITERATIONS")
                     : 2)
    ->UseRealTime();

}  // namespace
