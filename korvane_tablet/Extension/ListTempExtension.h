#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace app {

// Resizing a list in place.
class ListTempExtension {
public:
    // Appends the missing elements (element k of the appended block is generator(k), k from 0) or
    // cuts the list to the length; gives the list.
    template <class T, class Generator>
    static std::vector<T>& resize(std::vector<T>& list, int length, Generator&& generator) {
        const std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
        if (list.size() < n) {
            const std::size_t missing = n - list.size();
            list.reserve(n);
            for (std::size_t k = 0; k < missing; ++k) list.push_back(generator(static_cast<int>(k)));
        } else if (list.size() > n) {
            list.resize(n);
        }
        return list;
    }
};

}  // namespace app
