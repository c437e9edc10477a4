#pragma once

#include <vector>

#include "Page/Main/ContentView/FeatureChannels/IChannelClient.h"
#include "Page/Main/ContentView/FeatureChannels/IChannelSource.h"

namespace app {

// An object that owns channel clients. Its list of clients is built on first use and then
// reused; connectHost offers each client of the list, in order, to the host.
class ChannelClientHolder {
public:
    virtual ~ChannelClientHolder() = default;

    void connectHost(IChannelSource& host) {
        for (IChannelClient* client : channelClients()) {
            host.connectClient(*client);
        }
    }

    const std::vector<IChannelClient*>& channelClients() {
        if (!_clientsBuilt) {
            _clients = createChannelClients();
            _clientsBuilt = true;
        }
        return _clients;
    }

protected:
    // The clients this holder offers, in the order they are offered. Called once.
    virtual std::vector<IChannelClient*> createChannelClients() = 0;

private:
    std::vector<IChannelClient*> _clients;
    bool _clientsBuilt = false;
};

}  // namespace app
