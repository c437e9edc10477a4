#pragma once

#include <cstddef>
#include <vector>

#include "Common/IndexOutOfRangeError.h"

namespace qor {

// A list read and written with wrap-around indices: any integer index is taken modulo the
// length (so -1 is the last element). Owns a copy of the list it is made from.
template <typename T>
class CircularList {
public:
    CircularList() = default;
    explicit CircularList(std::vector<T> items) : _items(std::move(items)) {}

    const T& operator[](long long index) const { return _items[wrap(index)]; }
    T& operator[](long long index) { return _items[wrap(index)]; }

    std::size_t length() const { return _items.size(); }
    void setLength(std::size_t length) { _items.resize(length); }

    const std::vector<T>& items() const { return _items; }

private:
    std::size_t wrap(long long index) const {
        if (_items.empty()) {
            throw IndexOutOfRangeError();
        }
        const long long n = static_cast<long long>(_items.size());
        long long r = index % n;
        if (r < 0) {
            r += n;
        }
        return static_cast<std::size_t>(r);
    }

    std::vector<T> _items;
};

}  // namespace qor
