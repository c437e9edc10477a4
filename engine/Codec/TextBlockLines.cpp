#include "TextBlockLines.h"

#include <cstring>

namespace engine {

void appendTextLines(std::string_view text, std::vector<std::string_view>& lines) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        if (feed == nullptr) {
            lines.emplace_back(at, static_cast<std::size_t>(end - at));
            return;
        }
        const char* const lineEnd = static_cast<const char*>(feed);
        std::size_t length = static_cast<std::size_t>(lineEnd - at);
        if (length > 0 && at[length - 1] == '\r') --length;
        lines.emplace_back(at, length);
        at = lineEnd + 1;
    }
}

}  // namespace engine
