#include "File/QlxLog/ScanStorageSupply.h"

#include <algorithm>

namespace qor {

namespace {

// Arrays above this many values are made by `take` itself: no scan is that long, and a
// header with absurd step numbers must not make the supply hold gigabytes.
constexpr std::size_t kScanStorageLargest = std::size_t{1} << 20;

}  // namespace

ScanStorageSupply::ScanStorageSupply(std::size_t ahead, unsigned threads) : _ahead(std::max<std::size_t>(ahead, 1)) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) _threads.emplace_back([this] { run(); });
}

ScanStorageSupply::~ScanStorageSupply() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

std::vector<int> ScanStorageSupply::take(std::size_t capacity) {
    {
        std::lock_guard lock(_mutex);
        if (capacity <= kScanStorageLargest && capacity != _capacity) {
            // A longer scan than before: what is ready is too small for it.
            if (capacity > _capacity) _ready.clear();
            _capacity = capacity;
        }
        if (!_ready.empty() && _ready.front().capacity() >= capacity) {
            std::vector<int> ready = std::move(_ready.front());
            _ready.pop_front();
            ++_readyTaken;
            _wake.notify_one();
            return ready;
        }
    }
    _wake.notify_one();
    std::vector<int> fresh;
    fresh.reserve(capacity);
    return fresh;
}

std::size_t ScanStorageSupply::readyTaken() const {
    std::lock_guard lock(_mutex);
    return _readyTaken;
}

void ScanStorageSupply::run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || (_capacity > 0 && _ready.size() < _ahead); });
        if (_stop) return;
        const std::size_t capacity = _capacity;
        lock.unlock();
        std::vector<int> array;
        // Writing it once maps the memory; clearing keeps the room.
        array.resize(capacity);
        array.clear();
        lock.lock();
        if (capacity == _capacity) _ready.push_back(std::move(array));
    }
}

}  // namespace qor
