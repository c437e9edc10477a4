#include "Common/StepWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qor {

namespace {

// Steps [first, last] of run `run` of `runs` over [from, to]; first > last for an empty run.
std::pair<int, int> runSteps(int from, int to, int runs, int run) {
    const long long span = static_cast<long long>(to) - from + 1;
    return {from + static_cast<int>(span * run / runs), from + static_cast<int>(span * (run + 1) / runs) - 1};
}

struct Job {
    int from = 0;
    int to = 0;
    int runs = 0;
    const std::function<void(int, int)>* work = nullptr;
    std::atomic<int> next = 0;
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    std::exception_ptr error;

    // Takes the next run and does it; false when none is left.
    bool takeOne() {
        const int run = next.fetch_add(1, std::memory_order_relaxed);
        if (run >= runs) {
            return false;
        }
        const auto [first, last] = runSteps(from, to, runs, run);
        std::exception_ptr thrown;
        if (first <= last) {
            try {
                (*work)(first, last);
            } catch (...) {
                thrown = std::current_exception();
            }
        }
        const std::lock_guard lock(mutex);
        if (thrown && !error) {
            error = thrown;
        }
        if (++done == runs) {
            finished.notify_all();
        }
        return true;
    }
};

class Pool {
public:
    Pool() {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::min(cores > 1 ? cores - 1 : 0U, 7U);
        _threads.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            _threads.emplace_back([this] { serve(); });
        }
    }

    ~Pool() {
        {
            const std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        for (std::thread& thread : _threads) {
            thread.join();
        }
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    unsigned size() const { return static_cast<unsigned>(_threads.size()); }

    void run(const std::shared_ptr<Job>& job) {
        {
            const std::lock_guard lock(_mutex);
            _jobs.push_back(job);
        }
        _wake.notify_all();
        while (job->takeOne()) {
        }
        {
            std::unique_lock lock(job->mutex);
            job->finished.wait(lock, [&job] { return job->done == job->runs; });
        }
        const std::lock_guard lock(_mutex);
        std::erase(_jobs, job);
    }

private:
    void serve() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] {
                    return _stop || std::any_of(_jobs.begin(), _jobs.end(), [](const std::shared_ptr<Job>& j) {
                               return j->next.load(std::memory_order_relaxed) < j->runs;
                           });
                });
                if (_stop) {
                    return;
                }
                for (const std::shared_ptr<Job>& j : _jobs) {
                    if (j->next.load(std::memory_order_relaxed) < j->runs) {
                        job = j;
                        break;
                    }
                }
            }
            // Another thread may have taken the last run since the wake-up.
            while (job && job->takeOne()) {
            }
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Job>> _jobs;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

// The run count a ForcedRuns holds; 0: as asked.
std::atomic<int> forcedRunCount{0};

}  // namespace

StepWorkers::ForcedRuns::ForcedRuns(int runs) : _previous(forcedRunCount.exchange(std::max(1, runs))) {}

StepWorkers::ForcedRuns::~ForcedRuns() { forcedRunCount.store(_previous); }

unsigned StepWorkers::helpers() { return pool().size(); }

void StepWorkers::forEachRun(int from, int to, int runs, const std::function<void(int, int)>& work) {
    if (from > to) {
        return;
    }
    const int forced = forcedRunCount.load();
    runs = std::max(1, forced > 0 ? forced : runs);
    if (runs == 1 || pool().size() == 0) {
        // The same runs, one after the other.
        for (int run = 0; run < runs; ++run) {
            const auto [first, last] = runSteps(from, to, runs, run);
            if (first <= last) {
                work(first, last);
            }
        }
        return;
    }
    auto job = std::make_shared<Job>();
    job->from = from;
    job->to = to;
    job->runs = runs;
    job->work = &work;
    pool().run(job);
    if (job->error) {
        std::rethrow_exception(job->error);
    }
}

}  // namespace qor
