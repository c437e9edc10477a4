#include "TextModeReader.h"

#include <algorithm>
#include <cstring>

namespace host {

TextModeReader::TextModeReader(const std::string& path) : _stream(path, std::ios::in | std::ios::binary) {}

bool TextModeReader::refill() {
    if (_exhausted || !_stream.is_open()) return false;
    if (_chunkBytes < kChunkBytes) {
        // Left uninitialised: the read writes it.
        _chunkBytes = _chunkBytes == 0 ? kFirstChunkBytes : std::min(2 * _chunkBytes, kChunkBytes);
        _chunk.reset(new char[_chunkBytes]);
    }
    _stream.read(_chunk.get(), static_cast<std::streamsize>(_chunkBytes));
    _position = 0;
    _end = static_cast<std::size_t>(_stream.gcount());
    // A short read is the end of the file (or a read error): nothing follows it.
    if (!_stream) _exhausted = true;
    return _end > 0;
}

bool TextModeReader::refuseLine(std::string& line) {
    std::string().swap(line);
    _overlong = true;
    _exhausted = true;
    _position = _end = 0;
    return false;
}

bool TextModeReader::next(std::string& line) {
    line.clear();
    if (_overlong) return false;
    bool any = false;
    while (_position < _end || refill()) {
        const char* const start = _chunk.get() + _position;
        const std::size_t available = _end - _position;
        const void* const feed = std::memchr(start, '\n', available);
        if (feed == nullptr) {
            // The line goes on in the next chunk (or is the last one, without a line end).
            if (line.size() + available > kMaxLineBytes) return refuseLine(line);
            line.append(start, available);
            _position = _end;
            any = true;
            continue;
        }
        const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
        if (line.size() + length > kMaxLineBytes) return refuseLine(line);
        line.append(start, length);
        _position += length + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    // A last line without a line end keeps a CR it ends with.
    return any;
}

bool TextModeReader::nextInChunk(std::string_view& line) {
    if (_position >= _end) return false;
    const char* const start = _chunk.get() + _position;
    const void* const feed = std::memchr(start, '\n', _end - _position);
    if (feed == nullptr) return false;
    auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
    _position += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    return true;
}

bool TextModeReader::next(std::string_view& line, std::string& spill) {
    if (nextInChunk(line)) return true;
    // The line goes on past the chunk, or a new chunk is needed: copied together.
    if (!next(spill)) return false;
    line = spill;
    return true;
}

}  // namespace host
