#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "VntLib/Data/ReadOnlyList.h"

namespace qor {

class Body;
class ScanStorageSupply;

// Reads the scan lines of a run of scan-log lines on several threads before the parser
// reaches them. Reading the items of the scans is by far the largest part of reading a
// log, and no scan line depends on another. The body then takes a line's scan from here
// instead of reading it again; a line not found here it reads itself, so the records are
// the same either way.
//
// Every line of at least kMinLineBytes is read as a scan, whatever it turns out to be:
// only the body knows which lines are scan values, and it asks for exactly those.
class ScanReadAhead {
public:
    static constexpr std::size_t kMinLineBytes = 256;

    struct Scan {
        ReadOnlyList<int> distances;
        ReadOnlyList<int> intensities;
        // What reading the line raised (an item without its intensity after a first
        // item with one, say): the body raises it as if it had read the line itself.
        std::exception_ptr error;
    };

    // `helpers` threads besides the calling one; with none, read() reads nothing.
    explicit ScanReadAhead(unsigned helpers);
    ~ScanReadAhead();
    ScanReadAhead(const ScanReadAhead&) = delete;
    ScanReadAhead& operator=(const ScanReadAhead&) = delete;

    unsigned helpers() const { return static_cast<unsigned>(_threads.size()); }

    // Reads the long lines of `lines` as scans of `body`'s step range on the helpers and
    // the calling thread and returns once all are read. `storage` (may be null) must
    // allow `keep` from several threads. The lines must stay valid until clear() or the
    // next read(); the scans of an earlier read are dropped.
    void read(std::span<const std::string_view> lines, const Body& body, ScanStorageSupply* storage);
    void clear();

    // The scan of exactly this line (the same characters at the same place), or null.
    const Scan* find(std::string_view line) const;

private:
    struct Job {
        std::string_view line;
        Scan scan;
    };

    void run();
    // Reads jobs until none is left; gives how many it read.
    std::size_t work(std::vector<int>& distances, std::vector<int>& intensities);

    std::vector<Job> _jobs;
    const Body* _body = nullptr;
    ScanStorageSupply* _storage = nullptr;
    std::atomic<std::size_t> _next = 0;
    // Scratch arrays of the calling thread.
    std::vector<int> _distances;
    std::vector<int> _intensities;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::uint64_t _generation = 0;
    std::size_t _done = 0;
    unsigned _inside = 0;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

}  // namespace qor
