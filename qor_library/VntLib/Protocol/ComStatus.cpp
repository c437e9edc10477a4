/*
 * Translates between statuses and their code texts through one table, searched from the top in
 * both directions.
 */
#include "VntLib/Protocol/ComStatus.h"

#include <array>
#include <utility>

namespace qor {

namespace {
// Rows follow the enum's order, which matchComStatus relies on to return the first match. failure
// and cancel have no row, so comStatusCode gives none for them, and an empty text matches timeout.
constexpr std::array<std::pair<ComStatus, std::string_view>, 8> kCodes{{
    {ComStatus::success, "00"},
    {ComStatus::unknown, "11"},
    {ComStatus::invalidParameter, "12"},
    {ComStatus::generatingReference, "25"},
    {ComStatus::failedReferenceGeneration, "26"},
    {ComStatus::authenticationFailed, "31"},
    {ComStatus::unauthenticated, "33"},
    {ComStatus::timeout, ""},
}};
}  // namespace

std::optional<std::string_view> comStatusCode(ComStatus status) {
    for (const auto& [value, code] : kCodes) {
        if (value == status) return code;
    }
    return std::nullopt;
}

std::optional<ComStatus> matchComStatus(std::string_view code) {
    for (const auto& [value, text] : kCodes) {
        if (text == code) return value;
    }
    return std::nullopt;
}

}  // namespace qor
