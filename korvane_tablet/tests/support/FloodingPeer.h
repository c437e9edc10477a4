#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

// A loopback TCP relay in front of the sensor emulator that floods the program with
// lines, on a thread of its own as a real sensor would: it passes every byte on in
// both directions, and for `floodFor` after each connection it adds, every
// millisecond and always between two whole lines, `unsolicitedPerMs` copies of
// `unsolicitedLine` and `repeatsPerMs` copies of the last line the sensor sent. Its
// writes block while the program does not read, as the sensor's would.
class FloodingPeer {
public:
    struct Flood {
        std::string unsolicitedLine;  // a whole line, line feed included
        int unsolicitedPerMs = 0;
        int repeatsPerMs = 0;
        std::chrono::milliseconds floodFor{0};
    };

    FloodingPeer(std::uint16_t sensorPort, Flood flood);
    ~FloodingPeer();
    FloodingPeer(const FloodingPeer&) = delete;
    FloodingPeer& operator=(const FloodingPeer&) = delete;

    std::uint16_t port() const { return _port; }
    // Lines added so far.
    std::size_t addedLines() const { return _added.load(); }
    // The flood of the current connection is over.
    bool floodOver() const { return _floodOver.load(); }

private:
    void run();
    void relay(int client);
    bool sendAll(int fd, const std::string& bytes);

    std::uint16_t _sensorPort;
    Flood _flood;
    int _listener = -1;
    std::uint16_t _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<std::size_t> _added{0};
    std::atomic<bool> _floodOver{false};
    std::thread _thread;
};
