#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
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
// The helpers take the lines in order, one at a time, while the parser goes on: asked
// for a line no helper has taken yet, the parser reads it itself at once; one a helper
// is reading, it waits for, reading later lines no helper has taken meanwhile, but only
// about as long as reading the line itself would take: then the body reads it. So the
// parser never waits for a helper that has not got to the lines yet, nor for long for
// one that a busy machine holds up (a thread that has just woken may wait milliseconds
// for a processor), and the helpers are busy while the parser reads the lines between
// the scans.
//
// Every line of at least kMinLineBytes is read as a scan, whatever it turns out to be:
// only the body knows which lines are scan values, and it asks for exactly those.
class ScanReadAhead {
public:
    static constexpr std::size_t kMinLineBytes = 256;
    // How long find waits for a helper reading the line, per character of the line: about
    // the time reading it takes. kWaitUntilRead waits until the helper is done.
    static constexpr long long kWaitNanosecondsPerByte = 2;
    static constexpr long long kWaitUntilRead = -1;

    struct Scan {
        ReadOnlyList<int> distances;
        ReadOnlyList<int> intensities;
        // What reading the line raised (an item without its intensity after a first
        // item with one, say): the body raises it as if it had read the line itself.
        std::exception_ptr error;
    };

    // `helpers` threads besides the calling one; with none, read() reads nothing.
    explicit ScanReadAhead(unsigned helpers, long long waitNanosecondsPerByte = kWaitNanosecondsPerByte);
    ~ScanReadAhead();
    ScanReadAhead(const ScanReadAhead&) = delete;
    ScanReadAhead& operator=(const ScanReadAhead&) = delete;

    unsigned helpers() const { return static_cast<unsigned>(_threads.size()); }

    // Lets the helpers read the long lines of `lines` as scans of `body`'s step range and
    // returns at once. `storage` (may be null) must allow `keep` from several threads.
    // The lines and the body must stay valid until clear() or the next read(); the scans
    // of an earlier read are dropped.
    void read(std::span<const std::string_view> lines, const Body& body, ScanStorageSupply* storage);
    // Lets the helpers go on to the long lines of a further run once they are done with
    // the lines of the current one, while find() still answers for the current run: the
    // parser goes through one run while the helpers read the next. The further run becomes
    // the current one at advance(); one given earlier and not yet current is dropped.
    void readNext(std::span<const std::string_view> lines, const Body& body, ScanStorageSupply* storage);
    // Ends the current run as clear() does, and makes the run given to readNext since the
    // current one (none without it).
    void advance();
    // Stops the reading of the current run and of the next one: lines no helper has taken
    // are left, and the lines being read are waited for. Afterwards no helper touches the
    // lines any more.
    void clear();

    // The scan of exactly this line (the same characters at the same place), or null:
    // read on the calling thread when no helper has taken it yet, waited for when one
    // is reading it (null when that one is held up longer than the wait allowed). Only the
    // thread that calls read() may call it.
    const Scan* find(std::string_view line) const;

private:
    enum State : int { waiting, reading, done, dropped };

    struct Job {
        std::string_view line;
        Scan scan;
        std::atomic<int> state = waiting;
    };

    // The lines of one read(), shared by the helpers that look at them.
    struct Jobs {
        std::vector<Job> jobs;
        const Body* body = nullptr;
        ScanStorageSupply* storage = nullptr;
        std::atomic<std::size_t> next = 0;
    };

    void run();
    // The jobs of the long lines of `lines`, or null when there are none.
    std::shared_ptr<Jobs> makeJobs(std::span<const std::string_view> lines, const Body& body,
                                   ScanStorageSupply* storage) const;
    // Takes the lines of `jobs` no helper has taken from them and waits for those being read.
    static void drop(Jobs& jobs);
    // Takes the next job in order and reads it unless it was taken already; false when
    // none is left.
    static bool takeNext(Jobs& jobs, std::vector<int>& distances, std::vector<int>& intensities);
    // Reads jobs in order until none is left.
    static void work(Jobs& jobs, std::vector<int>& distances, std::vector<int>& intensities);
    // Reads the job once it was taken (its state `reading`) and marks it done.
    static void readJob(const Jobs& jobs, Job& job, std::vector<int>& distances, std::vector<int>& intensities);

    const long long _waitNanosecondsPerByte;
    std::shared_ptr<Jobs> _jobs;
    // The run given to readNext, current from the next advance().
    std::shared_ptr<Jobs> _next;
    // Scratch arrays of the calling thread.
    mutable std::vector<int> _distances;
    mutable std::vector<int> _intensities;

    // What the helpers look at next (under _mutex). A helper sleeps on _generation, which
    // read() and the destructor count up: a plain futex wake that never blocks the parser
    // (a condition variable's broadcast may wait for a late waker on a busy machine).
    std::mutex _mutex;
    std::shared_ptr<Jobs> _published;
    std::atomic<std::uint32_t> _generation = 0;
    std::atomic<bool> _stop = false;
    std::vector<std::thread> _threads;
};

}  // namespace qor
