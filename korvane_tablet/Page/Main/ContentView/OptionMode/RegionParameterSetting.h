#pragma once

#include <QWidget>

#include "Common/Subscription.h"

class QRadioButton;

namespace app {

struct OptionPageEnvironment;

// Per area or per region: two radios showing the area editor's per-area flag. Moving
// to per area asks before it unifies regions that differ.
class RegionParameterSetting : public QWidget {
    Q_OBJECT
public:
    RegionParameterSetting(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QRadioButton* perArea() const { return _perArea; }
    QRadioButton* perRegion() const { return _perRegion; }

private:
    void refresh();

    OptionPageEnvironment& _environment;
    QRadioButton* _perArea = nullptr;
    QRadioButton* _perRegion = nullptr;
    bool _asking = false;
    qor::Subscription _subscription;

    friend struct RegionParameterSettingChoice;
};

}  // namespace app
