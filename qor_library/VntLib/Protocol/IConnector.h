#pragma once

#include <string>

#include "VntLib/Protocol/ConnectorEventMixn.h"
#include "VntLib/State/ConnectingNotifier.h"

namespace qor {

// What the protocol needs of a sensor link. Opening and closing the link are
// asynchronous and belong to the link implementations (see
// Connection/IAsyncConnector.h); writing a line hands it to the link at once.
class IConnector : public ConnectorEventMixn {
public:
    explicit IConnector(ConnectingNotifier& connectingNotifier) : _connectingNotifier(connectingNotifier) {}
    virtual ~IConnector() = default;
    IConnector(const IConnector&) = delete;
    IConnector& operator=(const IConnector&) = delete;

    // Writes one protocol line; true when it was handed to the link.
    virtual bool send(const std::string& line) = 0;

    // Passes received text to the received listeners, in order.
    void receive(const std::string& text) { receivedListeners.notify(text); }

    // Writes the shared connection flag (ignored while the flag is blocked).
    void setConnectState(bool value) { _connectingNotifier.setValue(value); }

    ConnectingNotifier& connectingNotifier() const { return _connectingNotifier; }

private:
    ConnectingNotifier& _connectingNotifier;
};

}  // namespace qor
