#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingLogicFactory.h"
#include "Page/Model/SensorModelBase.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace inputs {
class CustomIconButton;
}

namespace app {

class LayerDrawRecordNotifier;
class ReferencePageNotifier;

// The collapsible "Parameters" panel. In the area editor's region setting column: one input,
// under its name and unit, per region parameter item of the selected sensor model that a region
// of an area holds (on delay, off delay, hysteresis), editing the current region (or every
// region of the current layer while parameters are set per area). On the reference page: the
// reference parameters, a status dot before the title, and Delete (every parameter to its
// default) and Reset (the parameter edits discarded). Without items only the header shows.
class RegionSettingItems : public QWidget {
public:
    // onToggled runs after the header opened or closed the panel (its owner rebuilds it).
    RegionSettingItems(LayerDrawRecordNotifier& model, std::vector<IntSettingItem> items,
                       std::function<void()> onToggled, QWidget* parent = nullptr);
    // The reference page's panel; its items are the reference parameters the sensor reported.
    RegionSettingItems(ReferencePageNotifier& page, std::vector<IntSettingItem> items, QWidget* parent = nullptr);
    ~RegionSettingItems() override;

    // The text above an item's field: its label, and its unit in brackets when it has one
    // ("On Delay (scan)", "Hysteresis").
    static QString captionOf(const inputs::SettingItemModelBase& item);

private:
    QVBoxLayout* startColumn();
    QPushButton* header(bool expanded);
    void refreshReferenceState();

    std::unique_ptr<inputs::InputLogicFactory> _factory;
    ReferencePageNotifier* _reference = nullptr;
    QPushButton* _header = nullptr;
    QLabel* _status = nullptr;
    QWidget* _body = nullptr;
    inputs::CustomIconButton* _delete = nullptr;
    inputs::CustomIconButton* _reset = nullptr;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
