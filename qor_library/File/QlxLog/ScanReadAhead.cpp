#include "File/QlxLog/ScanReadAhead.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <tuple>

#include "File/QlxLog/Body.h"

namespace qor {

ScanReadAhead::ScanReadAhead(unsigned helpers, long long waitNanosecondsPerByte)
    : _waitNanosecondsPerByte(waitNanosecondsPerByte) {
    for (unsigned i = 0; i < helpers; ++i) _threads.emplace_back([this] { run(); });
}

ScanReadAhead::~ScanReadAhead() {
    clear();
    _stop.store(true);
    _generation.fetch_add(1, std::memory_order_seq_cst);
    _generation.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

std::shared_ptr<ScanReadAhead::Jobs> ScanReadAhead::makeJobs(std::span<const std::string_view> lines,
                                                             const Body& body, ScanStorageSupply* storage) const {
    if (_threads.empty()) return nullptr;
    auto jobs = std::make_shared<Jobs>();
    const char* last = nullptr;
    std::size_t count = 0;
    for (const std::string_view line : lines) {
        if (line.size() >= kMinLineBytes && (last == nullptr || std::less<const char*>()(last, line.data()))) {
            ++count;
            last = line.data();
        }
    }
    if (count == 0) return nullptr;
    // Jobs hold atomics: made in place, never moved.
    jobs->jobs = std::vector<Job>(count);
    last = nullptr;
    std::size_t k = 0;
    for (const std::string_view line : lines) {
        // Kept in the order of their places, so that find can search them.
        if (line.size() >= kMinLineBytes && (last == nullptr || std::less<const char*>()(last, line.data()))) {
            jobs->jobs[k++].line = line;
            last = line.data();
        }
    }
    jobs->body = &body;
    jobs->storage = storage;
    return jobs;
}

void ScanReadAhead::read(std::span<const std::string_view> lines, const Body& body, ScanStorageSupply* storage) {
    clear();
    readNext(lines, body, storage);
    advance();
}

void ScanReadAhead::readNext(std::span<const std::string_view> lines, const Body& body, ScanStorageSupply* storage) {
    if (_next) {
        {
            std::lock_guard lock(_mutex);
            if (_published == _next) _published.reset();
        }
        drop(*_next);
        _next.reset();
    }
    std::shared_ptr<Jobs> jobs = makeJobs(lines, body, storage);
    if (!jobs) return;
    _next = jobs;
    {
        std::lock_guard lock(_mutex);
        _published = std::move(jobs);
    }
    _generation.fetch_add(1, std::memory_order_seq_cst);
    _generation.notify_all();
}

void ScanReadAhead::advance() {
    if (_jobs) {
        {
            std::lock_guard lock(_mutex);
            if (_published == _jobs) _published.reset();
        }
        drop(*_jobs);
    }
    _jobs = std::move(_next);
    _next.reset();
}

void ScanReadAhead::clear() {
    {
        std::lock_guard lock(_mutex);
        _published.reset();
    }
    for (std::shared_ptr<Jobs>* run : {&_jobs, &_next}) {
        if (*run) drop(**run);
        run->reset();
    }
}

void ScanReadAhead::drop(Jobs& jobs) {
    for (Job& job : jobs.jobs) {
        int state = waiting;
        // A line no helper has taken is taken from them here; one being read is waited for.
        if (job.state.compare_exchange_strong(state, dropped, std::memory_order_acq_rel)) continue;
        while (state == reading) {
            job.state.wait(reading, std::memory_order_acquire);
            state = job.state.load(std::memory_order_acquire);
        }
    }
    // A helper still holding the lines finds every one done or dropped; the scans go now.
    for (Job& job : jobs.jobs) job.scan = {};
}

const ScanReadAhead::Scan* ScanReadAhead::find(std::string_view line) const {
    if (!_jobs) return nullptr;
    std::vector<Job>& jobs = _jobs->jobs;
    const auto at = std::lower_bound(jobs.begin(), jobs.end(), line.data(), [](const Job& job, const char* place) {
        return std::less<const char*>()(job.line.data(), place);
    });
    if (at == jobs.end() || at->line.data() != line.data() || at->line.size() != line.size()) return nullptr;
    Job& job = *at;
    int state = job.state.load(std::memory_order_acquire);
    if (state == waiting && job.state.compare_exchange_strong(state, reading, std::memory_order_acq_rel)) {
        readJob(*_jobs, job, _distances, _intensities);
        return &job.scan;
    }
    if (_waitNanosecondsPerByte < 0) {
        while (state == reading) {
            job.state.wait(reading, std::memory_order_acquire);
            state = job.state.load(std::memory_order_acquire);
        }
    } else if (state == reading) {
        // About as long as reading the line here takes: a helper that has not finished by
        // then was held up (a busy machine lets a thread wait milliseconds for a processor),
        // and the body reads the line itself.
        const auto giveUp = std::chrono::steady_clock::now() +
                            std::chrono::nanoseconds(_waitNanosecondsPerByte * static_cast<long long>(line.size()));
        for (int spins = 1; state == reading; ++spins) {
            // Meanwhile a later line no helper has taken yet is read here, as a helper would.
            if (!takeNext(*_jobs, _distances, _intensities) && spins % 64 == 0 &&
                std::chrono::steady_clock::now() >= giveUp) {
                return nullptr;
            }
            state = job.state.load(std::memory_order_acquire);
        }
    }
    return state == done ? &job.scan : nullptr;
}

void ScanReadAhead::readJob(const Jobs& jobs, Job& job, std::vector<int>& distances, std::vector<int>& intensities) {
    try {
        jobs.body->readScan(job.line, distances, intensities, 0);
        std::tie(job.scan.distances, job.scan.intensities) = Body::keepScan(jobs.storage, distances, intensities);
    } catch (...) {
        job.scan.error = std::current_exception();
    }
    // Sequentially consistent: the store must not pass the notifier's look for waiters,
    // or a waiter could miss its wake-up.
    job.state.store(done, std::memory_order_seq_cst);
    job.state.notify_all();
}

bool ScanReadAhead::takeNext(Jobs& jobs, std::vector<int>& distances, std::vector<int>& intensities) {
    const std::size_t k = jobs.next.fetch_add(1, std::memory_order_relaxed);
    if (k >= jobs.jobs.size()) return false;
    Job& job = jobs.jobs[k];
    int state = waiting;
    if (job.state.compare_exchange_strong(state, reading, std::memory_order_acq_rel)) {
        readJob(jobs, job, distances, intensities);
    }
    return true;
}

void ScanReadAhead::work(Jobs& jobs, std::vector<int>& distances, std::vector<int>& intensities) {
    while (takeNext(jobs, distances, intensities)) {
    }
}

void ScanReadAhead::run() {
    std::vector<int> distances;
    std::vector<int> intensities;
    std::uint32_t seen = 0;
    while (true) {
        _generation.wait(seen, std::memory_order_acquire);
        seen = _generation.load(std::memory_order_acquire);
        if (_stop.load()) return;
        std::shared_ptr<Jobs> jobs;
        {
            std::lock_guard lock(_mutex);
            jobs = _published;
        }
        if (jobs) work(*jobs, distances, intensities);
    }
}

}  // namespace qor
