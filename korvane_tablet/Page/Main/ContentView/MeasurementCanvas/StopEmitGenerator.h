#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/AbstPreviewItemGenerator.h"

namespace app {

// The thumbnail of the laser-off area: only the laser-off text.
class StopEmitGenerator : public AbstPreviewItemGenerator {
public:
    explicit StopEmitGenerator(LayerDrawRecordNotifier* model);

    const canvas::ViewItems& items() const { return _items; }
    canvas::ViewItems generateObjects(canvas::CanvasContext, bool) override { return _items; }

private:
    canvas::ViewItems _items;
};

}  // namespace app
