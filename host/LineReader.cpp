#include "LineReader.h"

#include <cstdio>
#include <exception>

#include "TextModeReader.h"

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
        _buffer.clear();
        _pauseEnds = false;
    }
    {
        std::lock_guard lock(_stopLock);
        _stop = false;
    }
    _worker = std::thread(&LineReader::run, this, path);
}

void LineReader::stop() {
    {
        std::lock_guard lock(_stopLock);
        _stop = true;
    }
    {
        std::lock_guard lock(_bufferLock);
        _pauseEnds = true;
    }
    _roomOrStop.notify_all();
    if (_worker.joinable()) _worker.join();
}

std::vector<std::string> LineReader::takeLines() {
    std::vector<std::string> lines;
    bool room = false;
    {
        std::lock_guard lock(_bufferLock);
        std::size_t bytes = 0;
        while (!_buffer.empty()) {
            const std::size_t size = _buffer.front().size();
            if (!lines.empty() && bytes + size > _batchBytes) break;
            bytes += size;
            lines.push_back(std::move(_buffer.front()));
            _buffer.pop_front();
        }
        room = !lines.empty() && _buffer.size() < _threshold;
    }
    if (room) _roomOrStop.notify_all();
    return lines;
}

void LineReader::waitForRoom(std::chrono::milliseconds pause) {
    std::unique_lock lock(_bufferLock);
    _roomOrStop.wait_for(lock, pause, [this] { return _buffer.size() < _threshold || _pauseEnds; });
}

bool LineReader::stopRequested() {
    std::lock_guard lock(_stopLock);
    return _stop;
}

void LineReader::push(std::string line) {
    std::size_t length;
    {
        std::lock_guard lock(_bufferLock);
        _buffer.push_back(std::move(line));
        length = _buffer.size();
    }
    if (length >= _threshold) _sleep(_pause);
}

void LineReader::run(std::string path) {
    try {
        TextModeReader reader(path);
        if (!reader.isOpen()) {
            std::printf("Could not read from %s\n", path.c_str());
            std::fflush(stdout);
        } else {
            std::string line;
            while (reader.next(line)) {
                push(std::move(line));
                line = std::string();
                if (stopRequested()) break;
            }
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
