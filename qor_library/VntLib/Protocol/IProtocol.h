#pragma once

#include <string>
#include <string_view>

#include "Common/Signal.h"
#include "VntLib/Protocol/CommType.h"
#include "VntLib/Protocol/ResponseMessage.h"

namespace qor {

// The line protocol as the rest of the device library sees it.
class IProtocol {
public:
    virtual ~IProtocol() = default;

    // Frames the command and writes it over the link chosen by commType();
    // true when the line was handed to the link. Does not wait for a reply.
    virtual bool sendCommand(std::string_view command) = 0;

    // Forgets any half-received line.
    virtual void clearBuffer() = 0;

    virtual CommType commType() const = 0;
    virtual void setCommType(CommType type) = 0;

    // Every well-formed line with a correct checksum.
    Signal<const ResponseMessage&> onResponseReceived;
    // Every line that fails the format check or the checksum.
    Signal<const ResponseMessage&> onReceivedError;
};

}  // namespace qor
