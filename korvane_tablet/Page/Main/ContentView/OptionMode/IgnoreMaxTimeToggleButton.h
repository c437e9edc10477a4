#pragma once

#include <QWidget>

#include "Common/Subscription.h"

namespace app {

struct OptionPageEnvironment;
class ToggleSwitch;

// Lifts the limit on the recording time (`isIgnoreMaxTime`); switching it on shows the
// alert once per program run. Rebuilt whenever the item is written anywhere.
class IgnoreMaxTimeToggleButton : public QWidget {
    Q_OBJECT
public:
    IgnoreMaxTimeToggleButton(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return _switch; }

private:
    void rebuild();

    OptionPageEnvironment& _environment;
    ToggleSwitch* _switch = nullptr;
    qor::Subscription _subscription;
};

}  // namespace app
