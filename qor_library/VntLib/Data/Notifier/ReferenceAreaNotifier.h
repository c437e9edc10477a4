#pragma once

#include <functional>
#include <vector>

#include "Common/Signal.h"
#include "VntLib/Data/Reference/ReferenceAreaRecord.h"

namespace qor {

// Observable holder of the sensor's reference area. It keeps one record for its
// whole life; update replaces the record's layers and always notifies.
class ReferenceAreaNotifier {
public:
    ReferenceAreaNotifier() = default;

    const ReferenceAreaRecord& area() const { return _area; }
    int length() const { return _area.length(); }
    // Throws IndexOutOfRangeError for a position outside the layers.
    const ReferenceLayerRecord& operator[](int index) const { return _area[index]; }

    void update(std::vector<ReferenceLayerRecord> layers);

    // A new list of the current layers, for a receiver to edit.
    std::vector<ReferenceLayerRecord> clone() const { return _area.layers; }

    [[nodiscard]] Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }

private:
    ReferenceAreaRecord _area;
    Signal<> _changed;
};

}  // namespace qor
