/*
 * Repaints one preview thumbnail on request. A request sets a dirty flag and queues the repaint;
 * the repaint clears the flag, builds the objects with the current generator and remembers which
 * generator that was. Comparing the two later tells whether the thumbnail is out of date.
 */
#include "Page/Main/ContentView/MeasurementCanvas/AreaPreviewPaintController.h"

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/ReferencePreviewPathGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/RegionPreviewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/StopEmitGenerator.h"

namespace app {

AreaPreviewPaintController::AreaPreviewPaintController(int slot, LayerDrawRecordNotifier* model,
                                                       ReferencePageNotifier* reference)
    : AbstAreaPreviewPaintController(slot), _model(model) {
    // The text generator exists in slot 0 alone, so the other layers of area 0 find none in
    // repaint and keep their generator.
    if (slot == 0) _generators[PreviewObjectKind::text] = std::make_shared<StopEmitGenerator>(model);
    _current = std::make_shared<RegionPreviewItemGenerator>(slot, model);
    _generators[PreviewObjectKind::region] = _current;
    if (reference) {
        _generators[PreviewObjectKind::reference] = std::make_shared<ReferencePreviewPathGenerator>(slot, model, reference);
    }
}

void AreaPreviewPaintController::request() {
    // The flag has to be set before the batch is asked, since repaint does nothing while it is
    // clear.
    _dirty = true;
    RepaintDelegateMixin::request(false);
}

void AreaPreviewPaintController::requestIfChanged() {
    // A generator can only vouch for its own last objects, so after a switch of generator the
    // thumbnail is requested again.
    if (!_dirty && _current && _current == _drawn && _current->showsCurrentState()) return;
    request();
}

std::shared_ptr<AbstPreviewItemGenerator> AreaPreviewPaintController::generatorOf(PreviewObjectKind kind) const {
    const auto it = _generators.find(kind);
    return it == _generators.end() ? nullptr : it->second;
}

void AreaPreviewPaintController::setPathGenerator(ViewMode mode) {
    std::shared_ptr<AbstPreviewItemGenerator> next;
    if (mode == ViewMode::areaEditor || mode == ViewMode::regionParameter) next = generatorOf(PreviewObjectKind::region);
    if (mode == ViewMode::refAreaEditor) next = generatorOf(PreviewObjectKind::reference);
    if (next) _current = next;
}

void AreaPreviewPaintController::setMirrored(bool mirrored) {
    // Generators that are not current are set too, so a later switch keeps the flip. No repaint is
    // requested here.
    for (auto& [kind, generator] : _generators) generator->mirrored = mirrored;
}

bool AreaPreviewPaintController::repaint(bool) {
    // Nothing asked for: done (a false answer would keep the entry in the batch for ever).
    if (!_dirty) return true;
    // Tested before the flag is cleared, so the request survives until the canvas has a context.
    if (!isContextValid()) return false;
    _dirty = false;
    if (_areaIndex == 0 && _model && _model->services() &&
        _model->services()->information()->_getValue<bool>("supports_laser_off_area", true)) {
        // Chosen anew at each repaint, which overrides what setPathGenerator picked for this slot.
        if (auto text = generatorOf(PreviewObjectKind::text)) _current = text;
    }
    if (!_current) return false;
    setItems(_current->generateObjects(drawingContext(), true));
    _drawn = _current;
    // The paint function shares ownership, so the items are painted by the generator that made
    // them even after _current changes.
    std::shared_ptr<AbstPreviewItemGenerator> generator = _current;
    setPaintFunction([generator](canvas::CanvasContext c, QPainter& p, QSizeF s, const canvas::ViewItems& items) {
        generator->paintFunction(c, p, s, items);
    });
    notifyListeners();
    return true;
}

}  // namespace app
