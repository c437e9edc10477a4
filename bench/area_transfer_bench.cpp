// A full read and a full write of every area of a 3-layer sensor against the
// loopback sensor emulator, with the real reply timing of the Ethernet link.
// Reports the wall time and the number of region requests.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroAsyncGenerator>
#include <QCoroTask>

#include <memory>

#include "AreaCommands.h"
#include "SensorEmulator.h"
#include "VntLib/Controller/SensorController.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"

namespace {

// The application object is built on the first call and handed out again on later ones, so both
// benchmarks can ask for it in one process. Its arguments are static because QCoreApplication
// keeps a reference to argc, which must live as long as the object does.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "area_transfer_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the transfer to its end and counts what it yields; the yielded flags themselves are not
// looked at. A generator that yields nothing gives 0.
QCoro::Task<int> drain(QCoro::AsyncGenerator<bool> generator) {
    int count = 0;
    auto it = co_await generator.begin();
    while (it != generator.end()) {
        ++count;
        co_await ++it;
    }
    co_return count;
}

// Members are destroyed in reverse order: the controller goes first, then the area commands, and
// last the emulator they were built on. Keep the emulator as the first member.
struct Setup {
    emulator::SensorEmulator sensor;
    std::unique_ptr<emulator::AreaCommands> areas;
    std::unique_ptr<qor::SensorController> controller;

    bool start() {
        application();
        if (!sensor.start(0)) return false;
        areas = std::make_unique<emulator::AreaCommands>(sensor);
        // Set before loadInformation() runs below, so that the controller loads the description of
        // a 3-layer sensor.
        sensor.model().setInformation("supports_multi_layer", "0", "1");
        sensor.model().setInformation("number_of_layers", "1", "3");
        qor::SensorController::Options options;
        options.tcpPort = sensor.port();
        controller = std::make_unique<qor::SensorController>(std::move(options));
        // The information is requested only if the connection succeeded.
        return QCoro::waitFor(controller->connect("127.0.0.1", qor::CommType::ethernet)) &&
               QCoro::waitFor(controller->loadInformation());
    }

    // Areas 1 to 31 with three layers each give 93 entries; area 0 is left out. The far corner
    // moves with the area, from y = 1010 in area 1 to 1310 in area 31, so the areas differ in
    // content.
    std::vector<std::pair<int, qor::LayerRecord>> everyLayer() {
        std::vector<std::pair<int, qor::LayerRecord>> layers;
        for (int area = 1; area < 32; ++area) {
            for (int layer = 0; layer < 3; ++layer) {
                auto record = qor::LayerRecord::empty(layer, 3);
                record.setRegion(0, std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(0), qor::IntPoint{-500, 0},
                                                                            qor::IntPoint{500, 1000 + area * 10}));
                layers.emplace_back(area, record);
            }
        }
        return layers;
    }
};

void BM_ReadEveryArea(benchmark::State& state) {
    Setup setup;
    if (!setup.start()) {
        state.SkipWithError("emulator not reachable");
        return;
    }
    int requests = 0;
    for (auto _ : state) requests = QCoro::waitFor(drain(setup.controller->readAreas({})));
    state.counters["requests"] = requests;
    QCoro::waitFor(setup.controller->disconnect());
}

void BM_WriteEveryArea(benchmark::State& state) {
    Setup setup;
    if (!setup.start()) {
        state.SkipWithError("emulator not reachable");
        return;
    }
    // Built ahead of the loop, so that making the records does not count as transfer time.
    const auto layers = setup.everyLayer();
    int requests = 0;
    for (auto _ : state) requests = QCoro::waitFor(drain(setup.controller->writeAreas(layers, {})));
    state.counters["requests"] = requests;
    QCoro::waitFor(setup.controller->disconnect());
}

}  // namespace

// A transfer mostly waits for replies, which CPU time would miss, hence the real time. One
// iteration also means that the request count belongs to exactly one transfer.
BENCHMARK(BM_ReadEveryArea)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteEveryArea)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
