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
class TextModeReader {
public:
    static constexpr std::size_t kFirstChunkBytes = std::size_t{64} << 10;
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

    explicit TextModeReader(const std::string& path);

    bool isOpen() const { return _stream.is_open(); }

    // The next line into `line`; false at the end of the file or on a read error.
    bool next(std::string& line);
    // The same line as a view, valid until the next call: into the chunk read when
    // the line lies within it, else into `spill`, which holds the line then.
    bool next(std::string_view& line, std::string& spill);

private:
    // Reads the next chunk; false when nothing more comes.
    bool refill();

    std::ifstream _stream;
    std::unique_ptr<char[]> _chunk;
    std::size_t _chunkBytes = 0;
    std::size_t _position = 0;
    std::size_t _end = 0;
    bool _exhausted = false;
};

}  // namespace host
