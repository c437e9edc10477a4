#pragma once

#include <memory>
#include <optional>

#include <QPointF>

#include "Page/Main/ContentView/FeatureChannels/SensorInformationClient.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/EdgePolygonModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SimpleService.h"

namespace app {

class MultiMeasurementCanvasController;

// Selects a scan data point by a click on the monitor's canvas and holds the selection; its
// model is the ray drawn towards the selected data point.
class SelectedStepService : public SimpleService<AbstPolygonModel> {
public:
    SelectedStepService(std::shared_ptr<EdgePolygonModel> model, const SensorInformationClient& sensorInformation,
                        const MultiMeasurementCanvasController* owner);

    // Itself when the click lies on one of the area's steps and strictly inside the maximum
    // range; the point (sensor millimetres, y up) is kept as the tap point.
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    // Ray width 5 / zoom.
    void updateScale(canvas::CanvasContext context) override;

    // The data point (grouped index) of an angle of the tap point, or none outside the field
    // of view. fieldOfViewDeg, frontStep and grouping of 0 or less select nothing.
    static std::optional<int> stepOfTapPoint(QPointF sensorPoint, int fieldOfViewDeg, int frontStep, int grouping);

    const QPointF& tapPoint() const { return _tapPoint; }
    const std::optional<int>& selectedStep() const { return _selectedStep; }
    void setSelectedStep(std::optional<int> step) { _selectedStep = step; }

private:
    const SensorInformationClient& _sensorInformation;
    const MultiMeasurementCanvasController* _owner;
    QPointF _tapPoint{0, 0};
    std::optional<int> _selectedStep;
};

}  // namespace app
