#include "File/QlxLog/ScanReadAhead.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "File/QlxLog/Body.h"

namespace qor {

ScanReadAhead::ScanReadAhead(unsigned helpers) {
    for (unsigned i = 0; i < helpers; ++i) _threads.emplace_back([this] { run(); });
}

ScanReadAhead::~ScanReadAhead() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

void ScanReadAhead::read(std::span<const std::string_view> lines, const Body& body, ScanStorageSupply* storage) {
    if (_threads.empty()) return;
    std::unique_lock lock(_mutex);
    // A helper that woke late for the last run leaves before the jobs change.
    _idle.wait(lock, [this] { return _inside == 0; });
    _jobs.clear();
    const char* last = nullptr;
    for (const std::string_view line : lines) {
        // Kept in the order of their places, so that find can search them.
        if (line.size() >= kMinLineBytes && (last == nullptr || std::less<const char*>()(last, line.data()))) {
            _jobs.push_back(Job{line, {}});
            last = line.data();
        }
    }
    if (_jobs.empty()) return;
    _body = &body;
    _storage = storage;
    _next.store(0, std::memory_order_relaxed);
    _done = 0;
    ++_generation;
    lock.unlock();
    _wake.notify_all();
    const std::size_t mine = work(_distances, _intensities);
    lock.lock();
    _done += mine;
    _idle.wait(lock, [this] { return _done == _jobs.size() && _inside == 0; });
}

void ScanReadAhead::clear() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _inside == 0; });
    _jobs.clear();
}

const ScanReadAhead::Scan* ScanReadAhead::find(std::string_view line) const {
    const auto at = std::lower_bound(_jobs.begin(), _jobs.end(), line.data(), [](const Job& job, const char* place) {
        return std::less<const char*>()(job.line.data(), place);
    });
    if (at == _jobs.end() || at->line.data() != line.data() || at->line.size() != line.size()) return nullptr;
    return &at->scan;
}

std::size_t ScanReadAhead::work(std::vector<int>& distances, std::vector<int>& intensities) {
    std::size_t done = 0;
    for (std::size_t k = _next.fetch_add(1, std::memory_order_relaxed); k < _jobs.size();
         k = _next.fetch_add(1, std::memory_order_relaxed)) {
        Job& job = _jobs[k];
        try {
            _body->readScan(job.line, distances, intensities, 0);
            std::tie(job.scan.distances, job.scan.intensities) = Body::keepScan(_storage, distances, intensities);
        } catch (...) {
            job.scan.error = std::current_exception();
        }
        ++done;
    }
    return done;
}

void ScanReadAhead::run() {
    std::vector<int> distances;
    std::vector<int> intensities;
    std::uint64_t seen = 0;
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this, seen] { return _stop || _generation != seen; });
        if (_stop) return;
        seen = _generation;
        ++_inside;
        lock.unlock();
        const std::size_t done = work(distances, intensities);
        lock.lock();
        _done += done;
        --_inside;
        _idle.notify_all();
    }
}

}  // namespace qor
