#pragma once

#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/EditorViewItemGenerator.h"

namespace app {

class LayerDrawRecordNotifier;

// Binds the rubber band, the origin-shift marker and the direction guide to the editor
// generator of each canvas.
class EditorCanvasHooks {
public:
    static EditorViewItemGenerator::HooksFactory make(LayerDrawRecordNotifier& model,
                                                      std::shared_ptr<const MeasurementCanvasProvider> provider);
};

}  // namespace app
