#pragma once

#include <stdexcept>
#include <string>

namespace app {

// Marker base of every channel client: a small object with empty slots for functions that a
// host fills when it binds the client. Clients are neither copied nor moved once made, so the
// bound functions always reach the client that was offered.
class IChannelClient {
public:
    IChannelClient() = default;
    IChannelClient(const IChannelClient&) = delete;
    IChannelClient& operator=(const IChannelClient&) = delete;
    virtual ~IChannelClient() = default;

protected:
    // Calling a function that no host has bound is a programming error.
    [[noreturn]] static void failUnbound(const char* client, const char* function) {
        throw std::logic_error(std::string(client) + "::" + function + " called before a host bound it.");
    }
};

}  // namespace app
