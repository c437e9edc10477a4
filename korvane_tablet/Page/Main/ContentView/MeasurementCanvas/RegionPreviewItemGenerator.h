#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Page/Main/ContentView/MeasurementCanvas/AbstPreviewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/LayerFieldCache.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AxisView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PreviewRegionGroupView.h"

namespace app {

// The thumbnail of one slot's edited regions: the axes, then every region filled in its output
// colour as the field it gives the sensor.
class RegionPreviewItemGenerator : public AbstPreviewItemGenerator {
public:
    RegionPreviewItemGenerator(int slot, LayerDrawRecordNotifier* model);

    int slot() const { return _slot; }
    const canvas::ViewItems& items() const { return _items; }
    canvas::ViewItems generateObjects(canvas::CanvasContext context, bool force) override;
    bool showsCurrentState() const override;

private:
    // What the objects are made from: the sensor information, the slot's edited regions and
    // whether their points are held within the area maximum range.
    struct Source {
        std::shared_ptr<const qor::VntInformation> information;
        std::vector<qor::RegionPtr> regions;
        bool clamp = false;
        bool operator==(const Source&) const = default;
    };
    // None without an edit model or with an empty one.
    std::optional<Source> currentSource() const;

    int _slot;
    canvas::ViewItems _items;
    LayerFieldCache _fields;
    std::optional<Source> _drawnSource;
};

}  // namespace app
