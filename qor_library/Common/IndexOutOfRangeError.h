#pragma once

#include <cstddef>
#include <stdexcept>

namespace qor {

// Raised for a bad index into areas, layers, regions and their lists.
class IndexOutOfRangeError : public std::out_of_range {
public:
    static constexpr const char* message = "The specified index is out of range.";

    IndexOutOfRangeError();

    // Throws unless 0 <= index < size.
    template <class Index>
    static void check(Index index, std::size_t size) {
        if (index < 0 || static_cast<std::size_t>(index) >= size) {
            throw IndexOutOfRangeError();
        }
    }
};

}  // namespace qor
