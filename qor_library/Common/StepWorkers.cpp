/*
 * Splits a span of integer steps into consecutive runs that the calling thread and a process-wide
 * pool work off together. forEachRun publishes a Job to the pool, takes runs from it alongside the
 * workers and waits until all are counted as done. forEachShare builds on it: each run gets a
 * Steps over shares held in atomics, drains its own and may then steal from others. A live
 * ForcedRuns overrides the run count of both.
 */
#include "Common/StepWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qor {

namespace {

// Steps [first, last] of run `run` of `runs` over [from, to]; first > last for an empty run.
std::pair<int, int> runSteps(int from, int to, int runs, int run) {
    // Widened before subtracting, since the span of two ints may not fit an int. Ten steps from 0
    // in 3 runs give [0, 2], [3, 5] and [6, 9]: each run starts right after the one before it.
    const long long span = static_cast<long long>(to) - from + 1;
    return {from + static_cast<int>(span * run / runs), from + static_cast<int>(span * (run + 1) / runs) - 1};
}

// Shared ownership lets a worker still poll a job whose caller has already returned; it then finds
// no run left. The work pointer refers to the caller's function, so it may be used only for a run
// not yet counted in done.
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
        // Hands each run number to one thread. The counter goes on past runs when threads poll a
        // finished job, hence the test with >=.
        const int run = next.fetch_add(1, std::memory_order_relaxed);
        if (run >= runs) {
            return false;
        }
        const auto [first, last] = runSteps(from, to, runs, run);
        std::exception_ptr thrown;
        // With more runs than steps some are empty: 2 steps in 3 runs give [0, -1], [0, 0] and [1,
        // 1]. An empty run skips the work but must still be counted below.
        if (first <= last) {
            try {
                (*work)(first, last);
            } catch (...) {
                // Kept instead of propagated: an exception leaving a worker's thread function
                // would end the process, and one leaving the caller here would skip the count that
                // the wait relies on.
                thrown = std::current_exception();
            }
        }
        const std::lock_guard lock(mutex);
        if (thrown && !error) {
            error = thrown;
        }
        // Counted under the mutex the caller waits with, so the last notification cannot fall
        // between its test and its sleep.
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
        // Leaves one core for the caller and caps the pool at seven: 4 cores give 3 threads, 16
        // give 7. An unknown core count is reported as 0 and gives none.
        const unsigned count = std::min(cores > 1 ? cores - 1 : 0U, 7U);
        _threads.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            _threads.emplace_back([this] { serve(); });
        }
    }

    ~Pool() {
        {
            // Set under the mutex, so a worker that has just found nothing to do cannot miss the
            // wake-up and leave join waiting.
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
            // No run left to take does not mean that all have ended; workers may still be inside
            // work, which lives in the caller's frame.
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
                // Exhausted jobs stay listed until their caller erases them; testing for runs left
                // keeps workers from spinning on those.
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
    // Threads start at the first call and are joined when the static is destroyed at exit.
    static Pool instance;
    return instance;
}

// The run count a ForcedRuns holds; 0: as asked.
std::atomic<int> forcedRunCount{0};

}  // namespace

// Raised to at least 1 because 0 stands for no forcing. The previous value is put back on
// destruction, so nested instances must end in reverse order.
StepWorkers::ForcedRuns::ForcedRuns(int runs) : _previous(forcedRunCount.exchange(std::max(1, runs))) {}

StepWorkers::ForcedRuns::~ForcedRuns() { forcedRunCount.store(_previous); }

unsigned StepWorkers::helpers() { return pool().size(); }

int StepWorkers::runCount(int runs) {
    const int forced = forcedRunCount.load();
    return std::max(1, forced > 0 ? forced : runs);
}

// Each share as the offset of its next step from `from` (high half) and one past its last (low
// half); a run takes from the front of its own share, a thief cuts the back off another's, both
// by compare and swap, so each step goes to exactly one run. (Only the owner of an empty share
// stores into it, and no thief cuts an empty share.)
struct StepWorkers::Steps::Shared {
    int from = 0;
    int count = 0;
    int minStolen = 1;
    std::uint32_t batch = 1;
    bool stealing = false;
    std::unique_ptr<std::atomic<std::uint64_t>[]> shares;

    // Both bounds sit in one word so that a single compare and swap checks and changes them
    // together.
    static std::uint64_t pack(std::uint32_t next, std::uint32_t end) { return (std::uint64_t{next} << 32) | end; }
};

StepWorkers::Steps::Steps(Shared& shared, int firstShare, int lastShare)
    : _shared(shared), _share(firstShare), _lastShare(lastShare) {}

bool StepWorkers::Steps::takeFrom(int share, int& first, int& last) {
    std::atomic<std::uint64_t>& slot = _shared.shares[static_cast<std::size_t>(share)];
    std::uint64_t current = slot.load(std::memory_order_relaxed);
    for (;;) {
        const auto next = static_cast<std::uint32_t>(current >> 32);
        const auto end = static_cast<std::uint32_t>(current);
        if (next >= end) {
            return false;
        }
        const std::uint32_t taken = std::min(end - next, _shared.batch);
        // On failure current is reloaded with the share's present value, so the next pass respects
        // what a thief has cut off.
        if (slot.compare_exchange_weak(current, Shared::pack(next + taken, end), std::memory_order_relaxed)) {
            first = _shared.from + static_cast<int>(next);
            last = _shared.from + static_cast<int>(next + taken - 1);
            return true;
        }
    }
}

bool StepWorkers::Steps::steal() {
    for (;;) {
        int victim = -1;
        std::uint64_t seen = 0;
        // One below the threshold, because the search asks for strictly more. The floor of 2 steps
        // makes sure that the owner keeps at least one.
        std::uint32_t most = static_cast<std::uint32_t>(std::max(_shared.minStolen, 2)) - 1;
        for (int s = 0; s < _shared.count; ++s) {
            const std::uint64_t value = _shared.shares[static_cast<std::size_t>(s)].load(std::memory_order_relaxed);
            const auto next = static_cast<std::uint32_t>(value >> 32);
            const auto end = static_cast<std::uint32_t>(value);
            if (s != _share && end > next && end - next > most) {
                most = end - next;
                victim = s;
                seen = value;
            }
        }
        if (victim < 0) {
            return false;
        }
        const auto next = static_cast<std::uint32_t>(seen >> 32);
        const auto end = static_cast<std::uint32_t>(seen);
        // For next 10 and end 17 the cut is 13: the owner keeps offsets 10 to 12 and the thief
        // gets 13 to 16.
        const std::uint32_t cut = next + (end - next) / 2;
        // Succeeds only if the share is unchanged since the scan; otherwise the whole search
        // starts again with fresh values.
        if (_shared.shares[static_cast<std::size_t>(victim)].compare_exchange_strong(seen, Shared::pack(next, cut),
                                                                                     std::memory_order_relaxed)) {
            // A plain store is enough, as this run's share is empty and thieves pass over empty
            // shares. Until it lands the stolen steps are in no share, so another thief may find
            // nothing and stop.
            _shared.shares[static_cast<std::size_t>(_share)].store(Shared::pack(cut, end), std::memory_order_relaxed);
            return true;
        }
    }
}

bool StepWorkers::Steps::next(int& first, int& last) {
    for (;;) {
        if (takeFrom(_share, first, last)) {
            // False for the first batch and after a jump to stolen steps; crossing into the
            // adjoining share keeps it true if nothing was cut off between.
            _follows = _any && first == _previous + 1;
            _any = true;
            _previous = last;
            return true;
        }
        if (_share < _lastShare) {
            ++_share;
        } else if (!_shared.stealing || !steal()) {
            return false;
        }
    }
}

void StepWorkers::forEachShare(int from, int to, int shares, int batch, int minStolen,
                               const std::function<void(Steps&)>& work) {
    if (from > to) {
        return;
    }
    const long long span = static_cast<long long>(to) - from + 1;
    if (span > std::numeric_limits<std::int32_t>::max()) {
        // Offsets within a share take 32 bits: a span of more steps goes in two halves.
        const int middle = static_cast<int>(from + span / 2);
        // The halves run one after the other, and a half that is still too long splits again. The
        // full int range thus ends up as four parts.
        forEachShare(from, middle - 1, shares, batch, minStolen, work);
        forEachShare(middle, to, shares, batch, minStolen, work);
        return;
    }
    Steps::Shared shared;
    shared.from = from;
    // Never more shares than steps, so each starts with at least one.
    shared.count = static_cast<int>(std::min<long long>(runCount(shares), span));
    shared.minStolen = std::max(1, minStolen);
    shared.batch = static_cast<std::uint32_t>(std::max(1, batch));
    // Without helpers the runs go one after the other, and the first would otherwise steal from
    // shares whose turn is yet to come.
    shared.stealing = shared.count > 1 && pool().size() > 0;
    shared.shares = std::make_unique<std::atomic<std::uint64_t>[]>(static_cast<std::size_t>(shared.count));
    for (int s = 0; s < shared.count; ++s) {
        const auto [first, last] = runSteps(0, static_cast<int>(span - 1), shared.count, s);
        // Offsets count from 0 whatever the sign of from, and the stored end is one past the last
        // step.
        shared.shares[static_cast<std::size_t>(s)].store(
            Steps::Shared::pack(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last + 1)));
    }
    forEachRun(0, shared.count - 1, shared.count, [&shared, &work](int first, int last) {
        Steps steps(shared, first, last);
        work(steps);
    });
}

void StepWorkers::forEachRun(int from, int to, int runs, const std::function<void(int, int)>& work) {
    if (from > to) {
        return;
    }
    runs = runCount(runs);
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
    // Read without the lock: the wait has seen every run counted, and error is written only before
    // a run's count.
    if (job->error) {
        std::rethrow_exception(job->error);
    }
}

}  // namespace qor
