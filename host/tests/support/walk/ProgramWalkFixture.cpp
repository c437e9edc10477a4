/*
 * Runs the whole program inside a test, with the sensor emulator listening on its port and the
 * environment pointing at a temporary home. SetUp keeps the old variables before replacing them,
 * and TearDown restores them from the same fields. In between, runProgram starts the walk's script
 * on the program's event loop and, once the program has returned, keeps delivering events until
 * the script has ended too.
 */
#include "support/walk/ProgramWalkFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>

#include "HostProgram.h"

namespace hostwalk {

void ProgramWalkFixture::SetUp() {
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(files.isValid());
    savedHome = qgetenv("HOME");
    savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toUtf8());
    ASSERT_TRUE(sensor.start(kSensorPort)) << "port 10940 on 127.0.0.1 is taken";
}

void ProgramWalkFixture::TearDown() {
    if (HasFailure()) {
        // The headers the sensor received, a run of the same one counted.
        std::string text;
        std::string last;
        int repeats = 0;
        const auto flush = [&] {
            if (repeats > 0) text += " " + last + (repeats > 1 ? "x" + std::to_string(repeats) : "");
        };
        // Headers A, A, B print as "Ax2 B": a run is written when a different header arrives, so
        // the last run needs the flush after the loop.
        for (const auto& line : sensor.receivedLines()) {
            if (line.header == last) {
                ++repeats;
                continue;
            }
            flush();
            last = line.header;
            repeats = 1;
        }
        flush();
        std::printf("sensor received:%s\n", text.c_str());
    }
    sensor.stop();
    qputenv("HOME", savedHome);
    if (savedConfig.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
}

int ProgramWalkFixture::runProgram(const std::function<QCoro::Task<>()>& script) {
    bool finished = false;
    const auto wrapped = [&]() -> QCoro::Task<> {
        co_await script();
        finished = true;
    };
    // Keeps the task outside the timer's callback, which returns as soon as the script first
    // suspends.
    std::optional<QCoro::Task<>> running;
    QTimer::singleShot(0, qApp, [&] { running.emplace(wrapped()); });
    const int code = host::HostProgram::run(QStringLiteral(KO_PROGRAM_DIR), {QStringLiteral("korvane-ostrel")});
    // The script sees the program gone and ends.
    QDeadlineTimer patience(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count());
    while (!finished && !patience.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Deferred deletions are sent explicitly because processEvents alone leaves them queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(finished) << "the walk did not end with the program";
    return code;
}

void BesideAnotherProgramWalkFixture::SetUp() {
    // A fatal failure in the base SetUp returns only from that function, so it is checked before
    // the sensor is installed.
    ASSERT_NO_FATAL_FAILURE(ProgramWalkFixture::SetUp());
    sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
}

void BesideAnotherProgramWalkFixture::TearDown() {
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        other.waitForFinished(60000);
    }
    ProgramWalkFixture::TearDown();
}

}  // namespace hostwalk
