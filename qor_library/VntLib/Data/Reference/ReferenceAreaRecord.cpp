/*
 * Gives bounds-checked access to one layer by reference, which holds only while the layer list is
 * not changed.
 */
#include "VntLib/Data/Reference/ReferenceAreaRecord.h"

#include "Common/IndexOutOfRangeError.h"

namespace qor {

const ReferenceLayerRecord& ReferenceAreaRecord::operator[](int index) const {
    IndexOutOfRangeError::check(index, layers.size());
    return layers[static_cast<std::size_t>(index)];
}

}  // namespace qor
