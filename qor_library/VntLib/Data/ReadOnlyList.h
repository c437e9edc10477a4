#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "Common/IndexOutOfRangeError.h"

namespace qor {

// A read-only list of ints handed over at construction. The list is moved in, never
// copied, and shared by every copy of the view; nothing can change it through the view.
// The values may also live in storage owned by someone else (a block shared by many
// lists): the view then keeps that owner alive.
//
// The values are held either as ints or, when every one of them lies in 0..65535, as
// 16-bit values (half the memory: a loaded scan log keeps millions of them). Which one
// a list uses does not show: indexing and iteration give ints, and two lists with the
// same values are equal whatever they hold them in.
template <class T>
class ReadOnlyList {
    static_assert(std::is_same_v<T, int>, "ReadOnlyList holds ints");

public:
    using Narrow = std::uint16_t;

    // A random-access iterator that gives the values as ints (by value).
    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using reference = int;
        using pointer = void;

        const_iterator() = default;

        int operator*() const { return at(_index); }
        int operator[](difference_type n) const { return at(_index + n); }

        const_iterator& operator++() {
            ++_index;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++_index;
            return before;
        }
        const_iterator& operator--() {
            --_index;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --_index;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            _index += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            _index -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a._index - b._index;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a._index == b._index; }
        friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) {
            return a._index <=> b._index;
        }

    private:
        friend class ReadOnlyList;
        const_iterator(const void* values, bool narrow, difference_type index)
            : _values(values), _index(index), _narrow(narrow) {}

        int at(difference_type i) const {
            return _narrow ? static_cast<int>(static_cast<const Narrow*>(_values)[i])
                           : static_cast<const int*>(_values)[i];
        }

        const void* _values = nullptr;
        difference_type _index = 0;
        bool _narrow = false;
    };
    using iterator = const_iterator;
    using value_type = int;
    using size_type = std::size_t;

    ReadOnlyList() = default;
    ReadOnlyList(std::vector<T>&& items)  // NOLINT: a list is handed over implicitly
    {
        hold(std::move(items));
    }
    // 16-bit values, handed over the same way.
    explicit ReadOnlyList(std::vector<Narrow>&& items) { hold(std::move(items)); }
    ReadOnlyList(std::initializer_list<T> items) {
        if (items.size() == 0) return;
        auto held = std::make_shared<const std::vector<T>>(items);
        _size = held->size();
        _values = std::shared_ptr<const void>(held, held->data());
    }
    // `size` values at `values`, which stay valid as long as `values`' owner lives.
    ReadOnlyList(std::shared_ptr<const T> values, std::size_t size) { share(std::move(values), size, false); }
    ReadOnlyList(std::shared_ptr<const Narrow> values, std::size_t size) { share(std::move(values), size, true); }

    std::size_t size() const { return _size; }
    int length() const { return static_cast<int>(_size); }
    bool empty() const { return _size == 0; }
    // Whether the values are held in 16 bits.
    bool narrow() const { return _narrow != 0; }

    // Throws IndexOutOfRangeError for an index outside the list.
    int operator[](int index) const {
        IndexOutOfRangeError::check(index, _size);
        return value(static_cast<std::size_t>(index));
    }

    const_iterator begin() const { return {_values.get(), narrow(), 0}; }
    const_iterator end() const { return {_values.get(), narrow(), static_cast<std::ptrdiff_t>(_size)}; }

    // The values as ints: the list's own storage when it holds ints, else a copy made
    // in `scratch`. Valid while the list (or `scratch`) lives.
    std::span<const int> ints(std::vector<int>& scratch) const {
        if (!_narrow) return {static_cast<const int*>(_values.get()), static_cast<std::size_t>(_size)};
        scratch.assign(begin(), end());
        return scratch;
    }
    std::vector<int> toVector() const { return std::vector<int>(begin(), end()); }

    bool operator==(const ReadOnlyList& other) const {
        if (_size != other._size) return false;
        if (_values == other._values && _narrow == other._narrow) return true;
        if (_narrow == other._narrow) {
            return _narrow ? std::equal(narrowValues(), narrowValues() + _size, other.narrowValues())
                           : std::equal(wideValues(), wideValues() + _size, other.wideValues());
        }
        return std::equal(begin(), end(), other.begin());
    }

private:
    template <class V>
    void hold(std::vector<V>&& items) {
        if (items.empty()) return;
        auto held = std::make_shared<const std::vector<V>>(std::move(items));
        _size = held->size();
        _narrow = std::is_same_v<V, Narrow>;
        _values = std::shared_ptr<const void>(held, held->data());
    }
    template <class V>
    void share(std::shared_ptr<const V> values, std::size_t size, bool narrow) {
        if (size == 0 || !values) return;
        _values = std::move(values);
        _size = size;
        _narrow = narrow;
    }

    const int* wideValues() const { return static_cast<const int*>(_values.get()); }
    const Narrow* narrowValues() const { return static_cast<const Narrow*>(_values.get()); }
    int value(std::size_t i) const { return _narrow ? static_cast<int>(narrowValues()[i]) : wideValues()[i]; }

    std::shared_ptr<const void> _values;
    // Both in one word: a list is kept twice per scan of a loaded log.
    std::size_t _size : 63 = 0;
    std::size_t _narrow : 1 = 0;
};

}  // namespace qor
