#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QPainterPath>
#include <QPointF>

#include "Model/DefaultGenerateTransformMatrixMixin.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/AreaEditCanvasLinks.h"
#include "Page/Main/ContentView/MeasurementCanvas/AreaObjectKind.h"
#include "Page/Main/ContentView/MeasurementCanvas/EditorObjectHooks.h"
#include "Page/Main/ContentView/MeasurementCanvas/LayerFieldCache.h"
#include "RegionPath/Offset.h"
#include "VntLib/Data/Area/LayerRecord.h"

namespace app {

class EditorMergedRegionGroupService;
class RegionVertexGroupService;
class TeachingVertexGroupService;
class VertexGroupView;
class VertexView;
class MultiMeasurementCanvasController;

// Draws the area layer of a canvas while the area editor owns it: the other regions of the
// edited layer, the current region with its outline and vertex markers, the rubber band, the
// detach marker and the crosshair (through the hooks), and while teaching the teaching area with
// its corner markers. It rebuilds as little as it can: everything when the selection, the
// current region's point count, its origin shift or the rotation changed, when the layer's regions
// changed outside a drag (or on a forced repaint); only outlines and marker positions while a point is dragged; only marker colours
// when the rubber band's selection changed. Markers are moved, never rebuilt, during a drag, so
// the dragged marker keeps its service.
class EditorViewItemGenerator : public canvas::DefaultGenerateTransformMatrixMixin {
public:
    EditorViewItemGenerator(std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                            std::shared_ptr<const AreaEditCanvasLinks> links, EditorObjectHooks hooks = {});

    // Makes the hooks of one canvas from its state and its area layer's pixels per millimetre.
    using HooksFactory = std::function<EditorObjectHooks(const std::shared_ptr<canvas::CanvasStateNotifier>& canvasState,
                                                         std::function<double()> pixelsPerMm)>;

    // Gives every canvas of the controller that has none an editor generator for the area editor
    // mode, and makes it current on the canvases that show the area editor already.
    static void installOn(MultiMeasurementCanvasController& canvases, std::shared_ptr<const AreaEditCanvasLinks> links,
                          const HooksFactory& hooks = nullptr);

    canvas::ViewItems generateObjects(canvas::CanvasContext context, bool force) override;
    double mmPerPx() const override { return _mmPerPx; }
    void mount(canvas::ViewItemGenerator* previous) override;
    void onChangedRotate() override;

    // Corner index (0 to 3) of the teaching area, sensor millimetres.
    void setTeachingCorner(int index, QPointF corner);

    const std::map<AreaObjectKind, std::shared_ptr<canvas::AbstViewItem>>& objects() const { return _objects; }
    std::shared_ptr<canvas::AbstViewItem> object(AreaObjectKind kind) const;
    const std::vector<QPainterPath>& clippedOutlines() const { return _clipped; }
    // How many full rebuilds ran (for checking how little is rebuilt).
    int fullRebuilds() const { return _fullRebuilds; }

protected:
    canvas::CanvasStateNotifier& canvasState() override { return *_canvasState; }

private:
    bool teachingShown() const;
    void recomputeAll(double zoom);
    void recomputeDrawPath();
    void recomputeRegion(double zoom);
    void recomputeRegionVertexGroup(double zoom);
    void recomputeTeachingVertexGroup(double zoom);
    void updateRegionVertices();
    void updateDeleteColours();
    void updateModeDependents();
    int currentCanvasRegion() const;

    std::shared_ptr<canvas::CanvasStateNotifier> _canvasState;
    std::shared_ptr<const AreaEditCanvasLinks> _links;
    EditorObjectHooks _hooks;

    std::map<AreaObjectKind, std::shared_ptr<canvas::AbstViewItem>> _objects;
    std::shared_ptr<EditorMergedRegionGroupService> _merge;
    std::shared_ptr<RegionModel> _regionModel;
    std::shared_ptr<RegionModel> _edgeModel;
    std::shared_ptr<RegionModel> _teachingModel;
    std::shared_ptr<RegionVertexGroupService> _vertices;
    std::shared_ptr<VertexView> _selectedVertex;
    std::shared_ptr<TeachingVertexGroupService> _teachingVertices;

    qor::Offset _lastShift;
    std::optional<std::int64_t> _lastVertex;
    std::int64_t _lastRegion = 0;
    std::int64_t _lastLayer = 0;
    std::int64_t _lastArea = 0;
    std::set<int> _lastDeleteSetValue;
    double _lastRotation = 0.0;
    double _mmPerPx = 1;
    std::array<qor::Offset, 4> _teachingCorners{};

    // Of the last generation.
    qor::LayerRecord _layer;
    std::vector<std::vector<qor::Offset>> _points;
    std::vector<qor::Offset> _shifts;
    // The field each region of the layer gives the sensor, as drawn.
    std::vector<QPainterPath> _clipped;
    // The ranges each outline of _clipped was drawn from.
    std::vector<std::shared_ptr<const RegionModel::StepSource>> _sources;
    LayerFieldCache _fields;
    QPainterPath _detectable;
    int _maxOutputs = 3;
    int _fullRebuilds = 0;
};

}  // namespace app
