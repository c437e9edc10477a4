#pragma once

#include <QWidget>

#include "Common/Subscription.h"

class QComboBox;

namespace app {

class RegionParameterPageNotifier;
struct RegionParameterModeEnvironment;

// "Area No. : " and a drop-down of the area numbers 0 .. max_areas - 1; the
// selected entry is the current area. Choosing one makes it current and
// selects exactly its previews.
class AreaIdDropdown : public QWidget {
    Q_OBJECT
public:
    AreaIdDropdown(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                   QWidget* parent = nullptr);

    QComboBox* comboBox() const { return _combo; }
    void refresh();

private:
    RegionParameterPageNotifier& _page;
    const RegionParameterModeEnvironment& _env;
    QComboBox* _combo = nullptr;
    qor::Subscription _areaSubscription;
};

}  // namespace app
