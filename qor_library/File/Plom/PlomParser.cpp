/*
 * Turns the lines of a project file into contents, but only once the text has passed its check:
 * read tests the layout, then the checksum, and feeds the lines to a fresh parser when both hold.
 */
#include "File/Plom/PlomParser.h"

#include "VntLib/Protocol/VntProtocol.h"

namespace qor {

bool PlomParser::isValidProject(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return false;
    }
    std::size_t size = 0;
    // The bound leaves out the last line, the checksum itself. "a", "bc" and a checksum give 2 + 3
    // = 5 characters.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        size += lines[i].size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        text += lines[i];
        text += '\n';
    }
    return VntProtocol::calculateCRC(text) == lines.back();
}

PlomReadResult PlomParser::check(const std::vector<std::string>& lines) {
    if (lines.size() < 2) {
        return PlomReadResult::failedToRead;
    }
    // The size test above keeps this index from wrapping below zero.
    if (lines[lines.size() - 2].find("Checksum") == std::string::npos) {
        return PlomReadResult::failedToRead;
    }
    return isValidProject(lines) ? PlomReadResult::successToRead : PlomReadResult::checksumError;
}

PlomReadResult PlomParser::read(const std::vector<std::string>& lines,
                                std::optional<PlomContents>& contents) {
    contents.reset();
    const PlomReadResult result = check(lines);
    if (result != PlomReadResult::successToRead) {
        return result;
    }
    PlomParser parser;
    parser.parse(lines);
    contents = std::move(parser._contents);
    return result;
}

void PlomParser::parse(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        if (line == "\n") {
            // End marker of a background read, not a line of the file.
            continue;
        }
        // Lines after the last header stay in the open section, so lookups do not find them.
        _contents.add(line);
    }
}

}  // namespace qor
