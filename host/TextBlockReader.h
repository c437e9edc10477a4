#pragma once

#include <QByteArray>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "TextModeReader.h"

namespace host {

// Reads one text file on a worker thread of its own and hands it over in blocks of
// whole lines, the file's bytes as they are: each block ends just after a line feed,
// and the part of a line a read leaves over starts the next block. The lines are cut
// by the taker (a line is the text up to a line feed; CR LF counts as a line feed; a
// last line without a line end counts as a line), so the worker only reads: each
// read goes straight into the block that is handed over.
//
// A block is handed over as the standard codec message [[text, marker, ...]]: the
// block's text first (empty when only markers come), then at the end of the reading
// the end marker, with the error marker before it when the reading failed. A line
// longer than TextModeReader::kMaxLineBytes fails the reading: the lines before it
// are handed over, nothing of it or after it. An unreadable file gives a line on
// standard output and the end marker alone.
//
// The reads grow from a small first one (the header, and with it the parse, is there
// at once) to `blockBytes`; a block holds one read and the part of a line the read
// before left over. The worker pauses while kMaxWaitingBytes wait, until
// the taker has taken some or a stop comes. start, stop, takeEncodedText and the
// destructor belong to one thread.
class TextBlockReader {
public:
    static constexpr const char* kEndMarker = "\n\n";
    static constexpr const char* kErrorMarker = "\n";
    static constexpr std::size_t kFirstBlockBytes = std::size_t{128} << 10;
    // Half a core's second-level cache on today's processors: the system's copy of the
    // file into a block and the cutting of the block into lines that follows find it
    // there still. With blocks of several megabytes both ran from main memory and took
    // about twice as long, and this thread and the cutting limit the whole load. Below
    // the size the heap maps afresh for each block (platform::HeapSettings) too, so the
    // memory of the blocks let go is reused, not faulted in again.
    static constexpr std::size_t kDefaultBlockBytes = std::size_t{512} << 10;
    // Two blocks: reading a block takes a fraction of the time parsing it does, so more
    // waiting would only hold memory.
    static constexpr std::size_t kMaxWaitingBytes = 2 * kDefaultBlockBytes;

    explicit TextBlockReader(std::size_t blockBytes = kDefaultBlockBytes);
    ~TextBlockReader();
    TextBlockReader(const TextBlockReader&) = delete;
    TextBlockReader& operator=(const TextBlockReader&) = delete;

    // Begins a new reading: stops and waits for an earlier worker, drops what waits
    // and starts a worker. Throws std::system_error when no thread starts.
    void start(const std::string& path);

    // Makes the worker stop before its next read and waits for it. The blocks read so
    // far and the end marker stay for takeEncodedText.
    void stop();

    // The oldest waiting block as the reply [[text, marker, ...]]; [[]] when nothing
    // waits.
    QByteArray takeEncodedText();

private:
    struct Block {
        QByteArray message;
        std::size_t textBytes = 0;
    };

    void run(std::string path);
    // Queues a block and wakes nobody: the taker polls.
    void hand(Block block);
    // Waits while too much waits; false at a stop.
    bool waitForRoom();

    std::size_t _blockBytes;
    std::mutex _lock;
    std::condition_variable _roomOrStop;  // with _lock
    std::deque<Block> _blocks;            // with _lock
    std::size_t _waitingBytes = 0;        // with _lock
    bool _stop = false;                   // with _lock
    std::thread _worker;
};

}  // namespace host
