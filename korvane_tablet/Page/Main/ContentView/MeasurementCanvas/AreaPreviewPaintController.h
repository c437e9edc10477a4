#pragma once

#include <map>
#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/AbstPreviewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/PreviewObjectKind.h"
#include "Page/Main/ViewMode.h"
#include "Painter/Compound/AbstAreaPreviewPaintController.h"

namespace app {

class LayerDrawRecordNotifier;
class ReferencePageNotifier;

// The painting of one preview thumbnail (slot = area x layers + layer): chooses what the
// thumbnail shows and builds its objects when the preview list's batch asks, only after a
// request. Slot 0 of a sensor with a laser-off area shows the laser-off text.
class AreaPreviewPaintController : public canvas::AbstAreaPreviewPaintController {
public:
    // Without a reference page the reference-area editor keeps showing the regions.
    AreaPreviewPaintController(int slot, LayerDrawRecordNotifier* model, ReferencePageNotifier* reference = nullptr);

    // Marks the thumbnail dirty and asks the batch for a repaint.
    void request();
    // request, unless the thumbnail is drawn already from what its generator would draw now.
    void requestIfChanged();
    // areaEditor and regionParameter show the regions, refAreaEditor the reference area; other
    // modes keep the current choice.
    void setPathGenerator(ViewMode mode);
    bool repaint(bool force) override;
    void settleBeforePaint() override {
        if (_dirty) repaint(false);
    }

    bool isDirty() const { return _dirty; }
    const std::shared_ptr<AbstPreviewItemGenerator>& currentGenerator() const { return _current; }
    std::shared_ptr<AbstPreviewItemGenerator> generatorOf(PreviewObjectKind kind) const;
    // Mirrors every generator (the preview list's flip).
    void setMirrored(bool mirrored);

private:
    LayerDrawRecordNotifier* _model;
    std::shared_ptr<AbstPreviewItemGenerator> _current;
    // The generator whose objects are drawn (none before the first repaint).
    std::shared_ptr<AbstPreviewItemGenerator> _drawn;
    std::map<PreviewObjectKind, std::shared_ptr<AbstPreviewItemGenerator>> _generators;
    bool _dirty = true;
};

}  // namespace app
