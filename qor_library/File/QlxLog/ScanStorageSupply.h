#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qor {

// Scan arrays made ready ahead of use on a thread of their own. A log of hundreds of
// megabytes keeps every record in memory, and the first write to fresh memory costs
// the parsing thread about as much as the parsing itself; here that first write is done
// beside it. The supply learns the size wanted from `take` and keeps up to `ahead`
// arrays of that capacity ready.
class ScanStorageSupply {
public:
    explicit ScanStorageSupply(std::size_t ahead = 64, unsigned threads = 2);
    ~ScanStorageSupply();
    ScanStorageSupply(const ScanStorageSupply&) = delete;
    ScanStorageSupply& operator=(const ScanStorageSupply&) = delete;

    // An empty array with room for at least `capacity` values: a ready one when there
    // is one, else a new one.
    std::vector<int> take(std::size_t capacity);

    // Arrays handed out ready (not made by `take` itself), for tests and figures.
    std::size_t readyTaken() const;

private:
    void run();

    const std::size_t _ahead;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::vector<int>> _ready;
    std::size_t _capacity = 0;
    std::size_t _readyTaken = 0;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

}  // namespace qor
