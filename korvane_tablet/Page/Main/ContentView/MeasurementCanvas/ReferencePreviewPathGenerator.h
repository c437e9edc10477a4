#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/AbstPreviewItemGenerator.h"

namespace app {

class ReferencePageNotifier;

// The thumbnail of one layer's edited reference area: the axes, then every run of the reference
// outline filled with the reference fill.
class ReferencePreviewPathGenerator : public AbstPreviewItemGenerator {
public:
    ReferencePreviewPathGenerator(int slot, LayerDrawRecordNotifier* model, ReferencePageNotifier* reference);

    int slot() const { return _slot; }
    const canvas::ViewItems& items() const { return _items; }
    canvas::ViewItems generateObjects(canvas::CanvasContext context, bool force) override;

private:
    int _slot;
    ReferencePageNotifier* _reference;
    canvas::ViewItems _items;
};

}  // namespace app
