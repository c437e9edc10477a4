#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "Common/IndexOutOfRangeError.h"

namespace qor {

// A read-only view over a list handed over at construction. The list is moved in,
// never copied, and shared by every copy of the view; nothing can change it through
// the view. The values may also live in storage owned by someone else (a block
// shared by many lists): the view then keeps that owner alive.
template <class T>
class ReadOnlyList {
public:
    ReadOnlyList() = default;
    ReadOnlyList(std::vector<T>&& items)  // NOLINT: a list is handed over implicitly
    {
        if (items.empty()) return;
        auto held = std::make_shared<const std::vector<T>>(std::move(items));
        _size = held->size();
        _values = std::shared_ptr<const T>(held, held->data());
    }
    ReadOnlyList(std::initializer_list<T> items) : ReadOnlyList(std::vector<T>(items)) {}
    // `size` values at `values`, which stay valid as long as `values`' owner lives.
    ReadOnlyList(std::shared_ptr<const T> values, std::size_t size)
        : _values(size > 0 ? std::move(values) : nullptr), _size(_values ? size : 0) {}

    std::size_t size() const { return _size; }
    int length() const { return static_cast<int>(_size); }
    bool empty() const { return _size == 0; }

    // Throws IndexOutOfRangeError for an index outside the list.
    const T& operator[](int index) const {
        IndexOutOfRangeError::check(index, _size);
        return _values.get()[static_cast<std::size_t>(index)];
    }

    const T* begin() const { return _values.get(); }
    const T* end() const { return _values.get() + _size; }
    const T* data() const { return _values.get(); }
    std::span<const T> span() const { return {_values.get(), _size}; }

    bool operator==(const ReadOnlyList& other) const {
        return _size == other._size && (_values == other._values || std::equal(begin(), end(), other.begin()));
    }

private:
    std::shared_ptr<const T> _values;
    std::size_t _size = 0;
};

}  // namespace qor
