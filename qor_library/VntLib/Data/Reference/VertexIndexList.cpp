/*
 * Keeps the steps ascending and unique: lookup, insertion and removal all use the same binary
 * search, which works only while that order holds.
 */
#include "VntLib/Data/Reference/VertexIndexList.h"

#include <algorithm>

#include "Common/IndexOutOfRangeError.h"

namespace qor {

int VertexIndexList::indexOf(int step) const {
    const auto it = std::lower_bound(_indices.begin(), _indices.end(), step);
    if (it == _indices.end() || *it != step) return -1;
    return static_cast<int>(it - _indices.begin());
}

int VertexIndexList::operator[](int position) const {
    IndexOutOfRangeError::check(position, _indices.size());
    return _indices[static_cast<std::size_t>(position)];
}

void VertexIndexList::_add(int step) {
    const auto it = std::lower_bound(_indices.begin(), _indices.end(), step);
    // A step already listed is left alone; otherwise adding 5 to {2, 9} inserts it before 9.
    if (it != _indices.end() && *it == step) return;
    _indices.insert(it, step);
}

void VertexIndexList::_remove(int step) {
    const auto it = std::lower_bound(_indices.begin(), _indices.end(), step);
    if (it != _indices.end() && *it == step) _indices.erase(it);
}

}  // namespace qor
