/*
 * Chooses the poll timing from link and header; the three small functions each pick one field of
 * it, so the values are kept in one place.
 */
#include "VntLib/Protocol/CommType.h"

namespace qor {

using namespace std::chrono_literals;

ReplyTiming replyTiming(CommType type, std::string_view header) {
    // Bluetooth is tested first, so its header does not matter: 1000 polls 10 ms apart wait about
    // 10 s, against about 5 s for "#AW" and 1 s for "#AC" on ethernet.
    if (type == CommType::bluetooth) return {10ms, 10ms, 1000};
    if (header == "#AW" || header == "#cAW" || header == "#YW" || header == "#YR") return {100ms, 50ms, 100};
    if (header == "#AC" || header == "#AF" || header == "#cAF") return {100ms, 50ms, 20};
    return {10ms, 10ms, 10};
}

std::chrono::milliseconds waitTime(CommType type, std::string_view header) {
    return replyTiming(type, header).waitTime;
}

std::chrono::milliseconds checkInterval(CommType type, std::string_view header) {
    return replyTiming(type, header).checkInterval;
}

int maxCheckCount(CommType type, std::string_view header) { return replyTiming(type, header).maxCheckCount; }

}  // namespace qor
