#pragma once

#include "Page/Main/ContentView/FeatureChannels/IChannelClient.h"

namespace app {

// A channel host: offers its capabilities to the clients handed to connectClient. A client
// of a type the host does not serve stays unbound by it, so a holder may offer every client
// it has to every host.
class IChannelSource {
public:
    virtual ~IChannelSource() = default;

    virtual void connectClient(IChannelClient& client) = 0;

protected:
    // Binds the client when it is of the wanted type and tells whether it was.
    template <class WantedClient, class Bind>
    static bool handleClient(IChannelClient& client, Bind&& bind) {
        if (auto* wanted = dynamic_cast<WantedClient*>(&client)) {
            bind(*wanted);
            return true;
        }
        return false;
    }
};

}  // namespace app
