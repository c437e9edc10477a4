#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace emulator {

// What goes wrong with the replies to one header. Set through
// SensorEmulator::setFault; `times` replies are affected (-1: all of them).
struct Fault {
    std::optional<std::string> status;           // this status code instead of the handler's
    bool silent = false;                         // no reply at all
    std::chrono::milliseconds delay{0};          // reply this much later
    bool corruptChecksum = false;                // a wrong checksum on the reply
    bool crBeforeLf = false;                     // "\r\n" at the end of the reply
    int splitInto = 1;                           // the reply written in this many pieces
    std::chrono::milliseconds piecePause{5};     // pause between those pieces
    std::vector<std::string> mergedAfter;        // further lines (without checksum) in the same write
    std::vector<std::string> unsolicitedBefore;  // lines (without checksum) written before the reply
    bool closeAfterReply = false;                // the emulator closes the link after replying
    bool closeInstead = false;                   // the emulator closes the link without replying
    int times = -1;
};

}  // namespace emulator
