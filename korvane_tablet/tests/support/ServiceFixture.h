/*
 * Sets up a real controller and service for each test and takes them down in an order that leaves
 * no running task behind. Derived fixtures adjust the emulator and the controller options through
 * two hooks, and set the plain fields before SetUp reads them. All waiting goes through one
 * polling coroutine that keeps the event loop turning, so the service's own coroutines advance
 * while a test waits.
 */
#pragma once

// A sensor service over a controller connected by loopback TCP to the sensor
// emulator (area, scan and reference commands installed), on an offscreen
// screen whose dialogs a DialogAnswerer records and answers. Header only.
#include <gmock/gmock.h>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AreaCommands.h"
#include "MeasurementCommands.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "ReferenceCommands.h"
#include "SensorEmulator.h"
#include "support/DialogAnswerer.h"

namespace app::test {

using namespace std::chrono_literals;

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. It is taken by value because the coroutine outlives the call expression that starts it.
inline QCoro::Task<bool> servicePollUntil(std::function<bool()> condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) co_return false;
        co_await QCoro::sleepFor(2ms);
    }
    co_return true;
}

inline bool waitUntil(std::function<bool()> condition, int timeoutMs = 5000) {
    return QCoro::waitFor(servicePollUntil(std::move(condition), timeoutMs));
}

// The condition never holds, so this simply runs the event loop for a little over the given time.
inline void settle(int ms) { QCoro::waitFor(servicePollUntil([] { return false; }, ms)); }

struct ServiceFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(sensor.start(0));
        areas = std::make_unique<emulator::AreaCommands>(sensor);
        scans = std::make_unique<emulator::MeasurementCommands>(sensor);
        reference = std::make_unique<emulator::ReferenceCommands>(sensor);
        // Runs after the standard commands are installed, so an override can replace their
        // handlers, and before the controller exists.
        configureSensor();

        qor::SensorController::Options options;
        options.tcpPort = sensor.port();
        options.bleKeySource = [] { return std::optional<qor::BluetoothPasswordKey>(); };
        // The last chance to change the options: they are moved into the controller on the next
        // line.
        configureController(options);
        controller = std::make_unique<qor::SensorController>(std::move(options));

        screen = std::make_unique<QWidget>();
        screen->resize(800, 600);
        screen->show();
        answerer = std::make_unique<DialogAnswerer>(screen.get());

        preferences = std::make_unique<SharedPreferencesProvider>(dir.filePath(QStringLiteral("preferences.kop")));
        ASSERT_TRUE(QCoro::waitFor(preferences->ipAddress().setValue(QStringLiteral("127.0.0.1"))));

        SensorServiceRootState root;
        // Both functions read the fixture's fields when called, so a test can change the link type
        // or the work protection after SetUp.
        root.commType = [this] { return linkType; };
        root.workProtection = [this] { return workProtection; };
        // These two pauses are overwritten here, so a derived fixture that wants other values
        // cannot set them in its constructor.
        timing.receiveErrorPause = 20ms;
        timing.faultStatePause = 50ms;
        service = std::make_unique<SensorServiceProvider>(screen.get(), *controller, *preferences, root, timing);
        if (connectAtStart) {
            ASSERT_TRUE(QCoro::waitFor(controller->connect("127.0.0.1", qor::CommType::ethernet)));
            ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
        }
        // Drops the lines received while connecting, so a test sees only the traffic it causes
        // itself.
        sensor.clearReceivedLines();
    }

    void TearDown() override {
        // Asks the monitoring to stop and waits up to 20 seconds for it and the handshake to end,
        // so that the disconnect does not cut into an exchange.
        controller->measurementMonitoringTask().isStopRequested = true;
        waitUntil([this] {
            return !controller->measurementMonitoringTask().isRunning && !controller->isHandshakeRunning();
        }, 20000);
        QCoro::waitFor(controller->disconnect());
        // The service goes first because it was given the screen and the controller; the answerer
        // goes before the screen it watches. The controller stays alive while the event loop runs
        // once more for work still queued.
        service.reset();
        answerer.reset();
        screen.reset();
        settle(20);
        controller.reset();
    }

    virtual void configureSensor() {}
    virtual void configureController(qor::SensorController::Options&) {}

    std::vector<std::string> bodies(const std::string& header) const {
        std::vector<std::string> texts;
        for (const auto& line : sensor.linesWithHeader(header)) texts.push_back(line.body);
        return texts;
    }

    // The headers of every received line, in order.
    std::vector<std::string> headers() const {
        std::vector<std::string> texts;
        for (const auto& line : sensor.receivedLines()) texts.push_back(line.header);
        return texts;
    }

    bool connectAtStart = true;
    qor::CommType linkType = qor::CommType::ethernet;
    std::optional<bool> workProtection;
    SensorServiceTiming timing;

    QTemporaryDir dir;
    // Declared before the command objects, which hold on to it by construction: members are
    // destroyed in reverse order, so the emulator goes after them.
    emulator::SensorEmulator sensor;
    std::unique_ptr<emulator::AreaCommands> areas;
    std::unique_ptr<emulator::MeasurementCommands> scans;
    std::unique_ptr<emulator::ReferenceCommands> reference;
    std::unique_ptr<qor::SensorController> controller;
    std::unique_ptr<QWidget> screen;
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<SharedPreferencesProvider> preferences;
    std::unique_ptr<SensorServiceProvider> service;
};

}  // namespace app::test
