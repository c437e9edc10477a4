/*
 * Holds the loaded log and the index of the shown record, and replays records by sending them to
 * the latest-scan notifier. Moves, jumps and playback all show a record through updateLog().
 * play() is a coroutine loop that waits out the gap between two records and then shows the next;
 * pause() raises _stopRequested and waits until that loop has left the playing state. Waiting
 * coroutines are listed in _sleepers so that the destructor can resume them, and they keep a copy
 * of _alive to learn whether the members may still be used.
 */
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"

#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "File/QlxLog/LogRecordListExtension.h"
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"

namespace app {

// Without a wait function, the timer-based Sleep is used; a caller can pass its own to control how
// time passes. An empty layerCount is allowed and counts as one layer.
LogPlayerNotifier::LogPlayerNotifier(qor::MeasurementDataNotifier& latestScan, std::function<int()> layerCount,
                                     Wait wait)
    : _latestScan(latestScan), _layerCount(std::move(layerCount)), _wait(std::move(wait)) {
    if (!_wait) {
        _wait = [this](std::chrono::milliseconds duration) -> QCoro::Task<> { co_await Sleep{this, duration}; };
    }
}

// The order matters: _alive is cleared first so that resumed coroutines see it, and the timers go
// before the handles are resumed so that none can wake a finished coroutine. The list is moved to
// a local so that the loop does not walk a member the coroutines can reach.
LogPlayerNotifier::~LogPlayerNotifier() {
    *_alive = false;
    _timers.reset();
    // Every waiter sees the player gone and returns without touching it.
    const std::vector<std::coroutine_handle<>> sleepers = std::move(_sleepers);
    _sleepers.clear();
    for (std::coroutine_handle<> handle : sleepers) handle.resume();
}

// The timer has _timers as its context object, so deleting that object cancels the wake-up. A
// duration of zero still resumes from the event loop and not from within this call.
void LogPlayerNotifier::Sleep::await_suspend(std::coroutine_handle<> handle) {
    owner->_sleepers.push_back(handle);
    LogPlayerNotifier* player = owner;
    QTimer::singleShot(duration, player->_timers.get(), [player, handle] { player->wake(handle); });
}

// The handle is removed before resuming, because the coroutine may sleep again at once and add
// itself to the same list. Resuming is the last step, as the coroutine may run any amount of code.
void LogPlayerNotifier::wake(std::coroutine_handle<> handle) {
    const auto found = std::find(_sleepers.begin(), _sleepers.end(), handle);
    if (found == _sleepers.end()) return;
    _sleepers.erase(found);
    handle.resume();
}

// If playback is running, play() finds the state changed after its present wait and ends without
// showing another record.
void LogPlayerNotifier::initialize() {
    _logFilePath.clear();
    _scanCycle = kDefaultScanCycle;
    _data = LogData::initialValue();
    _currentIndex = 0;
    _state = LogPlayerState::notLoaded;
    notify();
}

void LogPlayerNotifier::setState(LogPlayerState state) {
    _state = state;
    notify();
}

// A path not ending in exactly ".qlx" is ignored without a notification, so "scan.QLX" changes
// nothing. An empty path is accepted and also sets the loading state.
void LogPlayerNotifier::setLogFilePath(const QString& path) {
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".qlx"), Qt::CaseSensitive)) return;
    _logFilePath = path;
    _state = LogPlayerState::loading;
    notify();
}

void LogPlayerNotifier::setCanSelectFile(bool can) {
    _canSelectFile = can;
    notify();
}

void LogPlayerNotifier::setScanCycle(int msec) {
    _scanCycle = msec;
    notify();
}

void LogPlayerNotifier::setData(LogData data) {
    _data = std::move(data);
    // The old position is kept when it still fits: index 12 stays in a log of 20 records and
    // becomes 0 in one of 10.
    if (_currentIndex >= _data.length()) _currentIndex = 0;
    _state = LogPlayerState::ready;
    notify();
}

// Judged by the first record alone; an empty log counts as not distance-only.
bool LogPlayerNotifier::isDistanceOnly() const {
    return !_data.isEmpty() && _data[0].measurementData.intensity.size() == 0;
}

// Shows a record together with the newest earlier scan of each other layer, so that all layers fit
// the same moment. With 3 layers and records of layers 0, 1, 2, 0, 1, index 4 collects layers 1,
// 0, 2 from indexes 4, 3, 2 and sends them in the order 2, 0, 1. An index outside the log is
// ignored.
void LogPlayerNotifier::updateLog(int index, bool tableScroll) {
    if (index < 0 || index >= _data.length()) return;
    _currentIndex = index;
    notify();
    if (tableScroll) _scroll.notify(index);

    const int layers = std::max(1, _layerCount ? _layerCount() : 1);
    const qor::MeasurementData& current = _data[index].measurementData;
    std::vector<qor::MeasurementData> scans{current};
    const auto hasLayer = [&scans](int layer) {
        return std::any_of(scans.begin(), scans.end(), [layer](const auto& s) { return s.layer == layer; });
    };
    // Walking backwards means the first scan met for a layer is its newest. The loop stops as soon
    // as there are enough layers, so it seldom goes far in a log that cycles through them.
    for (int i = index - 1; i >= 0 && static_cast<int>(scans.size()) < layers; --i) {
        const qor::MeasurementData& earlier = _data[i].measurementData;
        if (!hasLayer(earlier.layer)) scans.push_back(earlier);
    }
    // Near the start of the log some layers have no earlier scan. They get all-zero ranges as long
    // as the current one, so that scans from a later position do not stay on display after a jump
    // back.
    if (static_cast<int>(scans.size()) < layers) {
        const qor::MeasurementType type =
            isDistanceOnly() ? qor::MeasurementType::distance : qor::MeasurementType::distanceIntensity;
        for (int layer = 0; layer < layers; ++layer) {
            if (hasLayer(layer)) continue;
            scans.push_back(qor::MeasurementData{.type = type,
                                                 .areaNumber = current.areaNumber,
                                                 .layer = layer,
                                                 .range = std::vector<int>(current.range.size(), 0)});
        }
    }
    // The shown record goes last, so it is the latest scan when this returns.
    for (auto it = scans.rbegin(); it != scans.rend(); ++it) _latestScan.update(*it);
}

void LogPlayerNotifier::goToEnd() {
    if (!_data.isEmpty()) updateLog(_data.length() - 1);
}

void LogPlayerNotifier::toNext() {
    // Does nothing on the last record, nor on an empty log, where the test is 0 < -1.
    if (_currentIndex < _data.length() - 1) updateLog(_currentIndex + 1);
}

void LogPlayerNotifier::toPrevious() {
    if (_currentIndex > 0) updateLog(_currentIndex - 1);
}

std::chrono::milliseconds LogPlayerNotifier::pollInterval() const {
    // A log whose header gives no usable cycle (0 or less) must not make the
    // polls spin: such a cycle counts as the default one; long cycles are sliced.
    const int cycle = _scanCycle > 0 ? _scanCycle : kDefaultScanCycle;
    return std::min(std::chrono::milliseconds(cycle), kWaitSlice);
}

QCoro::Task<> LogPlayerNotifier::waitGap(std::chrono::milliseconds gap) {
    // The copy outlives the player, so the flag can be read after a wait in which the player was
    // destroyed. It is tested before _stopRequested, which is a member and gone by then.
    const std::shared_ptr<bool> alive = _alive;
    gap = std::clamp(gap, std::chrono::milliseconds(0), kMaxGap);
    if (gap.count() == 0) {
        // Records with equal (or falling) timestamps still go through the event loop.
        co_await _wait(gap);
        co_return;
    }
    // Cutting the gap into slices lets a stop request or the player's end take effect within one
    // slice, not after the whole gap.
    while (gap.count() > 0 && *alive && !_stopRequested) {
        const std::chrono::milliseconds slice = std::min(gap, kWaitSlice);
        co_await _wait(slice);
        gap -= slice;
    }
}

// Runs only from the ready state, so a second call during playback does nothing. On the last
// record it starts over; a log with a single record goes to playing and straight back to ready.
QCoro::Task<> LogPlayerNotifier::play() {
    if (_state != LogPlayerState::ready) co_return;
    const std::shared_ptr<bool> alive = _alive;
    if (_currentIndex >= _data.length() - 1) returnToStart();
    _state = LogPlayerState::playing;
    notify();
    while (!_stopRequested) {
        if (_currentIndex >= _data.length() - 1) break;
        const int cycle = _scanCycle > 0 ? _scanCycle : kDefaultScanCycle;
        const std::int64_t gap = qor::LogRecordListExtension::getDiffTime(_data.records(), cycle, _currentIndex);
        // The gap is limited as a 64-bit number first: a negative one becomes 0, and a very long
        // pause in the log is cut to kMaxGap.
        co_await waitGap(std::chrono::milliseconds(std::max<std::int64_t>(0, std::min<std::int64_t>(gap, kMaxGap.count()))));
        // Has to come before the state test, since no member may be read once the player is gone.
        if (!*alive) co_return;
        if (_state != LogPlayerState::playing) co_return;  // unloaded meanwhile
        // The table is not scrolled for each played record; the scroll after the loop brings it to
        // the final one. A stop request shortens the wait, but the next record is still shown
        // before the loop ends.
        updateLog(_currentIndex + 1, false);
    }
    // The stop request is used up here, so a play pressed before the pausing side has
    // seen the player stop is not ended at once by the same request.
    _stopRequested = false;
    _state = LogPlayerState::ready;
    notify();
    _scroll.notify(_currentIndex);
}

// Returns once playback has really stopped, so a caller can then set a position without the loop
// moving it on. Does nothing unless playing.
QCoro::Task<> LogPlayerNotifier::pause() {
    if (_state != LogPlayerState::playing) co_return;
    const std::shared_ptr<bool> alive = _alive;
    _stopRequested = true;
    while (_state == LogPlayerState::playing) {
        co_await _wait(pollInterval());
        if (!*alive) co_return;
    }
    // play() leaves the flag set when it ends because the log was unloaded; clearing it here keeps
    // the next play from stopping at once.
    _stopRequested = false;
}

// The target is found before pausing, so it is measured from the record shown at the press and not
// from where playback stops. With detections 0, 0, 4, 4 index 0 leads to 2; from 2 there is no
// further change and the last record is taken.
QCoro::Task<> LogPlayerNotifier::jumpToNextOutputChange() {
    if (_data.isEmpty()) co_return;
    const std::shared_ptr<bool> alive = _alive;
    const int last = _data.length() - 1;
    const int d = _data[_currentIndex].measurementData.detection;
    int target = _currentIndex;
    while (_data[target].measurementData.detection == d && target < last) ++target;
    co_await pause();
    if (!*alive) co_return;
    updateLog(target);
}

// Stops on the nearest earlier record that differs, which is the end of the previous run and not
// its start: with detections 0, 0, 4, 4 index 3 leads to 1. Without a change it reaches record 0.
QCoro::Task<> LogPlayerNotifier::jumpToPreviousOutputChange() {
    if (_data.isEmpty()) co_return;
    const std::shared_ptr<bool> alive = _alive;
    const int d = _data[_currentIndex].measurementData.detection;
    int target = _currentIndex;
    while (_data[target].measurementData.detection == d && target > 0) --target;
    co_await pause();
    if (!*alive) co_return;
    updateLog(target);
}

int LogPlayerNotifier::searchClosestIndexFromTimeStamp(std::int64_t timestamp) const {
    return searchClosestIndex(_data.records(), timestamp);
}

int LogPlayerNotifier::searchClosestIndex(std::span<const qor::LogRecord> records, std::int64_t t) {
    if (records.empty()) return 0;
    const auto stamp = [&records](std::size_t i) { return records[i].measurementData.timestamp; };
    const std::size_t last = records.size() - 1;
    const auto distance = [](std::int64_t a, std::int64_t b) {
        // Timestamps come from a file: take the difference without overflow.
        return a >= b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                      : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
    };
    // When the last stamp is above the first, all records are compared, so single stamps out of
    // order do no harm. The strict comparison keeps the earlier record on a tie: stamps 100 and
    // 200 with t = 150 give index 0.
    if (stamp(0) < stamp(last)) {
        std::size_t best = 0;
        for (std::size_t i = 1; i <= last; ++i) {
            if (distance(stamp(i), t) < distance(stamp(best), t)) best = i;
        }
        return static_cast<int>(best);
    }
    // Otherwise, which includes a single record, only the first stamp above t and the one before
    // it are weighed. With no stamp above t the last index is returned.
    std::size_t i = 0;
    while (i <= last && stamp(i) <= t) ++i;
    if (i > last) return static_cast<int>(last);
    if (i == 0) return 0;
    return static_cast<int>(distance(stamp(i), t) < distance(t, stamp(i - 1)) ? i : i - 1);
}

}  // namespace app
