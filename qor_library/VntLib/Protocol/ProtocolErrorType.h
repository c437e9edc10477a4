#pragma once

namespace qor {

// Outcome of checking one received line.
enum class ProtocolErrorType { noError, formatError, sumCheckError };

}  // namespace qor
