/*
 * Fills a slot's two layers and error mark, and detects an edit by comparing both layers region by
 * region, by index.
 */
#include "Page/Main/ContentView/AreaDrawData/LayerEditRecord.h"

#include <algorithm>

namespace app {

LayerEditRecord::LayerEditRecord(int areaNumber, std::optional<qor::LayerRecord> edit,
                                 std::optional<qor::LayerRecord> original, bool isError)
    : _areaNumber(areaNumber) {
    setOriginal(std::move(original));
    setEdit(std::move(edit));
    setIsError(isError);
}

bool LayerEditRecord::isEdited() const {
    if (!edit() || !original()) return false;
    const qor::LayerRecord& edited = *edit();
    const qor::LayerRecord& unedited = *original();
    // With 3 unedited and 5 edited regions, only indexes 0 to 2 are compared.
    const int common = std::min(edited.length(), unedited.length());
    for (int i = 0; i < common; ++i) {
        const qor::RegionPtr a = unedited[i];
        const qor::RegionPtr b = edited[i];
        if (!a || !b) {
            // Here at least one pointer is null, so unequal means exactly one is; two nulls count
            // as unchanged.
            if (a != b) return true;
            continue;
        }
        // The type test comes first, so equals only runs on regions of the same type.
        if (a->type() != b->type() || !a->equals(*b)) return true;
    }
    return false;
}

}  // namespace app
