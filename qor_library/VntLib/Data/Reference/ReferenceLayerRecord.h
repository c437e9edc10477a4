#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VntLib/Data/Reference/IReferenceLayerRecord.h"
#include "VntLib/Data/Reference/ReferenceRange.h"
#include "VntLib/Data/Reference/VertexIndexList.h"

namespace qor {

// One reference layer: one range per scan step from step 0, and the steps in
// state edit. The in-place operations (setRange, moveRange) are for records the
// caller has just cloned.
class ReferenceLayerRecord : public IReferenceLayerRecord {
public:
    ReferenceLayerRecord() = default;
    // Takes the list over and collects the edited steps from its states.
    ReferenceLayerRecord(int id, std::vector<ReferenceRange> ranges);

    static ReferenceLayerRecord empty(int id, int stepCount);

    // Reads a reference layer text; none when it breaks the grammar (too short,
    // id not hexadecimal, length after the id not a multiple of 13, a number not
    // hexadecimal). Any state letter other than "P" reads as none.
    static std::optional<ReferenceLayerRecord> fromCommand(std::string_view text);

    int id() const override { return _id; }
    const std::vector<ReferenceRange>& ranges() const override { return _ranges; }
    const VertexIndexList& editedIndices() const { return _editedIndices; }
    int length() const { return static_cast<int>(_ranges.size()); }

    // Throws IndexOutOfRangeError for a step outside the layer.
    const ReferenceRange& operator[](int step) const;

    ReferenceLayerRecord clone() const { return *this; }

    // Replaces one step; a change of state adds the step to or removes it from
    // the edited steps. Throws IndexOutOfRangeError for a step outside the layer.
    void setRange(int step, const ReferenceRange& range);
    // Takes the range at `from` out and inserts it at `to` (at to - 1 when
    // from < to); nothing for equal, negative or too large indices.
    void moveRange(int from, int to);

    // Largest maximum over all steps; throws IndexOutOfRangeError for a layer
    // without steps.
    int maxRange() const;
    bool isEmpty() const;

    std::size_t hash() const;

    std::string toCommand() const override;
    std::string serialize(std::string_view separator) const override;

    // Same number of steps and equal ranges; ids and edited steps not compared.
    bool operator==(const ReferenceLayerRecord& other) const;

private:
    void _rebuildEditedIndices();

    int _id = 0;
    std::vector<ReferenceRange> _ranges;
    VertexIndexList _editedIndices;
};

}  // namespace qor
