#pragma once

#include <memory>
#include <optional>

#include "SettingItem/Logic/BaseInputLogic.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"

namespace app {

class LayerDrawRecordNotifier;

// The input logic of one region parameter row of the area editor: shows the parameter of the
// current region of the current slot (the item's default where there is no such region) and
// commits a typed value as one undo step, to the current region or, while parameters are set per
// area, to every region of the current layer. Area 0 is never written.
class RegionSettingLogic : public inputs::BaseInputLogic<inputs::SettingInt> {
public:
    RegionSettingLogic(LayerDrawRecordNotifier& model,
                       std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> item);

    void update(QWidget* context) override;
    inputs::SettingInt currentValue() const override { return _current; }
    void setCurrentValue(inputs::SettingInt value) override;

    // The parameter key of a region that an item id names ("on_delay", "off_delay",
    // "hysteresis"); throws std::invalid_argument ("don't have such parameter") for any other id.
    static qor::RegionParameterEnum keyOf(const QString& id);
    // Whether keyOf knows the id.
    static bool isRegionItem(const QString& id);
    // The parameter an item id names, or none.
    static std::optional<qor::RegionParameterEnum> findKey(const QString& id);

private:
    inputs::SettingInt _getEditParam(int area, int layer, int region) const;
    // A clone of the region with the parameter set; none without such a slot, layer or region.
    qor::MutableRegionPtr _getNewRegion(int area, int layer, int index, qor::RegionParameterEnum key,
                                        int value) const;

    LayerDrawRecordNotifier& _model;
    inputs::SettingInt _current;
};

}  // namespace app
