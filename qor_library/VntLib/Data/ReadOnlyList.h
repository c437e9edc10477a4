#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Common/IndexOutOfRangeError.h"

namespace qor {

// A read-only view over a list handed over at construction. The list is moved
// in, never copied, and shared by every copy of the view; nothing can change it
// through the view.
template <class T>
class ReadOnlyList {
public:
    ReadOnlyList() : _items(emptyList()) {}
    ReadOnlyList(std::vector<T>&& items)  // NOLINT: a list is handed over implicitly
        : _items(std::make_shared<const std::vector<T>>(std::move(items))) {}
    ReadOnlyList(std::initializer_list<T> items)
        : _items(std::make_shared<const std::vector<T>>(items)) {}
    explicit ReadOnlyList(std::shared_ptr<const std::vector<T>> items)
        : _items(items ? std::move(items) : emptyList()) {}

    std::size_t size() const { return _items->size(); }
    int length() const { return static_cast<int>(_items->size()); }
    bool empty() const { return _items->empty(); }

    // Throws IndexOutOfRangeError for an index outside the list.
    const T& operator[](int index) const {
        IndexOutOfRangeError::check(index, _items->size());
        return (*_items)[static_cast<std::size_t>(index)];
    }

    auto begin() const { return _items->begin(); }
    auto end() const { return _items->end(); }
    const T* data() const { return _items->data(); }
    const std::vector<T>& vector() const { return *_items; }

    bool operator==(const ReadOnlyList& other) const { return _items == other._items || *_items == *other._items; }

private:
    static std::shared_ptr<const std::vector<T>> emptyList() {
        static const auto empty = std::make_shared<const std::vector<T>>();
        return empty;
    }

    std::shared_ptr<const std::vector<T>> _items;
};

}  // namespace qor
