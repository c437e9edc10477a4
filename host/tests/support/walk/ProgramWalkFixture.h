#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "SensorEmulator.h"
#include "support/walk/ProgramWalk.h"

namespace hostwalk {

// The whole program run in the test's process against the loopback emulator on the sensor
// port: the program's preferences go to a home of the test alone, `files` holds what a walk
// saves, and each test installs the sensor it needs. When a test has failed, what the program
// asked of the sensor is printed, to tell where the walk went astray.
class ProgramWalkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program with `script` started once its event loop runs; the exit code.
    int runProgram(const std::function<QCoro::Task<>()>& script);

    QTemporaryDir home;
    QTemporaryDir files;
    QByteArray savedHome;
    QByteArray savedConfig;
    emulator::SensorEmulator sensor;
    Shots shots;
};

// A walk under a window manager on the default KRX-62TBN sensor, with room for another program
// on the same display (`other`), which the user switches to; it is ended with the test.
class BesideAnotherProgramWalkFixture : public ProgramWalkFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    QProcess other;
};

}  // namespace hostwalk
