#pragma once

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "SensorEmulator.h"
#include "support/program/ProgramProcess.h"

namespace hostprocess {

// The records of one scan log as the program's own reader reads them.
struct LogRecords {
    std::vector<std::int64_t> timestamps;
    bool endsInsideRecord = false;
    // Lines the reader refused (a file read while it is written may end inside a line).
    int refusedLines = 0;
};

// A scan-log recording made by the whole program, as a process of its own, against the
// loopback sensor in the test's process on the program's sensor port (at an address of the
// loopback network of this test alone), onto a folder under
// the slow-disk library (tools/slow_disk): the program's preferences (sensor address,
// logging folder, no settings dialog, split interval) are those of a user who set them
// before. The sensor's scans are counted as they are sent, each by its time stamp, so a
// count the program tells can be held against what was sent and what each file holds.
class RecordingRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program on `disk` (KO_SLOW_DISK_* settings; the folder is set here), with the
    // logging preferences and `splitMinutes` (-1: no split).
    void startProgram(const QProcessEnvironment& disk, int splitMinutes);
    // Through the window: the start-up dialog's "connect", the connection dialog's Connect
    // (the address is the preference), until the monitor streams the sensor's scans.
    void connectToSensor();
    // The record button, until the status bar shows REC and the file's first write has gone
    // through the slow disk.
    void pressRecord();
    // The sensor sends no more scans (the program has taken every scan sent), or again.
    void holdScans();
    void resumeScans();
    // The time stamps of the scans sent from the one a record stamps `first` on, up to the
    // hold, as a record holds them (milliseconds of the sensor's microseconds).
    std::vector<std::int64_t> sentFrom(std::int64_t first) const;
    int sent() const { return static_cast<int>(_stamps.size()); }
    // Until `count` scans more than now have been sent (false: the bound passed first).
    bool waitForScans(int count);
    // Until the first scan log in the folder holds `count` whole records (false: the bound
    // passed first); woken by each change of the folder or the file.
    bool waitForRecords(std::size_t count);

    // The scan logs in the folder, in the order of their names (their start times).
    QStringList logFiles() const;
    static LogRecords readLog(const QString& path);
    // A path in the folder of the test's own that the disk's triggers look for.
    QString trigger(const QString& name) const { return QDir(triggers.path()).filePath(name); }
    static bool makeFile(const QString& path);

    // The program's "LogRecorder: N scans are not in FILE" lines from `from` on: file -> N.
    std::vector<std::pair<QString, long long>> toldNotIn(int from = 0) const;
    bool said(const QString& start, int from = 0) const;
    // The sum of those counts.
    long long toldTotal(int from = 0) const;

    // The folder holds one scan log, of whole records that the reader takes, at least one.
    void readOneWholeFile(LogRecords* records) const;
    // The folder holds one scan log, of whole records that the reader takes, the first scans
    // sent from its first record on, in order, and fewer than were sent up to the hold (the
    // disk was behind); `missing` is how many of those are not in it.
    void expectOneFileOfTheFirstScans(long long* missing) const;

    // Where the sensor listens, on the program's sensor port.
    QString address;
    QTemporaryDir home;
    QTemporaryDir folder;
    QTemporaryDir triggers;
    emulator::SensorEmulator sensor;
    ProgramProcess program;

private:
    emulator::DefaultSensor* _device = nullptr;
    std::vector<std::int64_t> _stamps;
    // Called after each scan sent, while a wait for scans runs.
    std::function<void()> _onSent;
    // How many scans had been sent at the last hold.
    int _sentAtHold = -1;
};

}  // namespace hostprocess
