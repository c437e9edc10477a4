#pragma once

#include <memory>

#include <QWidget>

#include "Page/Main/Dialog/MirrorInputLogic.h"

namespace inputs {
class SettingItemWidget;
}

namespace app {

struct OptionPageEnvironment;

// The split interval of scan logs (`splitMinutes`: 10, 60 or -1 for none). Rebuilt
// whenever the item is written anywhere.
class SplitMinutesDropdown : public QWidget {
    Q_OBJECT
public:
    SplitMinutesDropdown(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    inputs::SettingItemWidget* row() const { return _row; }

private:
    void rebuild();

    OptionPageEnvironment& _environment;
    std::shared_ptr<MirrorInputLogic<inputs::SettingInt>> _logic;
    inputs::SettingItemWidget* _row = nullptr;
    qor::Subscription _subscription;
};

}  // namespace app
