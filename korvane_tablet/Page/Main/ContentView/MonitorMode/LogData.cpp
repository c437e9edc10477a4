#include "Page/Main/ContentView/MonitorMode/LogData.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {

using Records = std::vector<qor::LogRecord>;

// Hands the free memory of the process's heaps back to the system. Loading a log moves
// a lot of text through the heaps of the threads that read and parse it; once the
// load has ended that memory lies free, and an allocator that keeps the free ends of
// its heaps for reuse would hold it for as long as the log is loaded.
void trimHeap() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// Set once the release worker has ended (at the process's end): records dropped
// later go at once.
constinit std::atomic<bool> releaseEnded{false};

// Frees the records of logs no longer held, one after the other, on a thread of its
// own: the scans of a large log take a long while to give back, and the window thread
// that drops the log must not wait for it. Once nothing more waits it trims the heaps,
// which a log just loaded asks for as well. At the process's end it frees what waits
// and ends.
class LogRelease {
public:
    static LogRelease& instance() {
        static LogRelease release;
        return release;
    }

    // False when no worker runs (it could not be started or has ended): the caller
    // frees the records itself. Null records only ask for the heap to be trimmed.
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
            const bool last = _waiting.empty();
            lock.unlock();
            delete records;
            if (last) trimHeap();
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
    : _records(std::shared_ptr<const Records>(new Records(std::move(records)), &release)) {
    // A log's records are complete: whatever its loading used on the way can go.
    if (!_records->empty() && !releaseEnded) LogRelease::instance().hand(nullptr);
}

}  // namespace app
