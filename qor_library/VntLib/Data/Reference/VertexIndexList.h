#pragma once

#include <vector>

namespace qor {

class ReferenceLayerRecord;

// The ascending steps of a reference layer whose state is edit, without
// duplicates. Only ReferenceLayerRecord adds and removes.
class VertexIndexList {
public:
    // Position of the step in the list, or -1.
    int indexOf(int step) const;
    int length() const { return static_cast<int>(_indices.size()); }
    // Throws IndexOutOfRangeError for a position outside the list.
    int operator[](int position) const;
    const std::vector<int>& indices() const { return _indices; }

    bool operator==(const VertexIndexList&) const = default;

private:
    friend class ReferenceLayerRecord;
    void _add(int step);
    void _remove(int step);

    std::vector<int> _indices;
};

}  // namespace qor
