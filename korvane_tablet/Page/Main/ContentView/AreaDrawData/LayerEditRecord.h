#pragma once

#include "Page/Main/ContentView/Editable/AssignCloneMixin.h"
#include "VntLib/Data/Area/LayerRecord.h"

namespace app {

// One slot of the area edit model: one layer of one area, kept as edited and as unedited layer
// (each a private copy), with the error mark of the slot's last read or write and the number of
// the area the slot belongs to.
class LayerEditRecord : public AssignCloneMixin<qor::LayerRecord> {
public:
    explicit LayerEditRecord(int areaNumber = 0) : _areaNumber(areaNumber) {}
    LayerEditRecord(int areaNumber, std::optional<qor::LayerRecord> edit, std::optional<qor::LayerRecord> original,
                    bool isError = false);
    LayerEditRecord(const LayerEditRecord&) = default;
    LayerEditRecord& operator=(const LayerEditRecord&) = default;

    int areaNumber() const { return _areaNumber; }

    // False while either layer is missing. Otherwise true as soon as some region present in both
    // layers differs in type or shape; regions present in only one of them are not compared.
    bool isEdited() const override;

private:
    int _areaNumber;
};

}  // namespace app
