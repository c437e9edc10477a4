/*
 * Runs the program against an emulated sensor and compares what the program recorded with what the
 * sensor sent. SetUp starts the sensor and hooks its time stamp function, so that _stamps gets one
 * entry for each scan sent. A test then calls startProgram, connectToSensor and pressRecord in
 * this order, and holdScans fixes the point up to which scans count. The log files are read back
 * with the program's own parser, and sentFrom gives the stamps they are held against. Waits run a
 * local event loop, because the sensor lives in this process and needs it to send.
 */
#include "support/program/RecordingRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <cstdio>

#include "DefaultSensor.h"
#include "File/Preference/PreferenceFileFormat.h"
#include "File/QlxLog/QlxParser.h"
#include "Page/Keys/ConnectionSettingsDialogKey.h"
#include "Page/Keys/InitialOperationKey.h"

namespace hostprocess {

namespace {

// The port the program connects to.
constexpr quint16 kSensorPort = 10940;

// An address of the loopback network of this test process alone: the sensor port on it is
// free whatever another run on the machine holds on 127.0.0.1.
QString ownLoopbackAddress() {
    // The third number is bits 8 to 15 of the process id, the last one lies in 1 to 253 and so is
    // never 0 or 255. Process id 4660 gives 127.77.18.107.
    const auto pid = static_cast<unsigned>(QCoreApplication::applicationPid());
    return QStringLiteral("127.77.%1.%2").arg((pid >> 8) & 0xFF).arg(1 + pid % 253);
}

}  // namespace

void RecordingRun::SetUp() {
    ASSERT_TRUE(home.isValid() && folder.isValid() && triggers.isValid());
    address = ownLoopbackAddress();
    ASSERT_TRUE(sensor.start(kSensorPort, QHostAddress(address))) << "port 10940 on " << address.toStdString() << " is taken";
    _device = &sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
    // Every scan sent is noted by its time stamp.
    emulator::MeasurementCommands& scans = _device->scans();
    // The lambda holds a copy of the function that was set before and calls that copy, so it does
    // not call itself. The stamp is stored before _onSent runs, so sent() already counts the scan
    // there.
    scans.timestampOf = [this, stamp = scans.timestampOf](int index) {
        const std::int64_t value = stamp(index);
        _stamps.push_back(value);
        if (_onSent) _onSent();
        return value;
    };
}

// The transcript is printed only for a failed test. The program is ended before the sensor stops,
// so it does not see its connection break.
void RecordingRun::TearDown() {
    if (HasFailure()) std::printf("--- the program said ---\n%s\n", qPrintable(program.transcript()));
    program.kill();
    sensor.stop();
}

// The preferences must be on disk before the process starts, as it reads them by itself. The
// assertions leave only this function: a caller that must not go on after a failure has to check
// for it, for example with ASSERT_NO_FATAL_FAILURE.
void RecordingRun::startProgram(const QProcessEnvironment& disk, int splitMinutes) {
    // The preferences of a user who chose the sensor's address and the logging settings.
    qor::PreferenceMap preferences;
    preferences[u"ipAddress"] = address.toStdU16String();
    preferences[u"commInterface"] = std::u16string(u"LAN");
    preferences[u"qlxFolderPath"] = folder.path().toStdU16String();
    preferences[u"notShowLoggingSetting"] = true;
    preferences[u"splitMinutes"] = std::int64_t{splitMinutes};
    preferences[u"maxLoggingTime"] = std::int64_t{60};
    preferences[u"isIgnoreMaxTime"] = false;
    const QString config = QDir(home.path()).filePath(QStringLiteral(".config"));
    const QString preferencesFolder = QDir(config).filePath(QStringLiteral("Korvane Ostrel"));
    ASSERT_TRUE(QDir().mkpath(preferencesFolder));
    const std::vector<std::uint8_t> bytes = qor::PreferenceFileFormat::encode(preferences);
    QFile file(QDir(preferencesFolder).filePath(QStringLiteral("preferences.kop")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Later entries win: the disk settings replace those of the system, and the entries below
    // replace both.
    for (const QString& key : disk.keys()) environment.insert(key, disk.value(key));
    environment.insert(QStringLiteral("KO_SLOW_DISK_FOLDER"), folder.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    // The folder the preferences were written under, so the program reads them and not those of
    // the user running the test.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    ASSERT_TRUE(program.start(environment, {QStringLiteral(KO_SLOW_DISK_PATH)})) << "the program did not start";
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: ready"))) << "the window probe did not start";
}

void RecordingRun::connectToSensor() {
    const app::InitialOperationKey operation;
    const app::ConnectionSettingsDialogKey connection;
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown operationSelectDialog")));
    ASSERT_TRUE(program.click(operation.connectSensor().value()));
    ASSERT_TRUE(program.click(operation.ok().value()));
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown connectionDialog")));
    // Taken before the click, so the "hidden" line is found however fast it comes, and an earlier
    // one is not taken for it.
    const int asked = program.lineCount();
    ASSERT_TRUE(program.click(connection.connect().value()));
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: hidden connectionDialog"), asked));
    // Connected and on the monitor once the record button can be pressed.
    const QString record = QStringLiteral("toolBar.measure.record");
    const int watched = program.lineCount();
    const QString state = program.ask(QStringLiteral("watch ") + record, QStringLiteral("state ") + record);
    // A button that is already enabled has no change left to report, so the wait is only for the
    // other case.
    if (!state.endsWith(QStringLiteral(" enabled"))) {
        ASSERT_TRUE(program.waitFor(QStringLiteral("probe: enabled ") + record, watched));
    }
    // The measurement starts last in the connection's start-up.
    ASSERT_TRUE(waitForScans(10)) << "the sensor does not stream";
    ASSERT_TRUE(program.settle());
}

// One starting line serves both waits below, since the REC label and the first write may be
// reported in either order.
void RecordingRun::pressRecord() {
    const QString label = QStringLiteral("StatusLabelRec");
    const int from = program.lineCount();
    program.ask(QStringLiteral("watch ") + label, QStringLiteral("state ") + label);
    ASSERT_TRUE(program.click(QStringLiteral("toolBar.measure.record")));
    ASSERT_TRUE(program.waitFor(QStringLiteral("probe: shown ") + label, from)) << "no REC";
    // The file's header goes through the slow disk.
    ASSERT_TRUE(program.waitForLine(
        [&](const QString& line) { return line.startsWith(QStringLiteral("slow-disk: first write under ") + folder.path()); }, from))
        << "the recording's writes do not go through the slow disk";
}

void RecordingRun::holdScans() {
    _device->scans().paused = true;
    // Read after the pause; sentFrom takes this count as its end, also after the scans have been
    // resumed.
    _sentAtHold = sent();
    // The scans sent are in the program's socket before this; two turns of its event loop
    // later it has taken them.
    ASSERT_TRUE(program.settle());
}

// The target counts from the call: with 40 scans sent and `count` 10 it is 50.
bool RecordingRun::waitForScans(int count) {
    const int target = sent() + count;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Runs inside the stamp function, in the middle of sending a scan, so the quit is queued
    // instead of made there.
    _onSent = [&] {
        if (sent() >= target) QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    limit.start(kStepBound);
    loop.exec();
    // The function refers to locals of this call, so it must be gone before they are.
    _onSent = nullptr;
    return sent() >= target;
}

// Reads the whole first log again at each change, so a record counts once the parser has it
// complete. Later files, as after a split, are not looked at.
bool RecordingRun::waitForRecords(std::size_t count) {
    const auto enough = [&] {
        const QStringList files = logFiles();
        return !files.isEmpty() && readLog(files.first()).timestamps.size() >= count;
    };
    QFileSystemWatcher watcher;
    // The folder's watch tells of new files, a file's own watch of its growth; both are needed.
    watcher.addPath(folder.path());
    for (const QString& file : logFiles()) watcher.addPath(file);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&] {
        // A log created after the wait began gets its own watch here.
        for (const QString& file : logFiles()) {
            if (!watcher.files().contains(file)) watcher.addPath(file);
        }
        if (enough()) loop.quit();
    };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, check);
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, check);
    // Checked after the watches are connected, so a change made in between is not missed.
    if (enough()) return true;
    limit.start(kStepBound);
    loop.exec();
    return enough();
}

void RecordingRun::resumeScans() { _device->scans().paused = false; }

// Leaves out the scans before the one stamped `first` and takes all after it up to the hold, or up
// to now when there was no hold. The division turns a stamp of 1234567 into 1234. The result is
// empty when no scan sent has the stamp `first`.
std::vector<std::int64_t> RecordingRun::sentFrom(std::int64_t first) const {
    const int end = _sentAtHold >= 0 ? _sentAtHold : sent();
    std::vector<std::int64_t> stamps;
    for (int i = 0; i < end; ++i) {
        const std::int64_t stamp = _stamps[static_cast<std::size_t>(i)] / 1000;
        if (!stamps.empty() || stamp == first) stamps.push_back(stamp);
    }
    return stamps;
}

QStringList RecordingRun::logFiles() const {
    QStringList files;
    for (const QFileInfo& file : QDir(folder.path()).entryInfoList({QStringLiteral("*.qlx")}, QDir::Files, QDir::Name)) {
        files << file.absoluteFilePath();
    }
    return files;
}

// A file that cannot be opened gives empty records. A refused line is counted and the reading goes
// on with the next one, so one bad line does not hide the records after it.
LogRecords RecordingRun::readLog(const QString& path) {
    LogRecords records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return records;
    qor::QlxParser parser;
    const QByteArray bytes = file.readAll();
    for (const QByteArray& line : bytes.split('\n')) {
        try {
            parser.add(line.toStdString());
        } catch (const std::exception&) {
            ++records.refusedLines;
        }
    }
    // Called once the last line is in, before the parser is asked how the file ended and for its
    // records.
    parser.finish();
    records.endsInsideRecord = parser.endsInsideRecord();
    while (auto record = parser.removeFirstRecord()) records.timestamps.push_back(record->measurementData.timestamp);
    return records;
}

// Creates the file empty; an existing one is emptied.
bool RecordingRun::makeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// "LogRecorder: 12 scans are not in a.qlx: full" gives the pair "a.qlx" and 12. A file told of
// twice has two entries, which toldTotal adds up.
std::vector<std::pair<QString, long long>> RecordingRun::toldNotIn(int from) const {
    static const QRegularExpression told(QStringLiteral("^LogRecorder: ([0-9]+) scans are not in (.+): "));
    std::vector<std::pair<QString, long long>> counts;
    for (int i = from; i < program.lineCount(); ++i) {
        const QRegularExpressionMatch match = told.match(program.lines().at(i));
        if (match.hasMatch()) counts.emplace_back(match.captured(2), match.captured(1).toLongLong());
    }
    return counts;
}

// Looks only at the lines already read and does not wait for more.
bool RecordingRun::said(const QString& start, int from) const {
    for (int i = from; i < program.lineCount(); ++i) {
        if (program.lines().at(i).startsWith(start)) return true;
    }
    return false;
}

long long RecordingRun::toldTotal(int from) const {
    long long total = 0;
    for (const auto& [file, count] : toldNotIn(from)) total += count;
    return total;
}

// The result goes through a pointer because gtest's fatal assertions need a function that returns
// void. The number of files is asserted first, since an empty list has no first entry.
void RecordingRun::readOneWholeFile(LogRecords* records) const {
    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    *records = readLog(files.first());
    EXPECT_FALSE(records->endsInsideRecord);
    EXPECT_EQ(records->refusedLines, 0);
    ASSERT_FALSE(records->timestamps.empty());
}

// With 100 scans sent from the first record on and 90 of them in the file, `missing` becomes 10.
// It is left unset when a fatal assertion stops the function.
void RecordingRun::expectOneFileOfTheFirstScans(long long* missing) const {
    LogRecords records;
    ASSERT_NO_FATAL_FAILURE(readOneWholeFile(&records));
    const std::vector<std::int64_t> sentStamps = sentFrom(records.timestamps.front());
    // Needed before the comparison too: std::equal reads as many stamps from sentStamps as the
    // file has records. A first record that matches no scan sent gives an empty list and fails
    // here.
    ASSERT_LT(records.timestamps.size(), sentStamps.size()) << "the disk was not behind";
    EXPECT_TRUE(std::equal(records.timestamps.begin(), records.timestamps.end(), sentStamps.begin()))
        << "the file holds the first scans sent, in order";
    *missing = static_cast<long long>(sentStamps.size() - records.timestamps.size());
}

}  // namespace hostprocess
