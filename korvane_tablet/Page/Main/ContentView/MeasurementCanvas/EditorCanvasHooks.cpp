/*
 * Builds the factory that gives each canvas its own set of editor object hooks. A call to the
 * factory packs the shared edit model, the paint provider and that canvas's state and scale into
 * one environment, which the make hooks copy and keep. The place and button hooks need no
 * environment, so they point straight at static functions.
 */
#include "Page/Main/ContentView/MeasurementCanvas/EditorCanvasHooks.h"

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/EditorCanvasObjects.h"

namespace app {

EditorViewItemGenerator::HooksFactory EditorCanvasHooks::make(LayerDrawRecordNotifier& model,
                                                              std::shared_ptr<const MeasurementCanvasProvider> provider) {
    // The hooks keep this as a raw pointer, so the model must outlive the factory and everything
    // made from it.
    LayerDrawRecordNotifier* edits = &model;
    return [edits, provider](const std::shared_ptr<canvas::CanvasStateNotifier>& canvasState,
                             std::function<double()> pixelsPerMm) {
        // Asked anew on each call, so later sensor information is picked up; 0 while there is
        // none.
        const auto maxRange = [edits]() -> int {
            const auto info = edits->services() ? edits->services()->information() : nullptr;
            return info ? info->maxRange() : 0;
        };
        CanvasEditEnvironment environment;
        environment.model = edits;
        environment.canvasState = canvasState;
        environment.provider = provider;
        // A maximum range of 30000 gives 0.5; without a known range the scale is 1, so sizes
        // multiplied by it do not shrink to 0.
        environment.maxRangeScale = [maxRange] { return maxRange() > 0 ? maxRange() / 60000.0 : 1.0; };
        environment.pixelsPerMm = std::move(pixelsPerMm);
        EditorObjectHooks hooks;
        hooks.makeDeleteVertexArea = [environment] { return EditorCanvasObjects::makeDeleteVertexArea(environment); };
        hooks.makeDetachVertex = [environment] { return EditorCanvasObjects::makeDetachVertex(environment); };
        hooks.makeDirectionGuide = [environment, maxRange](qor::Offset shift) {
            return EditorCanvasObjects::makeDirectionGuide(environment, maxRange(), shift);
        };
        hooks.placeDirectionGuide = &EditorCanvasObjects::placeDirectionGuide;
        hooks.placeDetach = &EditorCanvasObjects::placeDetach;
        hooks.setBandButton = &EditorCanvasObjects::setBandButton;
        return hooks;
    };
}

}  // namespace app
