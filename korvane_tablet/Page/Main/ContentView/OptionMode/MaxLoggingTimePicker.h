#pragma once

#include <memory>

#include <QWidget>

#include "Page/Main/Dialog/MirrorInputLogic.h"

namespace inputs {
class SettingItemWidget;
}

namespace app {

struct OptionPageEnvironment;

// The maximum recording time (`maxLoggingTime`, 1 to 60 minutes); usable only while the
// limit is not lifted, and rebuilt whenever the lift-the-limit item is written.
class MaxLoggingTimePicker : public QWidget {
    Q_OBJECT
public:
    MaxLoggingTimePicker(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    inputs::SettingItemWidget* row() const { return _row; }

private:
    void rebuild();

    OptionPageEnvironment& _environment;
    std::shared_ptr<MirrorInputLogic<inputs::SettingInt>> _logic;
    inputs::SettingItemWidget* _row = nullptr;
    qor::Subscription _subscription;
};

}  // namespace app
