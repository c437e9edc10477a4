#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <QCoroTask>

#include "Common/Signal.h"
#include "Page/Main/ContentView/MonitorMode/LogData.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerState.h"

namespace qor {
class MeasurementDataNotifier;
}

namespace app {

// The observable state of the scan-log player and its playback. Showing a record
// publishes it as the latest scan (the same holder live measurement fills), so
// every view that draws the live scan draws the replayed one.
//
// Playback runs on the event loop. Waits go through an injectable wait function
// so tests can drive the clock; a recorded gap is played for at most kMaxGap,
// and it is waited in slices so that a pause takes effect within one slice.
class LogPlayerNotifier {
public:
    using Wait = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    // Longest recorded gap between two records played in real time.
    static constexpr std::chrono::milliseconds kMaxGap{1000};
    // Longest single wait; a stop request is looked at between slices.
    static constexpr std::chrono::milliseconds kWaitSlice{100};
    static constexpr int kDefaultScanCycle = 25;

    // latestScan: the latest-scan holder of the sensor controller; layerCount: the
    // number of layers of the area edit model; wait: a timed wait (the event loop's
    // timer when empty).
    LogPlayerNotifier(qor::MeasurementDataNotifier& latestScan, std::function<int()> layerCount,
                      Wait wait = {});
    LogPlayerNotifier(const LogPlayerNotifier&) = delete;
    LogPlayerNotifier& operator=(const LogPlayerNotifier&) = delete;
    // Ends every playback wait still pending, so no coroutine is left suspended on a
    // timer that will never fire (the window can close while a log plays).
    ~LogPlayerNotifier();

    void initialize();

    qint64 fileSize() const { return _fileSize; }
    void setFileSize(qint64 size) { _fileSize = size; }

    LogPlayerState state() const { return _state; }
    void setState(LogPlayerState state);
    bool isLoaded() const { return _state == LogPlayerState::ready || _state == LogPlayerState::playing; }

    const QString& logFilePath() const { return _logFilePath; }
    // Takes "" or a path ending ".qlx" (then the state becomes loading); ignores others.
    void setLogFilePath(const QString& path);

    bool canSelectFile() const { return _canSelectFile; }
    void setCanSelectFile(bool can);

    int scanCycle() const { return _scanCycle; }
    void setScanCycle(int msec);

    const LogData& data() const { return _data; }
    // Stores the records; the state becomes ready.
    void setData(LogData data);

    int currentIndex() const { return _currentIndex; }
    bool stopRequested() const { return _stopRequested; }
    bool isDistanceOnly() const;

    // Shows record index (out of range: nothing); tableScroll puts its row at the top.
    void updateLog(int index, bool tableScroll = true);
    QCoro::Task<> play();
    QCoro::Task<> pause();
    void returnToStart() { updateLog(0); }
    void goToEnd();
    void toNext();
    void toPrevious();
    // Pause, then show the first later record whose detection differs (or the last).
    QCoro::Task<> jumpToNextOutputChange();
    // Pause, then show the nearest earlier record whose detection differs (or the first).
    QCoro::Task<> jumpToPreviousOutputChange();

    int searchClosestIndexFromTimeStamp(std::int64_t timestamp) const;
    static int searchClosestIndex(std::span<const qor::LogRecord> records, std::int64_t timestamp);

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }
    // The table's scroll controller: the row to put at the top of the visible list.
    [[nodiscard]] qor::Subscription listenTableScroll(std::function<void(int)> listener) {
        return _scroll.listen(std::move(listener));
    }

private:
    // The default timed wait: a timer on the event loop that the destructor can end early.
    struct Sleep {
        LogPlayerNotifier* owner;
        std::chrono::milliseconds duration;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}
    };
    void wake(std::coroutine_handle<> handle);

    std::chrono::milliseconds pollInterval() const;
    QCoro::Task<> waitGap(std::chrono::milliseconds gap);
    void notify() { _changed.notify(); }

    qor::MeasurementDataNotifier& _latestScan;
    std::function<int()> _layerCount;
    Wait _wait;
    qint64 _fileSize = 0;
    LogPlayerState _state = LogPlayerState::notLoaded;
    QString _logFilePath;
    bool _canSelectFile = true;
    int _scanCycle = kDefaultScanCycle;
    LogData _data;
    int _currentIndex = 0;
    bool _stopRequested = false;
    qor::Signal<> _changed;
    qor::Signal<int> _scroll;
    // Looked at after every wait: the player may go while a playback coroutine waits.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Owns the timers of the pending default waits; the suspended waiters.
    std::unique_ptr<QObject> _timers = std::make_unique<QObject>();
    std::vector<std::coroutine_handle<>> _sleepers;
};

}  // namespace app
