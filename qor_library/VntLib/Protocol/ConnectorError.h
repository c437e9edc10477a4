#pragma once

#include <string>

namespace qor {

// A failure reported by a link (socket error, failed write).
struct ConnectorError {
    int code = 0;
    std::string message;
};

}  // namespace qor
