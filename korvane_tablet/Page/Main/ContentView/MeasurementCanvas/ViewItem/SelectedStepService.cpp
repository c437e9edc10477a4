/*
 * Turns a click on the canvas into the index of a grouped data point. findTap first tests the
 * click against the sensor's steps and range and keeps it in _tapPoint. tapDown then works from
 * that kept point and takes no position of its own, so findTap must have accepted the click before
 * it.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SelectedStepService.h"

#include <cmath>
#include <numbers>

#include "Page/Main/ContentView/MeasurementCanvas/CanvasZoom.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "VntLib/Utility/VntLibUtility.h"

namespace app {

SelectedStepService::SelectedStepService(std::shared_ptr<EdgePolygonModel> model,
                                         const SensorInformationClient& sensorInformation,
                                         const MultiMeasurementCanvasController* owner)
    : SimpleService<AbstPolygonModel>(std::move(model), true), _sensorInformation(sensorInformation), _owner(owner) {}

canvas::AbstViewItemService::Ptr SelectedStepService::findTap(QPointF canvasPosition, canvas::ButtonKind) {
    if (!_sensorInformation.isSensorInformationBound()) return nullptr;
    const auto info = _sensorInformation.vntInfo();
    if (!info) return nullptr;
    const QPointF p(canvasPosition.x(), -canvasPosition.y());
    int numSteps = info->_getValue<int>("num_steps", 2880);
    // The count is a divisor below, so 0 or less is replaced by the default.
    if (numSteps <= 0) numSteps = 2880;
    const int frontStep = info->_getValue<int>("front_step", 1080);
    const double step =
        std::round(qor::VntLibUtility::fromXY(qor::RealPoint(p.x(), p.y()), 2 * std::numbers::pi / numSteps, frontStep));
    if (step < info->areaFirstStep() || step > info->areaLastStep()) return nullptr;
    if (std::hypot(p.x(), p.y()) >= info->maxRange()) return nullptr;
    _tapPoint = p;
    return shared_from_this();
}

// Angles are turned by 90 degrees so that straight ahead (0, 1) is 180 and the field of view lies
// evenly around it. A field of 270 degrees runs from 45 to 315; frontStep 1080 and grouping 4 give
// 540 cells of 0.5 degrees, and an angle of 100.2 falls in cell 110, from 55.2 / 0.5 = 110.4.
std::optional<int> SelectedStepService::stepOfTapPoint(QPointF p, int fieldOfViewDeg, int frontStep, int grouping) {
    if (fieldOfViewDeg <= 0 || frontStep <= 0 || grouping <= 0) return std::nullopt;
    constexpr double twoPi = 2 * std::numbers::pi;
    double theta = std::fmod(std::atan2(p.y(), p.x()) + std::numbers::pi / 2, twoPi);
    // fmod keeps the sign: a point at -170 degrees becomes -80 and then 280, which lies inside a
    // field of 270.
    if (theta < 0) theta += twoPi;
    const double fov = fieldOfViewDeg * std::numbers::pi / 180;
    const double start = std::numbers::pi - fov / 2;
    if (!(start < theta && theta < start + fov)) return std::nullopt;
    const int n = static_cast<int>(std::lround(2.0 * frontStep / grouping));
    if (n <= 0) return std::nullopt;
    const double w = fov / n;
    // The cell l with start + l w <= theta < start + (l + 1) w.
    const int l = static_cast<int>(std::floor((theta - start) / w));
    // Guards against rounding in the division at the very edges of the field.
    if (l < 0 || l >= n) return std::nullopt;
    return l;
}

void SelectedStepService::tapDown(canvas::CanvasContext, canvas::ButtonKind) {
    if (!_owner || _owner->environment().viewMode() != ViewMode::monitor) return;
    auto* owner = const_cast<MultiMeasurementCanvasController*>(_owner);
    const auto info = _sensorInformation.isSensorInformationBound() ? _sensorInformation.vntInfo() : nullptr;
    if (info) {
        const auto l = stepOfTapPoint(_tapPoint, info->_getValue<int>("field_of_view", 270),
                                      info->_getValue<int>("front_step", 1080), owner->grouping());
        // Outside the field of view the earlier selection stays, and the repaint below still runs.
        if (l) {
            owner->dataTableController().setTappedIndex(CellPosition{*l, 0});
            if (owner->isDataTableVisible()) owner->dataTableController().jumpTo(*l);
            _selectedStep = l;
        }
    }
    owner->repaintMeasurement(true);
}

void SelectedStepService::updateScale(canvas::CanvasContext context) {
    if (!shouldScale()) return;
    const double zoom = CanvasZoom::of(context);
    if (!_model->paints.empty()) _model->paints.front().width = zoom > 0 ? 5 / zoom : 5;
    setShouldScale(false);
}

}  // namespace app
