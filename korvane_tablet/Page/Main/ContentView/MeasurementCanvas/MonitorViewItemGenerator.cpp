/*
 * Builds the drawn objects for the area and layer that one canvas shows, from the bound sensor
 * information and the environment's unedited layer record. generateObjects first works out whether
 * the objects of the last pass still fit. If they don't, it turns the layer into region paths,
 * wraps each path in a model and a service, adds the reference outlines and hands all of them to
 * one merged view. The stored area id, layer id and region services are what the next pass
 * compares against, and mount empties the services so that this comparison fails for a layer with
 * regions.
 */
#include "Page/Main/ContentView/MeasurementCanvas/MonitorViewItemGenerator.h"

#include <algorithm>

#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/PainterUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionView.h"
#include "RegionPath/CreatePath.h"
#include "RegionPath/StepRangeGeometry.h"

namespace app {

MonitorViewItemGenerator::MonitorViewItemGenerator(const MultiMeasurementCanvasController& owner,
                                                   std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                                                   std::shared_ptr<const MeasurementCanvasProvider> provider)
    : _owner(owner), _canvasState(std::move(canvasState)), _provider(std::move(provider)) {}

// Keeps everything when the canvas was already drawn by a generator of this kind. A null previous
// fails the cast too and so clears the lists.
void MonitorViewItemGenerator::mount(canvas::ViewItemGenerator* previous) {
    if (dynamic_cast<MonitorViewItemGenerator*>(previous)) return;
    _regionPaths.clear();
    _regionServices.clear();
    _referenceServices.clear();
}

void MonitorViewItemGenerator::onChangedRotate() {
    for (const auto& item : _drawnItems) {
        // An item may come without a service, so the pointer is tested before the call.
        if (auto service = item->service()) service->onChangedRotate();
    }
}

canvas::ViewItems MonitorViewItemGenerator::generateObjects(canvas::CanvasContext context, bool force) {
    const auto& client = _owner.sensorInformationClient();
    const auto info = client.isSensorInformationBound() ? client.vntInfo() : nullptr;
    // The maximum range is the divisor of the scale below, so zero or less ends the pass here. The
    // stored ids are still untouched at this point, so a change of area or layer is noticed by a
    // later pass.
    if (!visible || !info || info->maxOutputs() == 0 || info->maxRange() <= 0) return {};
    const int area = _canvasState->currentAreaId();
    const int layerId = _canvasState->currentLayerId();
    const bool changed = area != _areaId || layerId != _layerId;
    _areaId = area;
    _layerId = layerId;
    const auto& env = _owner.environment();
    const auto layer = env.originalLayer ? env.originalLayer(area, layerId) : std::nullopt;
    const QPointF center = _owner.canvasCenter(layerId);
    // canvasCenter gives (0, 0) for a layer that has no canvas, and there is nothing to scale
    // against then.
    if (center.isNull()) return {};
    // The shorter half of the canvas spans the full range: a centre of (400, 300) and a range of
    // 30000 give 300 / 30000 = 0.01.
    _scale = std::min(center.x(), center.y()) / info->maxRange();
    const int regionCount = layer ? layer->length() : 0;

    // Only the number of regions is compared, not their shapes, so a caller that changed a shape
    // has to pass force. Reused models are marked dirty instead of being made again.
    if (!changed && !_drawnItems.empty() && !force && regionCount == static_cast<int>(_regionServices.size())) {
        for (const auto& s : _regionServices) s->model()->dirty = true;
        for (const auto& s : _referenceServices) s->model()->dirty = true;
        return _drawnItems;
    }

    const QPainterPath detectable = DrawablePath::maxArea(*info);
    _canvasState->detectableAreaPath = detectable;
    _regionPaths.clear();
    _regionServices.clear();
    _referenceServices.clear();
    const double zoom = CanvasZoom::of(context);
    const int maxOutputs = info->maxOutputs();
    const qor::StepRangeGeometry geometry(*info);
    // Points into the result held by _ranges. It stays null without a layer, but _regionPaths is
    // empty then and the loop below never reads it.
    const std::vector<qor::RangeList>* ranges = nullptr;
    if (layer) {
        // Each region as the field it gives the sensor.
        ranges = &_ranges.ranges(*info, *layer);
        _regionPaths = DrawablePath::stepFields(geometry, *ranges);
    }
    // The index pairs a path with its range list, so stepFields must not return more paths than
    // there are lists.
    for (std::size_t i = 0; i < _regionPaths.size(); ++i) {
        const int index = static_cast<int>(i);
        auto model = std::make_shared<RegionModel>(
            _regionPaths[i], PainterUtility::regionPaint(maxOutputs, index),
            _provider ? PainterUtility::regionEdgePaint(*_provider, maxOutputs, index, zoom)
                      : PainterUtility::regionPaint(maxOutputs, index),
            std::make_shared<const RegionModel::StepSource>(RegionModel::StepSource{geometry, (*ranges)[i]}));
        _regionServices.push_back(std::make_shared<MonitorRegionService>(model, index));
    }
    const bool supportsReference = info->_getValue<bool>("supports_reference_area", false);
    if (supportsReference && info->areaLastStep() > info->areaFirstStep() && env.referenceOutlines && _provider) {
        QColor fill = _provider->referenceOutlinePaint().color;
        // 40 of 255 leaves the fill at about 16 % opacity.
        fill.setAlpha(40);
        for (const auto& path : qor::CreatePath::reference(env.referenceOutlines(layerId))) {
            // The reference paths come in the canvas's downward frame already.
            QPainterPath drawn = DrawablePath::mirrored(path);
            // This matrix only changes the sign of y, so (100, 50) becomes (100, -50).
            drawn = QTransform(1, 0, 0, -1, 0, 0).map(drawn);
            auto model = std::make_shared<RegionModel>(drawn, PaintSupport::makeFill(fill),
                                                       PainterUtility::referenceEdgePaint(*_provider, zoom));
            _referenceServices.push_back(std::make_shared<ReferenceRegionService>(model, _provider));
        }
    }
    // Regions come first and reference areas after them, so a region's position in the group
    // equals its index.
    RegionGroupService::Members members(_regionServices.begin(), _regionServices.end());
    members.insert(members.end(), _referenceServices.begin(), _referenceServices.end());
    auto group = std::make_shared<MergedRegionGroupService>(std::move(members), true);
    _drawnItems = {std::make_shared<MergedRegionView>(group)};
    return _drawnItems;
}

}  // namespace app
