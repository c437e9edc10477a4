#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "Page/Main/ContentView/EditorMode/RegionSettingLogicFactory.h"
#include "Page/Model/SensorModelBase.h"

namespace app {

class LayerDrawRecordNotifier;

// The collapsible "Parameters" panel of the region setting column: one input, under its name and
// unit, per region parameter item of the selected sensor model that a region of an area holds
// (on delay, off delay, hysteresis), editing the current region (or every region of
// the current layer while parameters are set per area). Without items only the header shows.
class RegionSettingItems : public QWidget {
public:
    // onToggled runs after the header opened or closed the panel (its owner rebuilds it).
    RegionSettingItems(LayerDrawRecordNotifier& model, std::vector<IntSettingItem> items,
                       std::function<void()> onToggled, QWidget* parent = nullptr);

    // The text above an item's field: its label, and its unit in brackets when it has one
    // ("On Delay (scan)", "Hysteresis").
    static QString captionOf(const inputs::SettingItemModelBase& item);

private:
    std::unique_ptr<RegionSettingLogicFactory> _factory;
};

}  // namespace app
