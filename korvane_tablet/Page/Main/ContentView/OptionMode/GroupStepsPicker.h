#pragma once

#include <memory>

#include <QWidget>

#include "Page/Main/Dialog/MirrorInputLogic.h"

namespace inputs {
class SettingItemWidget;
}

namespace app {

struct OptionPageEnvironment;

// Step grouping (`grouping`, 1 to 4): usable only while a sensor is connected over
// Bluetooth; the canvases group by the value on Bluetooth and by 1 otherwise.
class GroupStepsPicker : public QWidget {
    Q_OBJECT
public:
    GroupStepsPicker(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    inputs::SettingItemWidget* row() const { return _row; }

private:
    void followLink();
    void committed(inputs::SettingInt value);

    OptionPageEnvironment& _environment;
    std::shared_ptr<MirrorInputLogic<inputs::SettingInt>> _logic;
    inputs::SettingItemWidget* _row = nullptr;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
