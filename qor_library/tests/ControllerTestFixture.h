#pragma once

// A sensor controller connected over loopback TCP to the sensor emulator with
// the area, scan and reference commands installed. Header only: shared by the
// controller test programs.
#include <gmock/gmock.h>

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AreaCommands.h"
#include "MeasurementCommands.h"
#include "ReferenceCommands.h"
#include "SensorEmulator.h"
#include "VntLib/Controller/SensorController.h"

namespace qor::testing_support {

using namespace std::chrono_literals;

template <class T>
QCoro::Task<std::vector<T>> collect(QCoro::AsyncGenerator<T> generator) {
    std::vector<T> values;
    auto it = co_await generator.begin();
    while (it != generator.end()) {
        values.push_back(*it);
        co_await ++it;
    }
    co_return values;
}

inline QCoro::Task<bool> pollUntil(std::function<bool()> condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) co_return false;
        co_await QCoro::sleepFor(2ms);
    }
    co_return true;
}

inline bool waitUntil(std::function<bool()> condition, int timeoutMs = 3000) {
    return QCoro::waitFor(pollUntil(std::move(condition), timeoutMs));
}

inline void settle(int ms) { QCoro::waitFor(pollUntil([] { return false; }, ms)); }

struct ControllerFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(sensor.start(0));
        areas = std::make_unique<emulator::AreaCommands>(sensor);
        scans = std::make_unique<emulator::MeasurementCommands>(sensor);
        reference = std::make_unique<emulator::ReferenceCommands>(sensor);
        configureSensor();
        ASSERT_NO_FATAL_FAILURE(connectController());
        sensor.clearReceivedLines();
    }

    // A new controller, connected to the emulator over TCP, with the sensor information loaded.
    void connectController() {
        SensorController::Options options;
        options.tcpPort = sensor.port();
        options.bleKeySource = [] { return std::optional<BluetoothPasswordKey>(); };
        controller = std::make_unique<SensorController>(std::move(options));
        ASSERT_TRUE(QCoro::waitFor(controller->connect("127.0.0.1", CommType::ethernet)));
        ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    }

    void TearDown() override {
        if (controller) {
            controller->measurementMonitoringTask().isStopRequested = true;
            waitUntil([this] {
                return !controller->measurementMonitoringTask().isRunning && !controller->isHandshakeRunning();
            });
            QCoro::waitFor(controller->disconnect());
            controller.reset();
        }
    }

    // Adjusts the emulated sensor before the controller reads its information.
    virtual void configureSensor() {}

    // The request texts (after the header) of every line received with the header.
    std::vector<std::string> bodies(const std::string& header) const {
        std::vector<std::string> texts;
        for (const auto& line : sensor.linesWithHeader(header)) texts.push_back(line.body);
        return texts;
    }

    // Milliseconds between successive arrivals of the header.
    std::vector<long long> spacing(const std::string& header) const {
        const auto lines = sensor.linesWithHeader(header);
        std::vector<long long> gaps;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            gaps.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(lines[i].time - lines[i - 1].time)
                               .count());
        }
        return gaps;
    }

    emulator::SensorEmulator sensor;
    std::unique_ptr<emulator::AreaCommands> areas;
    std::unique_ptr<emulator::MeasurementCommands> scans;
    std::unique_ptr<emulator::ReferenceCommands> reference;
    std::unique_ptr<SensorController> controller;
};

}  // namespace qor::testing_support
