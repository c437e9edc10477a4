#include "TextModeReader.h"

namespace host {

TextModeReader::TextModeReader(const std::string& path) : _stream(path, std::ios::in | std::ios::binary) {}

bool TextModeReader::next(std::string& line) {
    if (!_stream.is_open() || !std::getline(_stream, line)) return false;
    // getline stopped at a line feed unless it reached the end of the file.
    if (!_stream.eof() && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace host
