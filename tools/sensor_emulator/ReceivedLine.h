#pragma once

#include <chrono>
#include <string>

namespace emulator {

// One line the emulator received, as it arrived.
struct ReceivedLine {
    std::string line;     // without the line feed, checksum included
    std::string header;   // command letters without "#"; empty when unknown
    std::string body;     // what follows the header, without checksum
    bool checksumOk = false;
    std::chrono::steady_clock::time_point time;
};

}  // namespace emulator
