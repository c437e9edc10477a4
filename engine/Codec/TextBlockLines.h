#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Appends the lines of `text`, a block of whole lines as the host's file service
// reads a file, as views into it: a line is the text up to a line feed, without it;
// CR LF counts as a line feed (a lone CR stays); text after the last line feed (the
// file's last line without a line end) is a line too, a CR at its end kept.
// True when no line appended holds a CR (none holds a line feed): their reader need
// not look for line breaks in them again.
bool appendTextLines(std::string_view text, std::vector<std::string_view>& lines);

}  // namespace engine
