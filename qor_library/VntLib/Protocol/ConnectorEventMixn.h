#pragma once

#include <string>

#include "Common/Signal.h"
#include "VntLib/Protocol/ConnectorError.h"

namespace qor {

// The five listener sets every link offers. Listeners run in the order they
// were added; each listen() call keeps its callback for as long as the
// returned Subscription lives.
class ConnectorEventMixn {
public:
    Signal<> connectedListeners;                      // after a connection is made
    Signal<> disconnectedListeners;                   // after every disconnect
    Signal<const ConnectorError&> errorListeners;     // link errors
    Signal<const std::string&> sentListeners;         // the line that was written
    Signal<const std::string&> receivedListeners;     // received text, piece by piece
};

}  // namespace qor
