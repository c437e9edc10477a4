#pragma once

#include <vector>

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Model/SensorModelBase.h"

class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace app {

class AreaIdDropdown;
class RegionParameterItemWidget;
class RegionParameterPageNotifier;
class SetByAreaSwitch;
struct RegionParameterModeEnvironment;

// The region-parameter panel: title, divider, area selector, per-region
// switch, then the column header above one framed row per region (one row in
// per-area mode). Header and rows scroll horizontally together; the rows
// scroll vertically with an always-visible bar, at the page state's position.
class RegionParameterWidget : public QWidget {
    Q_OBJECT
public:
    RegionParameterWidget(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                          QWidget* parent = nullptr);
    ~RegionParameterWidget() override;

    AreaIdDropdown* areaDropdown() const { return _dropdown; }
    SetByAreaSwitch* perRegionSwitch() const { return _switch; }
    const std::vector<RegionParameterItemWidget*>& rows() const { return _rows; }

    // The model's region items the sensor-side holder defines, in model order.
    std::vector<IntSettingItem> columns() const;
    int rowCount() const;

private:
    void rebuild();

    RegionParameterPageNotifier& _page;
    const RegionParameterModeEnvironment& _env;
    AreaIdDropdown* _dropdown = nullptr;
    SetByAreaSwitch* _switch = nullptr;
    QWidget* _header = nullptr;
    QHBoxLayout* _headerLayout = nullptr;
    QScrollArea* _rowsScroll = nullptr;
    std::vector<RegionParameterItemWidget*> _rows;
    std::vector<QString> _shownColumns;
    int _shownRows = -1;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
