#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace app {

// Gives things back one after the other on a thread of its own, so that the thread that
// lets them go does not wait for it. `give` runs on the worker for each thing handed,
// told whether nothing else waits behind it. At its end the worker gives back what
// waits, ends, and sets `ended`: a caller that finds it set (the process is ending and
// the worker may be gone) gives back the thing itself.
template <typename Thing>
class ReleaseWorker {
public:
    using Give = std::function<void(Thing, bool last)>;

    ReleaseWorker(Give give, std::atomic<bool>& ended) : _give(std::move(give)), _ended(ended) {
        try {
            _worker = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // No thread: every thing is given back where it is let go.
        }
    }

    ~ReleaseWorker() {
        {
            std::lock_guard lock(_lock);
            _end = true;
            _wake.notify_one();
        }
        if (_worker.joinable()) _worker.join();
        _ended = true;
    }

    ReleaseWorker(const ReleaseWorker&) = delete;
    ReleaseWorker& operator=(const ReleaseWorker&) = delete;

    // False when no worker runs (it could not be started or has ended): the caller gives
    // the thing back itself.
    bool hand(Thing thing) {
        std::lock_guard lock(_lock);
        if (!_worker.joinable() || _end) return false;
        _waiting.push_back(std::move(thing));
        _wake.notify_one();
        return true;
    }

private:
    void run() {
        std::unique_lock lock(_lock);
        for (;;) {
            _wake.wait(lock, [this] { return _end || !_waiting.empty(); });
            if (_waiting.empty()) return;
            Thing thing = std::move(_waiting.front());
            _waiting.pop_front();
            const bool last = _waiting.empty();
            lock.unlock();
            _give(std::move(thing), last);
            lock.lock();
        }
    }

    Give _give;
    std::atomic<bool>& _ended;
    std::mutex _lock;
    std::condition_variable _wake;  // with _lock
    std::deque<Thing> _waiting;
    bool _end = false;
    std::thread _worker;
};

}  // namespace app
