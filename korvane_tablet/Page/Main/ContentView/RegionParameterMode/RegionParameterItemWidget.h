#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Model/SensorModelBase.h"

class QLabel;

namespace inputs {
class InputStatusIndicator;
}

namespace app {

class RegionParameterLogicFactory;
class RegionParameterPageNotifier;

// One framed row of the region-parameter panel: status mark, the region label
// on a bar of its colour, then one input per column item.
class RegionParameterItemWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 180;
    static constexpr int kLabelWidth = 130;

    RegionParameterItemWidget(int regionNum, RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                              const std::vector<IntSettingItem>& columns, QWidget* parent = nullptr);
    ~RegionParameterItemWidget() override;

    int regionNum() const { return _regionNum; }
    // The colour of a region's bar: light blue, cyan, yellow, orange and red
    // accents counted so that the region of the last output is red.
    static QColor regionColor(int regionNum, int maxOutputs);

private:
    void refresh();

    int _regionNum;
    RegionParameterPageNotifier& _page;
    const RegionParameterModeEnvironment& _env;
    std::unique_ptr<RegionParameterLogicFactory> _factory;
    inputs::InputStatusIndicator* _indicator = nullptr;
    QWidget* _bar = nullptr;
    QLabel* _label = nullptr;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
