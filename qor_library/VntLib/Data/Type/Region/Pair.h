#pragma once

#include <charconv>
#include <string>
#include <type_traits>
#include <vector>

namespace qor {

// A two-element value with an integer first element. A region's per-step
// ranges are Pair<int> (near, far) in millimetres; (0, 0) marks a step outside
// the region. Pairs of different second types never compare (different
// types), so equality is value equality of both elements.
template <class Second>
struct Pair {
    int first = 0;
    Second second{};

    friend bool operator==(const Pair&, const Pair&) = default;

    // "(first, second)", e.g. "(0, 1500)".
    std::string toString() const {
        std::string text = "(" + std::to_string(first) + ", ";
        if constexpr (std::is_arithmetic_v<Second>) {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, second);
            text.append(buffer, result.ptr);
        } else {
            text += second.toString();
        }
        return text + ")";
    }
};

// One (near, far) pair of a region's per-step ranges, and the list of them.
using RangePair = Pair<int>;
using RangeList = std::vector<RangePair>;

}  // namespace qor
