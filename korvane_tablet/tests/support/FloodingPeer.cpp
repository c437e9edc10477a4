/*
 * A worker thread serves one program connection at a time, opening a sensor connection for each
 * and carrying bytes between the two. Sensor data goes on in whole lines only, which is what
 * allows extra lines to be added without cutting one in half. The test's thread and the worker
 * share the atomics; the other fields are set before the worker starts. Polls are a few
 * milliseconds long so that a stop is noticed soon.
 */
#include "support/FloodingPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

FloodingPeer::FloodingPeer(std::uint16_t sensorPort, Flood flood) : _sensorPort(sensorPort), _flood(std::move(flood)) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(_listener, 4);
    // Binding to port 0 lets the system pick a free port, so the number has to be read back here,
    // before a test can ask for port().
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // Started last, because run() uses the listener at once.
    _thread = std::thread(&FloodingPeer::run, this);
}

FloodingPeer::~FloodingPeer() {
    // The order matters: the worker polls the listener until it has seen the flag, so the socket
    // is closed only after the join.
    _stop = true;
    _thread.join();
    ::close(_listener);
}

void FloodingPeer::run() {
    while (!_stop) {
        pollfd waiting{_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 5) <= 0) continue;
        const int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) continue;
        // Returns when the link ends; another program connecting meanwhile waits in the listen
        // backlog.
        relay(client);
        ::close(client);
    }
}

// Writes every byte unless the peer is stopped meanwhile; false when the link is gone.
bool FloodingPeer::sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (_stop) return false;
        // Not blocking here keeps `_stop` checked while the program reads nothing. MSG_NOSIGNAL
        // turns a closed link into an error result; otherwise SIGPIPE could end the whole test
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            ::poll(&writable, 1, 5);
        } else {
            return false;
        }
    }
    return true;
}

void FloodingPeer::relay(int client) {
    const int sensor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(_sensorPort);
    if (::connect(sensor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(sensor);
        return;
    }
    _floodOver = false;
    const auto started = std::chrono::steady_clock::now();
    auto nextFlood = started;
    std::string fromSensor;  // an unfinished line of the sensor
    std::string lastLine;
    char buffer[64 * 1024];
    while (!_stop) {
        pollfd fds[2] = {{client, POLLIN, 0}, {sensor, POLLIN, 0}};
        ::poll(fds, 2, 1);
        // Hang-ups and errors are sent through recv too, whose result of 0 or less ends the relay.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0 || !sendAll(sensor, std::string(buffer, static_cast<std::size_t>(n)))) break;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(sensor, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            fromSensor.append(buffer, static_cast<std::size_t>(n));
            // With "ab\ncd" received, "ab\n" goes on and "cd" waits for its line feed.
            const std::size_t end = fromSensor.rfind('\n');
            if (end != std::string::npos) {
                const std::string whole = fromSensor.substr(0, end + 1);
                fromSensor.erase(0, end + 1);
                // Starts before the closing line feed: in "A\nB\n" the search begins at index 2
                // and finds 1, so the last line is "B\n".
                const std::size_t previous = whole.rfind('\n', whole.size() - 2);
                lastLine = previous == std::string::npos ? whole : whole.substr(previous + 1);
                if (!sendAll(client, whole)) break;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - started >= _flood.floodFor) {
            _floodOver = true;
            continue;
        }
        // One portion falls due each millisecond. If one was due at 10 ms and the loop returns at
        // 50 ms, the next is due at max(10, 45) + 1 = 46 ms, so about five are made up instead of
        // forty.
        if (now < nextFlood) continue;
        // After a write that had to wait, the flood goes on from now, without a burst.
        nextFlood = std::max(nextFlood, now - std::chrono::milliseconds(5)) + std::chrono::milliseconds(1);
        std::string added;
        std::size_t count = 0;
        for (int i = 0; i < _flood.unsolicitedPerMs; ++i, ++count) added += _flood.unsolicitedLine;
        if (!lastLine.empty()) {
            for (int i = 0; i < _flood.repeatsPerMs; ++i, ++count) added += lastLine;
        }
        if (!added.empty()) {
            if (!sendAll(client, added)) break;
            // Counted only after the whole portion was written, so a broken write adds nothing.
            _added += count;
        }
    }
    // Also set when the link breaks early, so a test waiting for the end of the flood is not left
    // waiting.
    _floodOver = true;
    ::close(sensor);
}
