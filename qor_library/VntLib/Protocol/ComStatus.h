#pragma once

#include <optional>
#include <string_view>

namespace qor {

// Outcome of one sensor operation as the layers above the protocol see it.
enum class ComStatus {
    success,
    unknown,
    invalidParameter,
    generatingReference,
    failedReferenceGeneration,
    authenticationFailed,
    unauthenticated,
    timeout,
    failure,
    cancel,
};

// The status-code text that maps to a value; none for failure and cancel.
// timeout carries the empty text (a request that got no reply).
std::optional<std::string_view> comStatusCode(ComStatus status);

// The first value, in declaration order, whose code text equals the given
// text; none when no value carries it.
std::optional<ComStatus> matchComStatus(std::string_view code);

}  // namespace qor
