#pragma once

#include <vector>

#include "Page/Main/ContentView/ReferenceMode/ReferenceLayerEditRecord.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceParameterEditValue.h"

namespace app {

class ReferenceParameterRecord;

// A question about the reference edit record: which items one of the state tests (edited,
// error, dirty) looks at.
class IGetReferenceStateCommand {
public:
    enum class Test { edited, error, dirty };

    virtual ~IGetReferenceStateCommand() = default;
    virtual bool getState(const std::vector<ReferenceLayerEditRecord>& layers, const ReferenceParameterRecord& parameters,
                          Test test) const = 0;

    template <class Item>
    static bool passes(const Item& item, Test test) {
        switch (test) {
            case Test::edited: return item.isEdited();
            case Test::error: return item.isError();
            case Test::dirty: return item.isDirty();
        }
        return false;
    }

protected:
    // True when at least one item passes the test; false for no items.
    template <class Items>
    static bool _haveTrueCondition(const Items& items, Test test) {
        for (const auto& item : items) {
            if (passes(item, test)) return true;
        }
        return false;
    }
};

}  // namespace app
