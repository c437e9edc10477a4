#include "File/QlxLog/ScanStorageSupply.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qor {

namespace {

// Lists start on this boundary inside a block.
constexpr std::size_t kScanStorageAlignment = 64;
// Writing one byte in every span of this size maps every page of a block.
constexpr std::size_t kScanStoragePageStride = 4096;
// How often the writing of a block looks whether the supply is ending.
constexpr std::size_t kScanStorageStopCheckBytes = std::size_t{64} << 10;

}  // namespace

struct ScanStorageSupply::Block {
    Block(std::shared_ptr<const Memory> memory, std::size_t bytes) : memory(std::move(memory)), bytes(bytes) {
        if (this->memory->allocate) base = static_cast<std::byte*>(this->memory->allocate(bytes));
        if (base == nullptr) {
            base = static_cast<std::byte*>(::operator new(bytes, std::align_val_t{kScanStorageAlignment}));
            ownAllocation = true;
        }
    }
    ~Block() {
        if (ownAllocation) {
            ::operator delete(base, std::align_val_t{kScanStorageAlignment});
        } else if (!used && memory->releaseUnused) {
            memory->releaseUnused(base, bytes);
        } else if (memory->release) {
            memory->release(base, bytes);
        }
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    const std::shared_ptr<const Memory> memory;
    const std::size_t bytes;
    std::byte* base = nullptr;
    bool ownAllocation = false;
    // Whether lists were ever placed in it; set before it is shared with them.
    bool used = false;
};

ScanStorageSupply::ScanStorageSupply(Memory memory, std::size_t blockBytes, std::size_t blocksAhead,
                                     unsigned threads)
    : _memory(std::make_shared<const Memory>(std::move(memory))),
      _blockBytes(std::max(blockBytes, kScanStorageAlignment * 4)),
      _ahead(std::max<std::size_t>(blocksAhead, 1)) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) _threads.emplace_back([this] { run(); });
}

ScanStorageSupply::~ScanStorageSupply() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
    // No list goes into the last block any more: the pages past its last list, which
    // were written once when it was made ready, need not stay with the process.
    if (_current && !_current->ownAllocation && _memory->dropUnused) {
        const std::size_t from = (_used + kScanStoragePageStride - 1) / kScanStoragePageStride * kScanStoragePageStride;
        if (from < _current->bytes) _memory->dropUnused(_current->base + from, _current->bytes - from);
    }
}

ReadOnlyList<int> ScanStorageSupply::keep(std::span<const int> values) {
    if (values.empty()) return {};
    // 16 bits per value when every value fits them: a negative value sets the high bits
    // as well, so one test covers both ends.
    unsigned allBits = 0;
    for (const int value : values) allBits |= static_cast<unsigned>(value);
    const bool narrow = allBits <= 0xFFFFu;
    const std::size_t bytes = values.size() * (narrow ? sizeof(ReadOnlyList<int>::Narrow) : sizeof(int));
    if (bytes > _blockBytes / 4) {
        if (!narrow) return ReadOnlyList<int>(std::vector<int>(values.begin(), values.end()));
        return ReadOnlyList<int>(std::vector<ReadOnlyList<int>::Narrow>(values.begin(), values.end()));
    }
    const std::size_t room = (bytes + kScanStorageAlignment - 1) / kScanStorageAlignment * kScanStorageAlignment;
    std::shared_ptr<Block> block;
    std::size_t at = 0;
    {
        // Only the place is taken under the lock; the copying is not.
        std::lock_guard lock(_fillMutex);
        if (!_current || _used + room > _current->bytes) {
            _current = nextBlock();
            _current->used = true;
            _used = 0;
        }
        block = _current;
        at = _used;
        _used += room;
    }
    if (narrow) {
        auto* const start = reinterpret_cast<ReadOnlyList<int>::Narrow*>(block->base + at);
        for (std::size_t i = 0; i < values.size(); ++i) {
            start[i] = static_cast<ReadOnlyList<int>::Narrow>(values[i]);
        }
        return ReadOnlyList<int>(std::shared_ptr<const ReadOnlyList<int>::Narrow>(std::move(block), start),
                                 values.size());
    }
    int* const start = reinterpret_cast<int*>(block->base + at);
    std::memcpy(start, values.data(), bytes);
    return ReadOnlyList<int>(std::shared_ptr<const int>(std::move(block), start), values.size());
}

std::size_t ScanStorageSupply::readyTaken() const {
    std::lock_guard lock(_mutex);
    return _readyTaken;
}

std::shared_ptr<ScanStorageSupply::Block> ScanStorageSupply::makeBlock() const {
    return std::make_shared<Block>(_memory, _blockBytes);
}

std::shared_ptr<ScanStorageSupply::Block> ScanStorageSupply::nextBlock() {
    {
        std::lock_guard lock(_mutex);
        ++_blocksTaken;
        if (!_ready.empty()) {
            std::shared_ptr<Block> ready = std::move(_ready.front());
            _ready.pop_front();
            ++_readyTaken;
            _wake.notify_one();
            return ready;
        }
    }
    _wake.notify_one();
    return makeBlock();
}

void ScanStorageSupply::run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] {
            return _stop || (_blocksTaken > 0 && _ready.size() + _making < std::min(_ahead, _blocksTaken));
        });
        if (_stop) return;
        ++_making;
        lock.unlock();
        std::shared_ptr<Block> block;
        try {
            block = makeBlock();
            const bool prepared =
                !block->ownAllocation && _memory->prepare && _memory->prepare(block->base, block->bytes);
            // Otherwise write once into every page, checking now and then whether the
            // supply ends.
            for (std::size_t offset = 0; !prepared && offset < block->bytes; offset += kScanStoragePageStride) {
                if (offset % kScanStorageStopCheckBytes == 0 && _stop.load(std::memory_order_relaxed)) break;
                block->base[offset] = std::byte{0};
            }
        } catch (const std::bad_alloc&) {
            // Out of memory: stop preparing; the parser makes (or fails to make) its own.
            lock.lock();
            --_making;
            return;
        }
        lock.lock();
        --_making;
        _ready.push_back(std::move(block));
    }
}

}  // namespace qor
