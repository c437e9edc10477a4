#pragma once

#include <memory>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "SettingItem/Logic/BaseInputLogic.h"

namespace app {

// The input logic of one reference parameter row: shows the page state's edit value (the item's
// default while the page has none) with its edited or error status and hands every committed
// value to updateEditParameter.
class ReferenceSettingLogic : public inputs::BaseInputLogic<inputs::SettingInt> {
public:
    ReferenceSettingLogic(ReferencePageNotifier& page,
                          std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> model,
                          std::shared_ptr<inputs::InputStatusValue> status);

    bool isReadOnly() const override { return false; }
    void update(QWidget* context) override;
    inputs::SettingInt currentValue() const override { return _current; }
    void setCurrentValue(inputs::SettingInt value) override;

private:
    ReferencePageNotifier& _page;
    inputs::SettingInt _current;
    qor::Subscription _subscription;
};

}  // namespace app
