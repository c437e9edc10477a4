#pragma once

#include <optional>
#include <utility>

#include "Page/Main/ContentView/Editable/AssignCloneMixin.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

namespace app {

// One reference layer slot: the layer as read (original), the layer being edited (edit) and an
// error mark. Both layers are private copies.
class ReferenceLayerEditRecord : public AssignCloneMixin<qor::ReferenceLayerRecord> {
public:
    ReferenceLayerEditRecord() = default;
    ReferenceLayerEditRecord(std::optional<qor::ReferenceLayerRecord> edit,
                             std::optional<qor::ReferenceLayerRecord> original)
        : AssignCloneMixin(std::move(edit), std::move(original)) {}
    ReferenceLayerEditRecord(const ReferenceLayerEditRecord&) = default;
    ReferenceLayerEditRecord& operator=(const ReferenceLayerEditRecord&) = default;
};

}  // namespace app
