#pragma once

#include <chrono>
#include <string_view>

namespace qor {

// The link a command goes over; it also decides how long a reply is waited for.
enum class CommType { ethernet, bluetooth };

// Poll timing of one request, by link type and command header (with "#").
struct ReplyTiming {
    std::chrono::milliseconds waitTime;       // first wait after sending
    std::chrono::milliseconds checkInterval;  // wait between later polls
    int maxCheckCount;                        // polls before giving up
};

ReplyTiming replyTiming(CommType type, std::string_view header);
std::chrono::milliseconds waitTime(CommType type, std::string_view header);
std::chrono::milliseconds checkInterval(CommType type, std::string_view header);
int maxCheckCount(CommType type, std::string_view header);

}  // namespace qor
