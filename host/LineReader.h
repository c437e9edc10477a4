#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <deque>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "StringListMessage.h"

namespace host {

// Reads one text file line by line on a worker thread of its own while the main
// thread takes the waiting lines in batches. Every reading ends with the end
// marker; a reading that fails pushes the error marker before it. No line of a
// file can equal either marker.
//
// The worker reads at full speed while fewer than `threshold` lines and fewer
// than kMaxWaitingBytes characters wait; from then on it pauses after each line
// it adds, so a consumer that falls behind slows it down. A pause ends early once the consumer has taken the buffer below
// the threshold, or at a stop: a consumer that keeps up is never held back by a
// whole pause. The lines are handed over in batches of about `batchBytes`
// characters, so one batch never holds a whole large file and the thread that
// passes it on is never blocked for long. The worker writes each line straight
// into its batch as a standard codec message (a list of strings): the consumer
// takes ready bytes and copies nothing. start, stop, takeLines, takeEncodedLines
// and the destructor belong to one thread.
class LineReader {
public:
    static constexpr const char* kEndMarker = "\n\n";
    static constexpr const char* kErrorMarker = "\n";
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    // A scan log of gigabytes passes in several hundred batches: each batch costs every
    // thread it passes a wake-up, whatever its size. With the room made for the line
    // headers a batch stays below the size the heap maps afresh for each block
    // (platform::HeapSettings::kMapAboveBytes), so its memory is reused, not faulted in.
    static constexpr std::size_t kDefaultBatchBytes = std::size_t{3} << 20;
    // Lines that may wait before the worker pauses: enough that a batch of long lines
    // (a scan log's) fills up before the worker pauses; the bytes waiting are bounded by
    // kMaxWaitingBytes anyway.
    static constexpr std::size_t kDefaultThreshold = 100000;
    // A few of the longest lines a file may hold (TextModeReader::kMaxLineBytes); a
    // longer line ends the reading with the error marker.
    static constexpr std::size_t kMaxWaitingBytes = std::size_t{16} << 20;

    // `sleep` replaces the pause (tests count pauses instead of waiting); the
    // default waits up to the pause for room in the buffer or a stop.
    explicit LineReader(std::chrono::milliseconds pause = std::chrono::milliseconds(100),
                        std::size_t threshold = kDefaultThreshold, Sleep sleep = {},
                        std::size_t batchBytes = kDefaultBatchBytes);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Begins a new reading: stops and waits for an earlier worker, empties the
    // buffer and starts a worker. Throws std::system_error when no thread starts.
    void start(const std::string& path);

    // Makes the worker stop after its current line and waits for it. The lines
    // read so far and the end marker stay for takeLines.
    void stop();

    // The oldest waiting lines in the order read, at most `batchBytes` characters
    // together; a line longer than that comes alone, so a batch is never empty
    // while a line waits. The rest stays for the next call.
    std::vector<std::string> takeLines();

    // The same batch as the standard codec message of a list of strings, inside
    // `wrapping` lists of one element each (1 gives a channel reply [[line, ...]]);
    // an empty list when no line waits.
    QByteArray takeEncodedLines(int wrapping = 0);

private:
    // The lock the worker holds while it adds lines that lie in the chunk it has read is
    // let go after this many lines at the latest (and before every read and pause), so the
    // thread taking lines never waits long for it.
    static constexpr int kLinesPerLock = 64;

    void run(std::string path);
    void push(std::string_view line);
    // Adds a line under _bufferLock; true when the worker is to pause now.
    bool add(std::string_view line);
    bool stopRequested() const { return _stop.load(std::memory_order_acquire); }
    // Enough lines wait that the worker pauses (under _bufferLock).
    bool full() const;
    // The default pause: up to `pause`, over as soon as fewer than `threshold` lines
    // wait or a stop was asked for.
    void waitForRoom(std::chrono::milliseconds pause);

    std::chrono::milliseconds _pause;
    std::size_t _threshold;
    Sleep _sleep;
    std::size_t _batchBytes;

    std::mutex _bufferLock;
    // The waiting lines in batches, oldest first; the worker adds to the last one
    // until it holds `batchBytes` characters.
    std::deque<engine::StringListMessage> _batches;
    std::size_t _waitingLines = 0;
    std::size_t _waitingBytes = 0;
    std::condition_variable _roomOrStop;  // with _bufferLock
    bool _pauseEnds = false;              // set by stop, under _bufferLock
    std::atomic<bool> _stop = false;
    std::thread _worker;
};

}  // namespace host
