#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Page/Main/ContentView/Editable/EditStatus.h"
#include "Page/Main/ContentView/RegionParameterMode/EditRegionParamRecord.h"
#include "VntLib/Data/OrderedMap.h"

namespace app {

// The region parameters of one region of one area, in the order of the model's
// items, with the region's error flag.
class EditRegionParameterRecord {
public:
    bool hasError = false;
    qor::OrderedMap<EditRegionParamRecord> params;

    const EditRegionParamRecord* operator[](std::string_view name) const { return params.find(name); }
    EditRegionParamRecord* operator[](std::string_view name) { return params.find(name); }
    void assign(const std::string& name, EditRegionParamRecord record) { params.insertOrAssign(name, record); }
    int length() const { return static_cast<int>(params.size()); }

    // error with the flag; edited when some original differs from its edit
    // (absent differs from present); normal otherwise.
    EditStatus status() const;
    bool isError() const { return status() == EditStatus::error; }
    bool isEdited() const { return status() == EditStatus::edited; }
    bool isDirty() const { return status() != EditStatus::normal; }
    bool setError() {
        hasError = true;
        return true;
    }

    // The maps name -> edit of both records are equal.
    bool isSameEditValues(const EditRegionParameterRecord& other) const;
};

}  // namespace app
