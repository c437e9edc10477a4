#pragma once

#include <QCoroTask>

#include "VntLib/Protocol/IConnector.h"

namespace qor {

// A sensor link with its asynchronous open and close (TCP, Bluetooth LE).
class IAsyncConnector : public IConnector {
public:
    using IConnector::IConnector;

    // Opens the link to the address or device set beforehand; true when connected.
    virtual QCoro::Task<bool> connect() = 0;

    // Closes the link and reports it to the disconnected listeners.
    virtual QCoro::Task<> disconnect() = 0;
};

}  // namespace qor
