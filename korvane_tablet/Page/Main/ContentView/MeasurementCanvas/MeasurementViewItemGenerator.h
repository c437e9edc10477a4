#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>

#include "Model/CanvasStateNotifier.h"
#include "Model/ViewItemGenerator.h"
#include "Page/Main/ContentView/FeatureChannels/SensorInformationClient.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementViewKind.h"

namespace app {

class MultiMeasurementCanvasController;
class SelectedStepService;

// Draws the latest scan of one canvas as a range trace and an intensity trace (one drawn object
// each, whatever the number of points), the teaching outline and the ray of the data point
// selected in the monitor's data table.
class MeasurementViewItemGenerator : public canvas::ViewItemGenerator {
public:
    static constexpr int kDefaultNumSteps = 2880;

    MeasurementViewItemGenerator(const SensorInformationClient& sensorInformation,
                                 std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                                 const MultiMeasurementCanvasController* owner = nullptr);

    // Creates the four objects once.
    void initialize(canvas::CanvasContext context);
    // Turns one scan into trace points; values are millimetres (ranges) and raw intensities.
    void setDataSource(const std::vector<int>& ranges, const std::vector<int>& intensities);

    canvas::ViewItems generateObjects(canvas::CanvasContext context, bool force) override;
    QTransform generateTransformMatrix(canvas::CanvasContext context, QSizeF size) override;
    double mmPerPx() const override { return _scale; }
    void onChangedRotate() override;

    const std::map<MeasurementViewKind, std::shared_ptr<canvas::AbstViewItem>>& objects() const { return _objects; }
    std::shared_ptr<SelectedStepService> selectedStepNumberSetter() const;

    // Where data point `index` at distance r lies (sensor millimetres, y up). A step count of 0
    // or less is taken as 2880 and a grouping of 0 or less as 1.
    static QPointF place(int index, double r, int numSteps, int frontStep, int grouping);

private:
    struct DirectionTable {
        int numSteps = 0;
        int frontStep = 0;
        int grouping = 0;
        std::vector<QPointF> unit;
    };
    const std::vector<QPointF>& directions(std::size_t count);

    std::map<MeasurementViewKind, std::shared_ptr<canvas::AbstViewItem>> _objects;
    const SensorInformationClient& _sensorInformation;
    std::shared_ptr<canvas::CanvasStateNotifier> _canvasState;
    const MultiMeasurementCanvasController* _owner;
    double _scale = 1;
    DirectionTable _directions;
    std::shared_ptr<const std::vector<QPointF>> _lastTaught;
};

}  // namespace app
