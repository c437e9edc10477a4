#pragma once

#include <fstream>
#include <string>

namespace host {

// Reads a file as lines the way the file service defines a line: the text up to
// a line feed, without it; CR LF counts as a line feed (a lone CR stays); a last
// line without a line end counts as a line. The file is opened shared.
class TextModeReader {
public:
    explicit TextModeReader(const std::string& path);

    bool isOpen() const { return _stream.is_open(); }

    // The next line into `line`; false at the end of the file or on a read error.
    bool next(std::string& line);

private:
    std::ifstream _stream;
};

}  // namespace host
