/*
 * Derives a region's edit state by comparing its parameters on demand; nothing is cached, so
 * direct changes to params count at once.
 */
#include "Page/Main/ContentView/RegionParameterMode/EditRegionParameterRecord.h"

namespace app {

EditStatus EditRegionParameterRecord::status() const {
    if (hasError) return EditStatus::error;
    for (const auto& [name, p] : params) {
        if (p.original != p.edit) return EditStatus::edited;
    }
    return EditStatus::normal;
}

bool EditRegionParameterRecord::isSameEditValues(const EditRegionParameterRecord& other) const {
    if (params.size() != other.params.size()) return false;
    // With equal sizes, finding each name in the other record proves both hold the same names;
    // originals, defaults and order play no part.
    for (const auto& [name, p] : params) {
        const EditRegionParamRecord* o = other.params.find(name);
        if (!o || o->edit != p.edit) return false;
    }
    return true;
}

}  // namespace app
