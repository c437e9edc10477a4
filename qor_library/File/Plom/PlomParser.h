#pragma once

#include "File/Plom/PlomContents.h"
#include "File/Plom/PlomReadResult.h"

#include <optional>
#include <string>
#include <vector>

namespace qor {

// Checks and reads the lines of a project file (each line without its line end).
class PlomParser {
public:
    // Whether the last line is the checksum of the lines before it, each followed
    // by "\n". An empty list is not valid; the checksum must match exactly (upper case).
    static bool isValidProject(const std::vector<std::string>& lines);

    // The layout and checksum check: fewer than two lines, or a next-to-last line
    // without "Checksum", give failedToRead; a checksum mismatch checksumError; a
    // valid text successToRead.
    static PlomReadResult check(const std::vector<std::string>& lines);

    // Checks the lines and, only when they pass, parses them into fresh contents.
    // A file that fails the check leaves contents empty.
    static PlomReadResult read(const std::vector<std::string>& lines,
                               std::optional<PlomContents>& contents);

    // Feeds the lines into this parser's contents.
    void parse(const std::vector<std::string>& lines);

    const PlomContents& contents() const { return _contents; }
    PlomContents& contents() { return _contents; }

private:
    PlomContents _contents;
};

}  // namespace qor
