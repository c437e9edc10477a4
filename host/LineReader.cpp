#include "LineReader.h"

#include <cstdio>
#include <exception>
#include <span>

#include "Codec/StandardCodec.h"

#include "TextModeReader.h"
#include "platform/HeapSettings.h"

namespace host {

LineReader::LineReader(std::chrono::milliseconds pause, std::size_t threshold, Sleep sleep, std::size_t batchBytes)
    : _pause(pause), _threshold(threshold), _sleep(std::move(sleep)), _batchBytes(batchBytes) {
    if (!_sleep) _sleep = [this](std::chrono::milliseconds d) { waitForRoom(d); };
}

LineReader::~LineReader() {
    stop();
}

void LineReader::start(const std::string& path) {
    if (_worker.joinable()) stop();
    {
        std::lock_guard lock(_bufferLock);
        _batches.clear();
        _waitingLines = 0;
        _waitingBytes = 0;
        _pauseEnds = false;
    }
    _stop.store(false, std::memory_order_release);
    _worker = std::thread(&LineReader::run, this, path);
}

void LineReader::stop() {
    _stop.store(true, std::memory_order_release);
    {
        std::lock_guard lock(_bufferLock);
        _pauseEnds = true;
    }
    _roomOrStop.notify_all();
    if (_worker.joinable()) _worker.join();
}

std::vector<std::string> LineReader::takeLines() {
    const QByteArray message = takeEncodedLines();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(message.constData()),
                                              static_cast<std::size_t>(message.size()));
    std::vector<std::string> lines;
    if (const auto views = engine::StandardCodec::viewStringList(bytes)) {
        lines.reserve(views->size());
        for (const auto view : *views) lines.emplace_back(view);
    }
    return lines;
}

QByteArray LineReader::takeEncodedLines(int wrapping) {
    engine::StringListMessage batch;
    bool room = false;
    {
        std::lock_guard lock(_bufferLock);
        if (!_batches.empty()) {
            batch = std::move(_batches.front());
            _batches.pop_front();
            _waitingLines -= batch.count();
            _waitingBytes -= batch.textBytes();
        }
        room = batch.count() > 0 && !full();
    }
    if (room) _roomOrStop.notify_all();
    // Only writes the list header in front of the lines: no line is copied here.
    return batch.take(wrapping);
}

void LineReader::waitForRoom(std::chrono::milliseconds pause) {
    std::unique_lock lock(_bufferLock);
    _roomOrStop.wait_for(lock, pause, [this] { return !full() || _pauseEnds; });
}

bool LineReader::full() const {
    return _waitingLines >= _threshold || _waitingBytes >= kMaxWaitingBytes;
}

bool LineReader::add(std::string_view line) {
    if (_batches.empty() || (_batches.back().count() > 0 && _batches.back().textBytes() + line.size() > _batchBytes)) {
        // Room for the line headers too (a few bytes a line), so a batch is rarely regrown.
        _batches.emplace_back(_batchBytes + _batchBytes / 8 + 64);
    }
    _batches.back().append(line);
    ++_waitingLines;
    _waitingBytes += line.size();
    return full();
}

void LineReader::push(std::string_view line) {
    bool pause = false;
    {
        std::lock_guard lock(_bufferLock);
        pause = add(line);
    }
    if (pause) _sleep(_pause);
}

void LineReader::run(std::string path) {
    // The batches are made on this thread while the reading lasts; those still in flight
    // when it ends give their memory back to the system as they are freed.
    platform::HeapSettings::readingBegins();
    struct ReadingEnd {
        ~ReadingEnd() { platform::HeapSettings::readingEnded(); }
    } readingEnd;
    try {
        TextModeReader reader(path);
        if (!reader.isOpen()) {
            std::printf("Could not read from %s\n", path.c_str());
            std::fflush(stdout);
        } else {
            // Each line is copied once, from the read chunk into its batch. The lines that lie
            // in the chunk read are added under one lock, a run of them at a time; a read
            // from the file and a pause happen without it.
            std::string_view line;
            std::string spill;
            std::unique_lock lock(_bufferLock, std::defer_lock);
            int heldFor = 0;
            for (;;) {
                if (!reader.nextInChunk(line)) {
                    if (lock.owns_lock()) lock.unlock();
                    if (!reader.next(line, spill)) break;
                }
                if (!lock.owns_lock()) {
                    lock.lock();
                    heldFor = 0;
                }
                const bool pause = add(line);
                if (pause || ++heldFor == kLinesPerLock) lock.unlock();
                if (pause) _sleep(_pause);
                if (stopRequested()) break;
            }
            if (lock.owns_lock()) lock.unlock();
            // A line longer than any line of a file the program writes: the file is
            // broken, and the rest of it is not read.
            if (reader.overlong()) push(kErrorMarker);
        }
    } catch (const std::exception&) {
        try {
            push(kErrorMarker);
        } catch (...) {
        }
    }
    try {
        push(kEndMarker);
    } catch (...) {
    }
}

}  // namespace host
