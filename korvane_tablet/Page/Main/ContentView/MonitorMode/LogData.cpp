#include "Page/Main/ContentView/MonitorMode/LogData.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace app {

namespace {

using Records = std::vector<qor::LogRecord>;

// Set once the release worker has ended (at the process's end): records dropped
// later go at once.
constinit std::atomic<bool> releaseEnded{false};

// Frees the records of logs no longer held, one after the other, on a thread of its
// own: the scans of a large log take a long while to give back, and the window thread
// that drops the log must not wait for it. At the process's end it frees what waits
// and ends.
class LogRelease {
public:
    static LogRelease& instance() {
        static LogRelease release;
        return release;
    }

    // False when no worker runs (it could not be started or has ended): the caller
    // frees the records itself.
    bool hand(const Records* records) {
        std::lock_guard lock(_lock);
        if (!_worker.joinable()) return false;
        _waiting.push_back(records);
        _wake.notify_one();
        return true;
    }

    ~LogRelease() {
        {
            std::lock_guard lock(_lock);
            _end = true;
            _wake.notify_one();
        }
        if (_worker.joinable()) _worker.join();
        releaseEnded = true;
    }

    LogRelease(const LogRelease&) = delete;
    LogRelease& operator=(const LogRelease&) = delete;

private:
    LogRelease() {
        try {
            _worker = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // No thread: every log is freed where it is dropped.
        }
    }

    void run() {
        std::unique_lock lock(_lock);
        for (;;) {
            _wake.wait(lock, [this] { return _end || !_waiting.empty(); });
            if (_waiting.empty()) return;
            const Records* records = _waiting.front();
            _waiting.pop_front();
            lock.unlock();
            delete records;
            lock.lock();
        }
    }

    std::mutex _lock;
    std::condition_variable _wake;  // with _lock
    std::deque<const Records*> _waiting;
    bool _end = false;
    std::thread _worker;
};

void release(const Records* records) {
    if (records->empty() || releaseEnded || !LogRelease::instance().hand(records)) delete records;
}

}  // namespace

LogData::LogData(std::vector<qor::LogRecord> records)
    : _records(std::shared_ptr<const Records>(new Records(std::move(records)), &release)) {}

}  // namespace app
