#pragma once

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// Reads a file as lines the way the file service defines a line: the text up to
// a line feed, without it; CR LF counts as a line feed (a lone CR stays); a last
// line without a line end counts as a line. The file is opened shared and read in
// chunks that grow from a small first one (a header read stays cheap) to a large one
// (a file of hundreds of megabytes takes few reads).
//
// A line longer than kMaxLineBytes is no line of a project file or scan log (the
// longest, a scan of a sensor's widest reply, takes about a megabyte): the reading
// ends there, as at a read error, and overlong() tells why. So a file without line
// ends never makes the reader hold more than that line and one chunk.
class TextModeReader {
public:
    static constexpr std::size_t kFirstChunkBytes = std::size_t{64} << 10;
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMaxLineBytes = std::size_t{4} << 20;

    explicit TextModeReader(const std::string& path);

    bool isOpen() const { return _stream.is_open(); }

    // The next line into `line`; false at the end of the file, on a read error or at a
    // line longer than kMaxLineBytes (nothing of it is handed out).
    bool next(std::string& line);
    // The same line as a view, valid until the next call: into the chunk read when
    // the line lies within it, else into `spill`, which holds the line then.
    bool next(std::string_view& line, std::string& spill);

    // The next line when it lies whole in the chunk read, as a view into it valid until
    // the next call; false, taking nothing, when the next line needs a read (or there is
    // none): next then gives it. Never reads from the file.
    bool nextInChunk(std::string_view& line);

    // The reading ended at a line longer than kMaxLineBytes.
    bool overlong() const { return _overlong; }

private:
    // Reads the next chunk; false when nothing more comes.
    bool refill();
    // Ends the reading at an overlong line; false.
    bool refuseLine(std::string& line);

    std::ifstream _stream;
    std::unique_ptr<char[]> _chunk;
    std::size_t _chunkBytes = 0;
    std::size_t _position = 0;
    std::size_t _end = 0;
    bool _exhausted = false;
    bool _overlong = false;
};

}  // namespace host
