#pragma once

#include <cstddef>
#include <functional>

#include "VntLib/Data/Reference/ReferenceVertexState.h"

namespace qor {

// The reference of one scan step: vertex state, reference distance and the
// smallest and largest distances that still match (millimetres).
struct ReferenceRange {
    ReferenceVertexState state = ReferenceVertexState::none;
    int distance = 0;
    int min = 0;
    int max = 0;

    // (none, 0, 0, 0): the step is not part of the reference.
    static constexpr ReferenceRange empty() { return ReferenceRange{}; }
    constexpr bool isEmpty() const { return state == ReferenceVertexState::none && distance == 0 && min == 0 && max == 0; }

    constexpr ReferenceRange asEdited() const { return {ReferenceVertexState::edit, distance, min, max}; }
    constexpr ReferenceRange asNone() const { return {ReferenceVertexState::none, distance, min, max}; }

    std::size_t hash() const;

    constexpr bool operator==(const ReferenceRange& other) const {
        return static_cast<ReferenceVertexState::Value>(state) == static_cast<ReferenceVertexState::Value>(other.state) &&
               distance == other.distance && min == other.min && max == other.max;
    }
};

}  // namespace qor

template <>
struct std::hash<qor::ReferenceRange> {
    std::size_t operator()(const qor::ReferenceRange& range) const noexcept { return range.hash(); }
};
