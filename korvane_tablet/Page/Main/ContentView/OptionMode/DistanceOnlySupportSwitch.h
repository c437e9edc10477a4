#pragma once

#include <QWidget>

#include "Common/Subscription.h"

class QLabel;

namespace app {

struct OptionPageEnvironment;
class ToggleSwitch;

// Distance-only acquisition (`useGR`): usable while a sensor is connected; a change
// restarts the acquisition unless the operator paused it.
class DistanceOnlySupportSwitch : public QWidget {
    Q_OBJECT
public:
    DistanceOnlySupportSwitch(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return _switch; }
    QLabel* label() const { return _label; }

private:
    void followConnection();
    void changed(bool value);

    OptionPageEnvironment& _environment;
    QLabel* _label = nullptr;
    ToggleSwitch* _switch = nullptr;
    qor::Subscription _subscription;
};

}  // namespace app
