#pragma once

#include <unistd.h>

#include <utility>

namespace qor {

// Owns one socket descriptor of our own and closes it when it goes, however its owner
// ends (a coroutine frame destroyed while it waits included). Moved, not copied.
class SocketDescriptor {
public:
    SocketDescriptor() = default;
    explicit SocketDescriptor(int descriptor) : _descriptor(descriptor) {}
    ~SocketDescriptor() { reset(); }
    SocketDescriptor(SocketDescriptor&& other) noexcept : _descriptor(other.release()) {}
    SocketDescriptor& operator=(SocketDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            _descriptor = other.release();
        }
        return *this;
    }
    SocketDescriptor(const SocketDescriptor&) = delete;
    SocketDescriptor& operator=(const SocketDescriptor&) = delete;

    bool isOpen() const { return _descriptor >= 0; }
    int get() const { return _descriptor; }
    // Hands the descriptor on (to a socket that owns it from then on); holds none afterwards.
    int release() { return std::exchange(_descriptor, -1); }
    // Closes the descriptor held, if any.
    void reset() {
        if (_descriptor >= 0) ::close(std::exchange(_descriptor, -1));
    }

private:
    int _descriptor = -1;
};

}  // namespace qor
