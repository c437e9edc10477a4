#include "Page/Main/ContentView/MonitorMode/LogData.h"

#include <atomic>

#include "Isolate/ReleaseWorker.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {

using Records = std::vector<qor::LogRecord>;

// Hands the free memory of the process's heaps back to the system. Loading a log moves
// a lot of text through the heaps of the threads that read and parse it; once the
// load has ended that memory lies free, and an allocator that keeps the free ends of
// its heaps for reuse would hold it for as long as the log is loaded.
void trimHeap() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// Set once the release worker has ended (at the process's end): records dropped
// later go at once.
constinit std::atomic<bool> releaseEnded{false};

// Frees the records of logs no longer held, one after the other, on a thread of its
// own: the scans of a large log take a long while to give back, and the window thread
// that drops the log must not wait for it. Once nothing more waits it trims the heaps,
// which a log just loaded asks for as well (null records only ask for that).
ReleaseWorker<const Records*>& logRelease() {
    static ReleaseWorker<const Records*> worker(
        [](const Records* records, bool last) {
            delete records;
            if (last) trimHeap();
        },
        releaseEnded);
    return worker;
}

void release(const Records* records) {
    if (records->empty() || releaseEnded || !logRelease().hand(records)) delete records;
}

}  // namespace

LogData::LogData(std::vector<qor::LogRecord> records)
    : _records(std::shared_ptr<const Records>(new Records(std::move(records)), &release)) {
    // A log's records are complete: whatever its loading used on the way can go.
    if (!_records->empty() && !releaseEnded) logRelease().hand(nullptr);
}

}  // namespace app
