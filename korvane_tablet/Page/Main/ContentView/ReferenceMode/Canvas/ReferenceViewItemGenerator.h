#pragma once

#include <memory>
#include <optional>
#include <set>

#include "Model/CanvasStateNotifier.h"
#include "Model/DefaultGenerateTransformMatrixMixin.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ReferenceRegionGroupView.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceDrawLineView.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceLineGroupView.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceSelectionRectView.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceVertexGroupView.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceVertexView.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/SuggestReferenceVertexService.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

namespace app {

class ReferencePageNotifier;

// The area layer of a canvas while the reference-area editor is shown: the reference band of
// every run of the canvas's edited reference layer, the edges between neighbouring vertices, the
// vertex markers with the current one highlighted, and a vertex offered on the step under the
// pointer when it hovers an edge. The objects are made once; refreshes replace their members.
class ReferenceViewItemGenerator : public canvas::DefaultGenerateTransformMatrixMixin {
public:
    ReferenceViewItemGenerator(ReferencePageNotifier& page, std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                               std::shared_ptr<const MeasurementCanvasProvider> provider);

    // One generator per canvas, for MultiMeasurementCanvasController::setReferenceGeneratorFactory.
    // The page must outlive the canvases.
    static MultiMeasurementCanvasController::GeneratorFactory factory(ReferencePageNotifier& page);

    canvas::ViewItems generateObjects(canvas::CanvasContext context, bool force) override;
    double mmPerPx() const override { return _mmPerPx; }
    void onChangedRotate() override;

    // The edge hover: the step on which a vertex is offered (none clears the offer).
    void hoverEvent(std::optional<int> step);
    const std::optional<int>& suggestStep() const { return _suggestStep; }

    const std::shared_ptr<ReferenceRegionGroupView>& referenceView() const { return _reference; }
    const std::shared_ptr<ReferenceVertexGroupView>& verticesView() const { return _vertices; }
    const std::shared_ptr<ReferenceSelectionRectView>& deleteVertexAreaView() const { return _deleteVertexArea; }
    const std::shared_ptr<ReferenceDrawLineView>& drawLineView() const { return _drawLine; }
    const std::shared_ptr<ReferenceVertexView>& selectedVertexView() const { return _selectedVertex; }
    const std::shared_ptr<ReferenceLineGroupView>& linesView() const { return _lines; }
    const std::shared_ptr<ReferenceVertexView>& suggestVertexView() const { return _suggestVertex; }

protected:
    canvas::CanvasStateNotifier& canvasState() override { return *_canvasState; }

private:
    void _updateReferenceRegion(const qor::ReferenceLayerRecord& layer, double zoom);
    void _updateReferenceVertex(const qor::ReferenceLayerRecord& layer, double zoom);
    void _updateReferenceLine(const qor::ReferenceLayerRecord& layer);
    void _updateSuggestVertex(const qor::ReferenceLayerRecord& layer, double zoom);
    void _updateModeDependents();
    void _recolourVertices();
    // The drawn point of a step at a distance: the display geometry (field of view over the area's
    // steps), the same as the vertex table's.
    static QPointF _pointOf(const qor::VntInformation& information, int distance, int step);
    std::shared_ptr<ReferenceVertexModel> _modelAt(const qor::ReferenceLayerRecord& layer, int step, double zoom,
                                                   const canvas::CanvasPaint& paint) const;

    ReferencePageNotifier& _page;
    std::shared_ptr<canvas::CanvasStateNotifier> _canvasState;
    std::shared_ptr<const MeasurementCanvasProvider> _provider;

    std::shared_ptr<ReferenceRegionGroupView> _reference;
    std::shared_ptr<ReferenceVertexGroupView> _vertices;
    std::shared_ptr<ReferenceSelectionRectView> _deleteVertexArea;
    std::shared_ptr<ReferenceDrawLineView> _drawLine;
    std::shared_ptr<ReferenceVertexService> _selectedService;
    std::shared_ptr<ReferenceVertexView> _selectedVertex;
    std::shared_ptr<ReferenceLineGroupView> _lines;
    std::shared_ptr<SuggestReferenceVertexService> _suggestService;
    std::shared_ptr<ReferenceVertexView> _suggestVertex;

    double _mmPerPx = 1;
    int _lastArea = 0;
    int _lastLayer = 0;
    std::optional<int> _lastVertex = 0;
    double _lastRotation = 0.0;
    std::optional<int> _suggestStep;
    std::set<int> _lastDeleteSet;
    std::optional<qor::ReferenceLayerRecord> _lastLayerRecord;
};

}  // namespace app
