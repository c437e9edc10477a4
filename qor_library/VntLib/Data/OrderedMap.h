/*
 * Pairs a vector of entries in insertion order with a hash index from key to vector position.
 * Lookups go through the index, iteration and copies through the vector. Each index value must
 * equal its entry's position, so insertOrAssign, erase and clear change both containers together.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qor {

// A map from text key to value that keeps the order in which keys were first
// inserted. Replacing the value of a present key keeps its position; a removed
// key inserted again goes to the end.
template <class V>
class OrderedMap {
    // Lets lookups by string_view find keys without building a std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

public:
    using Entry = std::pair<std::string, V>;

    bool contains(std::string_view key) const { return _index.find(key) != _index.end(); }

    // The pointer goes into the vector, so adding or erasing entries can invalidate it.
    const V* find(std::string_view key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    V* find(std::string_view key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }

    void insertOrAssign(const std::string& key, V value) {
        auto it = _index.find(key);
        if (it != _index.end()) {
            _entries[it->second].second = std::move(value);
            return;
        }
        // The size is read before the entry is appended, so it is the new entry's position: with
        // two entries present, the key maps to 2.
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
    }

    bool erase(std::string_view key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        const std::size_t position = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
        // Entries behind the removed one have moved down a place. Erasing b from a, b, c leaves c
        // at position 1, so its index drops from 2 to 1.
        for (auto& [name, index] : _index) {
            if (index > position) --index;
        }
        return true;
    }

    void clear() {
        _entries.clear();
        _index.clear();
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        result.reserve(_entries.size());
        for (const auto& entry : _entries) result.push_back(entry.first);
        return result;
    }

    std::vector<V> values() const {
        std::vector<V> result;
        result.reserve(_entries.size());
        for (const auto& entry : _entries) result.push_back(entry.second);
        return result;
    }

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // The index follows from the entries, so comparing those is enough; equal pairs in a different
    // order make the maps unequal.
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::vector<Entry> _entries;
    // Lookup by string_view needs the transparent std::equal_to<> as well as the transparent Hash.
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> _index;
};

}  // namespace qor
