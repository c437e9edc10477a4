#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPainterPath>
#include <QPointF>

#include "Common/ObservableValue.h"
#include "Common/Signal.h"
#include "Model/IBatchTimer.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/FeatureChannels/AbstMultiChannelBase.h"
#include "Page/Main/ContentView/FeatureChannels/CanvasStateHost.h"
#include "Page/Main/ContentView/FeatureChannels/SensorInformationClient.h"
#include "Page/Main/ContentView/MeasurementCanvas/AreaPaintController.h"
#include "Page/Main/ContentView/MeasurementCanvas/CanvasLayerType.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintController.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiCanvasEnvironment.h"
#include "Page/Main/ContentView/MeasurementCanvas/ResizableRowController.h"
#include "Painter/Compound/MeasurementCanvasController.h"
#include "VntLib/Data/Information/VntInformation.h"

class QWidget;

namespace app {

// The one object through which the program drives the canvases: one canvas per sensor layer,
// the displayed (main) canvas, and the display settings shared by all canvases. The first
// canvas is never removed and is the reference for rotation and mirroring.
class MultiMeasurementCanvasController : public CanvasStateHost<AbstMultiChannelBase> {
public:
    using Canvas = std::shared_ptr<canvas::MeasurementCanvasController>;
    using TimerFactory = std::function<std::unique_ptr<canvas::IBatchTimer>()>;

    MultiMeasurementCanvasController(std::shared_ptr<MeasurementCanvasProvider> provider,
                                     std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                                     TimerFactory timerFactory = nullptr);
    ~MultiMeasurementCanvasController() override;
    MultiMeasurementCanvasController(const MultiMeasurementCanvasController&) = delete;
    MultiMeasurementCanvasController& operator=(const MultiMeasurementCanvasController&) = delete;

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }
    void notifyListeners() const { _changed.notify(); }

    MultiCanvasEnvironment& environment() { return _environment; }
    const MultiCanvasEnvironment& environment() const { return _environment; }
    const std::shared_ptr<MeasurementCanvasProvider>& provider() const { return _provider; }

    // Canvas list.
    void add(std::shared_ptr<MeasurementCanvasProvider> provider, std::shared_ptr<canvas::CanvasStateNotifier> state);
    // Removes canvases from the end down to `count` (at least one stays), releasing each; hides
    // the first canvas's name when it is alone; notifies.
    void shrinkTo(int count);
    // Adds a canvas for every missing layer index below `count`; notifies.
    void growTo(int count);
    const std::vector<Canvas>& canvases() const { return _canvases; }
    int canvasCount() const { return static_cast<int>(_canvases.size()); }
    // The displayed canvas first, then the others in list order, with their label builders.
    struct CanvasView {
        Canvas canvas;
        std::function<QWidget*(const QString&, QWidget*)> labelBuilder;
    };
    std::vector<CanvasView> allCanvas();
    int displayedLayerId() const { return _displayedCanvasIndex.value(); }
    qor::ObservableValue<int>& displayedCanvasIndex() { return _displayedCanvasIndex; }
    Canvas displayedCanvas() const;
    void dispose();

    // Current area, layer and region.
    void setCurrentAreaId(int value);
    void setCurrentLayerId(int value);
    void setCurrentRegionId(int value);

    // Repaint requests (carried out at the next batch tick).
    void repaintArea(bool forceRepaint = false) override;
    void repaintMeasurement(bool forceRepaint = false);
    // Request on the measurement layer of the one canvas that shows `layer` (see
    // setMeasurementSource); nothing when no canvas shows it.
    void repaintMeasurementOf(int layer);
    void repaintBackground();
    void repaintAll(bool forceRepaint = false);

    // Rotation and mirroring (the first canvas is the reference).
    double rotRad() const override;
    double rotDeg() const;
    void setRotRad(double rad);
    bool isFlip() const override;
    void flip();
    bool isEnableMultiTapRotation() const;
    void setEnableMultiTapRotation(bool value);

    // Display settings.
    bool displayRange() const { return _displayRange; }
    void setDisplayRange(bool value);
    bool displayIntensity() const { return _displayIntensity; }
    void setDisplayIntensity(bool value);
    bool isDataTableVisible() const { return _isDataTableVisible; }
    void setDataTableVisible(bool value);
    bool isDistanceOnly() const { return _isDistanceOnly; }
    void setDistanceOnly(bool value);
    int grouping() const { return _grouping; }
    void setGrouping(int value);
    bool isSubPlotVisible() const { return _isSubPlotVisible; }
    void visibleSubPlot(bool value);
    bool isCanvasNameVisible() const { return _isCanvasNameVisible; }
    void setVisibleCanvasName(bool value);
    void visibleCanvasLayer(CanvasLayerType type, bool visible);

    // Geometry of the displayed canvas.
    const qor::ObservableValue<QTransform>* transformController() const;
    QWidget* mainCanvasKey() const;
    QPointF canvasCenter(int index) const;
    double mmPerPx() const;
    std::vector<QPainterPath> currentPaths() const;

    // Measurement data.
    void setMeasurementSource(int layer, const std::vector<int>& ranges, const std::vector<int>& intensities);
    // Every canvas drops the scan it draws.
    void clearMeasurement();
    void updateDataTable(const std::vector<int>& intensities, int maxRange, const std::vector<int>& ranges);
    void updateSelectedStep(std::optional<CellPosition> position);
    DataTableController& dataTableController() { return _dataTableController; }
    const DataTableController& dataTableController() const { return _dataTableController; }
    ResizableRowController& resizeRowController() { return _resizeRowController; }

    // Modes and sensor geometry.
    void updateCurrentMode(ViewMode mode);
    void updateIN(const qor::VntInformation& info);
    void updateTeachingAreaVertex(int index, QPointF point);

    SensorInformationClient& sensorInformationClient() { return _sensorInformationClient; }
    const SensorInformationClient& sensorInformationClient() const { return _sensorInformationClient; }

    AreaPaintController* areaPaintControllerOf(int index) const;
    // Makes the reference-area editor's object generator of a canvas (from its state); applied to
    // every canvas now and to each canvas added later.
    using GeneratorFactory = std::function<std::shared_ptr<canvas::ViewItemGenerator>(
        std::shared_ptr<canvas::CanvasStateNotifier>, std::shared_ptr<const MeasurementCanvasProvider>)>;
    void setReferenceGeneratorFactory(GeneratorFactory factory);
    MeasurementPaintController* measurementPaintControllerOf(int index) const;

    // Label builders and the layer drop-down.
    QWidget* genText(const QString& name, QWidget* parent) const;
    QWidget* genCombo(const QString& name, QWidget* parent);
    void changeCanvas(const std::optional<QString>& name);

    // Splitter drags.
    void resizeStart();
    void resizeEnd();

private:
    Canvas build(const std::shared_ptr<MeasurementCanvasProvider>& provider,
                 std::shared_ptr<canvas::CanvasStateNotifier> state);
    // The canvas that draws the scans of `layer`: its own canvas with the sub-plots shown, else
    // the displayed canvas when it shows that layer; none otherwise.
    Canvas canvasShowing(int layer) const;

    std::shared_ptr<MeasurementCanvasProvider> _provider;
    TimerFactory _timerFactory;
    GeneratorFactory _referenceGeneratorFactory;
    MultiCanvasEnvironment _environment;
    ResizableRowController _resizeRowController;
    DataTableController _dataTableController;
    bool _isDataTableVisible = false;
    bool _isDistanceOnly = false;
    int _grouping = 1;
    bool _isSubPlotVisible = false;
    bool _isCanvasNameVisible = false;
    qor::ObservableValue<int> _displayedCanvasIndex{0};
    std::vector<Canvas> _canvases;
    bool _displayRange = true;
    bool _displayIntensity = true;
    SensorInformationClient _sensorInformationClient;
    qor::Signal<> _changed;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _disposed = false;
};

}  // namespace app
