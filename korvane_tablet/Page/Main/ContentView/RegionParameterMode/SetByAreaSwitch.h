#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include "Common/Subscription.h"

class QCheckBox;

namespace app {

class RegionParameterPageNotifier;
struct RegionParameterModeEnvironment;

// "Set parameters per Region." with a switch that is on in per-region mode.
// Turning it off (towards per-area mode) while some area's regions differ asks
// first and, when confirmed, gives every region its area's first region's values.
class SetByAreaSwitch : public QWidget {
    Q_OBJECT
public:
    SetByAreaSwitch(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                    QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return _switch; }
    // What a change of the switch to `perRegion` does; completes when the
    // preference is stored (or the change was refused).
    QCoro::Task<> onChanged(bool perRegion);

private:
    void refresh();

    RegionParameterPageNotifier& _page;
    const RegionParameterModeEnvironment& _env;
    QCheckBox* _switch = nullptr;
    qor::Subscription _subscription;
};

}  // namespace app
