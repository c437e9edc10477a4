#pragma once

#include <QKeyEvent>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace app {

// A set of keys held together (Qt::Key values; Key_Control, Key_Alt and Key_Shift
// stand for either key of their pair). Kept in the order given; equal as sets.
class ShortcutKeySet {
public:
    ShortcutKeySet() = default;
    ShortcutKeySet(std::initializer_list<int> keys) {
        for (int key : keys) add(key);
    }

    void add(int key) {
        if (!contains(key)) _keys.push_back(key);
    }
    void remove(int key) { _keys.erase(std::remove(_keys.begin(), _keys.end(), key), _keys.end()); }
    bool contains(int key) const { return std::find(_keys.begin(), _keys.end(), key) != _keys.end(); }
    bool isEmpty() const { return _keys.empty(); }
    void clear() { _keys.clear(); }
    const std::vector<int>& keys() const { return _keys; }

    std::vector<int> sorted() const {
        std::vector<int> copy = _keys;
        std::sort(copy.begin(), copy.end());
        return copy;
    }
    bool operator==(const ShortcutKeySet& other) const { return sorted() == other.sorted(); }
    bool operator<(const ShortcutKeySet& other) const { return sorted() < other.sorted(); }

    static bool isModifierKey(int key) {
        return key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr;
    }

private:
    std::vector<int> _keys;
};

}  // namespace app
