/*
 * Works out which edit commands the current view offers and binds each to its target. The
 * constructor picks one rule set by view mode, and that set fills in only the operations whose
 * conditions hold; an empty one means the command is disabled. Area, region and sensor parameter
 * targets are handed on as they are, while the reference area's layer calls are wrapped so that
 * repainting follows them. State is read at construction only, so the object has to be rebuilt
 * when the state changes.
 */
#include "Page/Main/MenuBar/EditToolOperations.h"

#include <algorithm>

namespace app {

namespace EditToolOperationsDetail {

// A target not wired leaves its operation absent.
ToolOperation orNothing(const ToolOperation& target) {
    return target;
}

using LayerCall = std::function<void(int)>;

// The call on the current layer, then the area layer of every canvas and the current
// layer's preview repainted.
ToolOperation singleApply(const ToolOperationTargets& t, LayerCall call, int layer) {
    // The targets and the layer number are copied, because the operation may run long after the
    // context is gone. It keeps acting on the layer that was current when it was built. The inner
    // function refers to those copies and must therefore be called while this closure still
    // exists.
    return [t, call = std::move(call), layer] {
        return ToolOperationRunner::runNow([&t, &call, layer] {
            if (call) call(layer);
            if (t.repaintCanvasAreas) t.repaintCanvasAreas();
            if (t.repaintPreview) t.repaintPreview(layer);
        });
    };
}

// The call on every layer in ascending order, then one repaint of every canvas's area
// layer and every preview, and the selection back to the current preview.
ToolOperation allApply(const ToolOperationTargets& t, LayerCall call, int layerCount) {
    // This is a plain function returning a task, not a coroutine: the layers are changed and
    // repainted during the call itself, and only the deselection is left to the returned task.
    return [t, call = std::move(call), layerCount]() -> QCoro::Task<> {
        for (int layer = 0; layer < layerCount; ++layer) {
            if (call) call(layer);
        }
        if (t.repaintCanvasAreas) t.repaintCanvasAreas();
        if (t.repaintAllPreviews) t.repaintAllPreviews();
        if (t.deselect) return t.deselect();
        // Without a deselect target the caller still needs a task to wait for.
        return ToolOperationRunner::runNow({});
    };
}

}  // namespace EditToolOperationsDetail

EditToolOperations::EditToolOperations(const ToolOperationContext& context)
    : EditToolOperations(context, context.read()) {}

EditToolOperations::EditToolOperations(const ToolOperationContext& context, const ToolOperationState& state) {
    switch (state.viewMode) {
        case ViewMode::areaEditor: setAreaEdit(context.targets, state); break;
        case ViewMode::regionParameter: setRegionParameterEdit(context.targets, state); break;
        case ViewMode::sensorParameter: setSensorParameterEdit(context.targets, state); break;
        case ViewMode::refAreaEditor: setReferenceAreaEdit(context.targets, state); break;
        // These views have nothing to edit, so every operation stays empty.
        case ViewMode::monitor:
        case ViewMode::ioSimulation:
        case ViewMode::options: break;
    }
}

void EditToolOperations::setAreaEdit(const ToolOperationTargets& t, const ToolOperationState& s) {
    using EditToolOperationsDetail::orNothing;
    const bool editable = !s.laserOffArea && !s.teaching;
    const bool single = editable && !s.allPreviewsSelected;
    Functions& f = _functions;
    if (single && s.areaCanUndo) f.undo = orNothing(t.areaUndo);
    if (single && s.areaCanRedo) f.redo = orNothing(t.areaRedo);
    if (single) f.copy = orNothing(t.areaCopy);
    if (single) f.cut = orNothing(t.areaCut);
    // Paste tests `editable` rather than `single`, so it is also offered while every preview is
    // selected.
    if (editable && s.layerClipboardFilled) f.paste = orNothing(t.areaPaste);
    // `&&` binds tighter than `?:`, so `editable` counts only for a single layer. With every
    // preview selected, the model's default state alone decides.
    if (s.allPreviewsSelected ? !s.areaModelDefault : editable && !s.areaCurrentLayerDefault) {
        f.remove = orNothing(t.areaDelete);
    }
    if ((s.allPreviewsSelected && s.areaModelEdited) || (editable && s.areaSlotEdited)) {
        f.reset = orNothing(t.areaReset);
    }
    // Selecting changes no area, so a laser-off area does not block it; only teaching does.
    if (!s.teaching) {
        _selectAllDeselects = s.allPreviewsSelected;
        f.selectAll = orNothing(s.allPreviewsSelected ? t.deselect : t.selectAll);
    }
    if (!s.teaching && !s.allPreviewsSelected) f.areaRotate = orNothing(t.areaRotate);
}

void EditToolOperations::setRegionParameterEdit(const ToolOperationTargets& t, const ToolOperationState& s) {
    using EditToolOperationsDetail::orNothing;
    Functions& f = _functions;
    const bool editable = !s.regionLaserOffArea;
    if (editable && !s.allPreviewsSelected) f.copy = orNothing(t.regionCopy);
    if (editable && s.regionCopiedValues) f.paste = orNothing(t.regionPaste);
    // Here the laser-off check covers both cases; the selection only chooses whether the whole
    // page or the current area is compared with its defaults.
    if (editable && (s.allPreviewsSelected ? !s.regionPageDefault : !s.regionAreaDefault)) {
        f.remove = orNothing(t.regionDelete);
    }
    if (editable && (s.allPreviewsSelected ? s.regionPageEdited : s.regionAreaEdited)) {
        f.reset = orNothing(t.regionReset);
    }
    _selectAllDeselects = s.allPreviewsSelected;
    f.selectAll = orNothing(s.allPreviewsSelected ? t.deselect : t.selectAll);
}

// Parameters have no layers or previews, so the selection plays no part and only remove and reset
// are ever offered.
void EditToolOperations::setSensorParameterEdit(const ToolOperationTargets& t, const ToolOperationState& s) {
    using EditToolOperationsDetail::orNothing;
    if (!s.parameterDefault) _functions.remove = orNothing(t.parameterInitializeEditValues);
    if (s.parameterDirty) _functions.reset = orNothing(t.parameterDiscardEditValue);
}

void EditToolOperations::setReferenceAreaEdit(const ToolOperationTargets& t, const ToolOperationState& s) {
    using namespace EditToolOperationsDetail;
    Functions& f = _functions;
    const bool single = !s.allPreviewsSelected;
    const int layer = s.currentLayerId;
    // A count of 0 becomes 1, so an operation on all layers still handles layer 0.
    const int layerCount = std::max(1, s.numberOfLayers);
    // Capturing by reference is fine for this helper, which is used only inside this method; the
    // operations it returns hold their own copies.
    auto apply = [&](const LayerCall& call) {
        return single ? singleApply(t, call, layer) : allApply(t, call, layerCount);
    };
    // The wrapper is never empty, even around a target that is not wired, so the condition in
    // front alone decides whether the command is enabled.
    if (single && s.referenceCanUndo) f.undo = singleApply(t, t.referenceUndo, layer);
    if (single && s.referenceCanRedo) f.redo = singleApply(t, t.referenceRedo, layer);
    if (single) f.copy = singleApply(t, t.referenceCopy, layer);
    if (single) f.cut = singleApply(t, t.referenceCut, layer);
    if (s.referenceClipboardFilled) f.paste = apply(t.referencePaste);
    if (single ? s.referenceLayerEdited : s.referenceAnyLayerEdited) f.reset = apply(t.referenceResetLayer);
    if (single ? !s.referenceLayerEmpty : !s.referenceAllLayersDefault) {
        if (single) {
            // Deleting a layer also marks every preview for repaint.
            LayerCall deleteStep = [t](int i) {
                if (t.referenceDeleteLayer) t.referenceDeleteLayer(i);
                if (t.repaintAllPreviews) t.repaintAllPreviews();
            };
            f.remove = singleApply(t, deleteStep, layer);
        } else {
            // `allApply` repaints every preview itself after the last layer, so the bare delete
            // call is enough here.
            f.remove = allApply(t, t.referenceDeleteLayer, layerCount);
        }
    }
    _selectAllDeselects = !single;
    f.selectAll = orNothing(single ? t.selectAll : t.deselect);
}

}  // namespace app
