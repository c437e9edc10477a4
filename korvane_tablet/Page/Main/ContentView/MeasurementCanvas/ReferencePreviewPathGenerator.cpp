/*
 * Turns the edited reference area of one layer into preview items. The layer's record becomes a
 * perimeter made of runs of points, and each run yields both an outline for measuring and a closed
 * path for drawing. The reach of these sets largestDistance, and the paths become the members of a
 * new region group. The item list keeps the axes at index 0 and the group at index 1, and only the
 * group is replaced on each call.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ReferencePreviewPathGenerator.h"

#include <algorithm>
#include <numbers>

#include "Page/Main/ContentView/MeasurementCanvas/PreviewPathGeneratorUtility.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AxisView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PassiveRegionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PreviewRegionGroupView.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Painter/Element/AreaPreviewInternalProvider.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"

namespace app {

namespace reference_preview_detail {
// The reference fill of the canvases (light green).
constexpr QRgb kReferenceFill = 0xFFA5D6A7;
}  // namespace reference_preview_detail

ReferencePreviewPathGenerator::ReferencePreviewPathGenerator(int slot, LayerDrawRecordNotifier* model,
                                                             ReferencePageNotifier* reference)
    : AbstPreviewItemGenerator(model), _slot(slot), _reference(reference) {
    _items = {std::make_shared<AxisView>(canvas::AreaPreviewInternalProvider::subGridPaint()),
              std::make_shared<PreviewRegionGroupView>(
                  std::make_shared<RegionGroupService>(RegionGroupService::Members{}, false))};
}

canvas::ViewItems ReferencePreviewPathGenerator::generateObjects(canvas::CanvasContext, bool) {
    // Without a reference notifier the axes and the empty group from the constructor are returned,
    // and largestDistance is left as it was.
    if (!_reference) return _items;
    const auto info = information();
    // At least 1, since the slot is taken modulo this number: with 3 layers, slot 5 shows layer 2.
    const int layers = std::max(1, info->_getValue<int>("number_of_layers", 1));
    const auto record = _reference->layer(EditableObjectType::edit, _slot % layers);
    const int steps = info->_getValue<int>("num_steps", 2880);
    // 2880 steps give 0.125 degrees per step, held in radians; a step count below 1 gives 0
    // instead of a division by zero.
    const double anglePerStep = steps < 1 ? 0.0 : 2 * std::numbers::pi / steps;
    const auto perimeter =
        qor::ReferenceRangeUtility::computePerimeter(record, anglePerStep, info->_getValue<int>("front_step", 1080));

    std::vector<std::vector<qor::Offset>> outlines;
    std::vector<QPainterPath> paths;
    for (const auto& run : perimeter) {
        // Skipping an empty run before either list grows keeps outline i and path i describing the
        // same run.
        if (run.empty()) continue;
        std::vector<qor::Offset> outline;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (std::size_t i = 0; i < run.size(); ++i) {
            outline.emplace_back(run[i].x, run[i].y);
            // Only the drawn path has y negated, because canvas y grows downwards. Distances from
            // the origin are the same either way, so path and outline can be measured together.
            const QPointF p(run[i].x, -run[i].y);
            if (i == 0) {
                path.moveTo(p);
            } else {
                path.lineTo(p);
            }
        }
        path.closeSubpath();
        outlines.push_back(std::move(outline));
        paths.push_back(std::move(path));
    }
    // The reach is capped at the sensor's area range; with no runs it is 0.
    largestDistance =
        std::min(PreviewPathGeneratorUtility::getMaxDistance(paths, outlines), double(info->areaMaxRange()));

    RegionGroupService::Members members;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto model = std::make_shared<RegionModel>(
            paths[i], canvas::CanvasPaint{QColor::fromRgba(reference_preview_detail::kReferenceFill)},
            canvas::CanvasPaint{});
        members.push_back(
            std::make_shared<PassiveRegionService>(model, PassiveRegionService::Role::preview, static_cast<int>(i)));
    }
    // A new group replaces the old one even when there are no members, so an erased reference area
    // also disappears from the preview.
    _items[1] = std::make_shared<PreviewRegionGroupView>(std::make_shared<RegionGroupService>(members, false));
    return _items;
}

}  // namespace app
