/*
 * Holds the canvases and the state they share, and passes changes of area, layer, mode, rotation
 * and scan data on to them. The position in the list doubles as the layer number wherever
 * sub-plots, canvas centres or scans are looked up. The first canvas is made in the constructor
 * and shrinkTo never removes it; its rotation and flip stand for the whole set. Widgets listen to
 * the controller or to the displayed index and rebuild themselves, so changes that come from such
 * a widget or arrive during layout are put off to the next turn of the event loop. Scans reach the
 * traces through setMeasurementSource and the table through updateDataTable.
 */
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Model/CanvasGeometryValues.h"
#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/MeasurementCanvas/DrawablePath.h"
#include "Page/Main/ContentView/MeasurementCanvas/InteractiveViewerEvent.h"
#include "Page/Main/ContentView/MeasurementCanvas/MonitorViewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SelectedStepService.h"
#include "Painter/Compound/BackgroundPaintController.h"

namespace app {

MultiMeasurementCanvasController::MultiMeasurementCanvasController(
    std::shared_ptr<MeasurementCanvasProvider> provider, std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
    TimerFactory timerFactory)
    : _provider(provider),
      _timerFactory(std::move(timerFactory)),
      _resizeRowController([this] { resizeEnd(); }, [this] { resizeStart(); }),
      _dataTableController([this](CellPosition position, std::optional<QSizeF>) { updateSelectedStep(position); }) {
    // InteractiveViewerEvent is a single shared object, so the controller constructed last is the
    // one it points to.
    InteractiveViewerEvent::instance()->setController(this);
    // No reference generator factory is set yet, so this canvas gets that generator later, from
    // setReferenceGeneratorFactory.
    _canvases.push_back(build(provider, std::move(canvasState)));
}

MultiMeasurementCanvasController::~MultiMeasurementCanvasController() { dispose(); }

// Wires one canvas: the area, background and measurement parts all share the same state object.
// The measurement generator keeps a reference to _sensorInformationClient, so that member has to
// outlive the canvases.
MultiMeasurementCanvasController::Canvas MultiMeasurementCanvasController::build(
    const std::shared_ptr<MeasurementCanvasProvider>& provider, std::shared_ptr<canvas::CanvasStateNotifier> state) {
    auto monitor = std::make_shared<MonitorViewItemGenerator>(*this, state, provider);
    auto area = std::make_shared<AreaPaintController>(monitor);
    if (_referenceGeneratorFactory) area->setGenerator(ViewMode::refAreaEditor, _referenceGeneratorFactory(state, provider));
    auto background = std::make_shared<canvas::BackgroundPaintController>(state);
    auto generator = std::make_shared<MeasurementViewItemGenerator>(_sensorInformationClient, state, this);
    auto measurement = std::make_shared<MeasurementPaintController>(generator);
    // The state can be moved here because the parts above were given their own shared pointers.
    // Without a timer factory the canvas receives a null timer.
    return std::make_shared<canvas::MeasurementCanvasController>(area, background, measurement, std::move(state),
                                                                 InteractiveViewerEvent::instance(),
                                                                 _timerFactory ? _timerFactory() : nullptr);
}

// A null provider falls back to the controller's own. The new canvas copies rotation and flip from
// the first one, because rotRad and isFlip read only that one and would otherwise not speak for
// it.
void MultiMeasurementCanvasController::add(std::shared_ptr<MeasurementCanvasProvider> provider,
                                           std::shared_ptr<canvas::CanvasStateNotifier> state) {
    auto canvas = build(provider ? provider : _provider, std::move(state));
    const auto& first = *_canvases.front()->canvasState();
    canvas->canvasState()->setRotation(first.previewRotation());
    canvas->canvasState()->setIsFlip(first.isFlip());
    canvas->showName();
    // From the second canvas on a name is needed to tell them apart, so the first one gets its
    // name now as well.
    _canvases.front()->showName();
    _canvases.push_back(std::move(canvas));
    notifyListeners();
}

// The count is raised to at least 1, so shrinkTo(0) on three canvases leaves one. Canvases go from
// the end, which keeps the layer numbers of the others, and listeners hear of it once, after the
// last removal.
void MultiMeasurementCanvasController::shrinkTo(int count) {
    count = std::max(1, count);
    if (canvasCount() <= count) return;
    while (canvasCount() > count) {
        // Released before the pop, since a widget may still share ownership of the canvas.
        _canvases.back()->release();
        _canvases.pop_back();
    }
    if (canvasCount() == 1) _canvases.front()->hideName();
    notifyListeners();
}

// With 2 canvases, growTo(4) adds states numbered 2 and 3. The loop starts at the present count,
// so a smaller or equal target does nothing. Listeners are notified by add, once per canvas.
void MultiMeasurementCanvasController::growTo(int count) {
    for (int i = canvasCount(); i < count; ++i) add(_provider, std::make_shared<canvas::CanvasStateNotifier>(i));
}

MultiMeasurementCanvasController::Canvas MultiMeasurementCanvasController::displayedCanvas() const {
    const int index = _displayedCanvasIndex.value();
    // The published index is not tied to the list's size, so callers must be ready for null.
    if (index < 0 || index >= canvasCount()) return nullptr;
    return _canvases[static_cast<std::size_t>(index)];
}

// Returns the displayed canvas first, which the view relies on when it takes the front entry as
// the main one; the others follow in layer order. With names switched off the label builders are
// empty functions. The displayed canvas gets the layer drop-down, the others plain text.
std::vector<MultiMeasurementCanvasController::CanvasView> MultiMeasurementCanvasController::allCanvas() {
    std::vector<CanvasView> views;
    const auto displayed = displayedCanvas();
    auto label = [this](bool main) -> std::function<QWidget*(const QString&, QWidget*)> {
        if (!_isCanvasNameVisible) return nullptr;
        if (main) return [this](const QString& name, QWidget* parent) { return genCombo(name, parent); };
        return [this](const QString& name, QWidget* parent) { return genText(name, parent); };
    };
    if (displayed) views.push_back({displayed, label(true)});
    for (const auto& c : _canvases) {
        if (c != displayed) views.push_back({c, label(false)});
    }
    for (auto& v : views) {
        // The thickness is held twice, as a plain value and as an observable one, so both are set
        // to the same number.
        v.canvas->internalProvider().rulerThickness = 20;
        v.canvas->internalProvider().rulerThicknessValue.set(20.0);
    }
    return views;
}

// Runs its work once, whether called by the owner or by the destructor. The shared event object is
// reset only if it still points here, so the registration of a controller made later survives.
void MultiMeasurementCanvasController::dispose() {
    if (_disposed) return;
    _disposed = true;
    if (InteractiveViewerEvent::instance()->controller() == this) InteractiveViewerEvent::instance()->setController(nullptr);
    for (const auto& c : _canvases) c->release();
}

// With sub-plots on, all canvases move to the same area, and those already there are skipped to
// spare them a forced repaint. Otherwise only the displayed canvas changes.
void MultiMeasurementCanvasController::setCurrentAreaId(int value) {
    if (_isSubPlotVisible) {
        for (const auto& c : _canvases) {
            if (c->canvasState()->currentAreaId() == value) continue;
            c->canvasState()->setCurrentAreaId(value);
            c->repaintArea(true);
        }
        return;
    }
    const auto c = displayedCanvas();
    if (!c || c->canvasState()->currentAreaId() == value) return;
    c->canvasState()->setCurrentAreaId(value);
    c->repaintArea(true);
}

// With sub-plots on, the value is not used: canvas i is set to layer i, the pairing that
// canvasShowing depends on. Otherwise the displayed canvas takes the value and is repainted by
// force, even if the layer is unchanged.
void MultiMeasurementCanvasController::setCurrentLayerId(int value) {
    if (_isSubPlotVisible) {
        for (int i = 0; i < canvasCount(); ++i) {
            _canvases[static_cast<std::size_t>(i)]->canvasState()->setCurrentLayerId(i);
            _canvases[static_cast<std::size_t>(i)]->repaintArea(true);
        }
        return;
    }
    const auto c = displayedCanvas();
    if (!c) return;
    c->canvasState()->setCurrentLayerId(value);
    c->repaintArea(true);
}

// All canvases learn the selected region, but only the displayed one is repainted, and without
// force, so its generator may reuse its objects.
void MultiMeasurementCanvasController::setCurrentRegionId(int value) {
    for (const auto& c : _canvases) c->canvasState()->setCurrentRegionId(value);
    if (const auto c = displayedCanvas()) c->repaintArea(false);
}

void MultiMeasurementCanvasController::repaintArea(bool forceRepaint) {
    for (const auto& c : _canvases) c->repaintArea(forceRepaint);
}

void MultiMeasurementCanvasController::repaintMeasurement(bool forceRepaint) {
    for (const auto& c : _canvases) c->repaintMeasurement(forceRepaint);
}

// Does nothing when no canvas shows the layer at present.
void MultiMeasurementCanvasController::repaintMeasurementOf(int layer) {
    if (const auto c = canvasShowing(layer)) c->repaintMeasurement(false);
}

void MultiMeasurementCanvasController::repaintBackground() {
    for (const auto& c : _canvases) c->repaintBackground();
}

void MultiMeasurementCanvasController::repaintAll(bool forceRepaint) {
    repaintArea(forceRepaint);
    repaintMeasurement(forceRepaint);
    repaintBackground();
}

// The first canvas answers for all of them, as setRotRad writes the same angle to the whole list.
double MultiMeasurementCanvasController::rotRad() const {
    return _canvases.empty() ? 0.0 : _canvases.front()->canvasState()->previewRotation();
}

double MultiMeasurementCanvasController::rotDeg() const { return rotRad() * 180 / std::numbers::pi; }

void MultiMeasurementCanvasController::setRotRad(double rad) {
    // An unchanged angle ends here, so that a listener which writes the angle back causes no
    // endless round of notifications.
    if (rad == rotRad()) return;
    for (const auto& c : _canvases) c->canvasState()->setRotation(rad);
    notifyListeners();
}

bool MultiMeasurementCanvasController::isFlip() const {
    return !_canvases.empty() && _canvases.front()->canvasState()->isFlip();
}

// Toggles each canvas from its own value. They stay alike because add copies the flip of the
// first.
void MultiMeasurementCanvasController::flip() {
    for (const auto& c : _canvases) c->canvasState()->setIsFlip(!c->canvasState()->isFlip());
    notifyListeners();
}

bool MultiMeasurementCanvasController::isEnableMultiTapRotation() const {
    return !_canvases.empty() && _canvases.front()->canvasState()->twoFingerRotation;
}

void MultiMeasurementCanvasController::setEnableMultiTapRotation(bool value) {
    for (const auto& c : _canvases) {
        c->canvasState()->twoFingerRotation = value;
        // twoFingerRotation is a plain field, so its listeners have to be told by hand.
        c->canvasState()->notifyListeners();
    }
    notifyListeners();
}

// Acts on the next scan: setMeasurementSource then passes an empty list in place of the ranges.
// The trace already drawn is not touched here.
void MultiMeasurementCanvasController::setDisplayRange(bool value) {
    _displayRange = value;
    notifyListeners();
}

void MultiMeasurementCanvasController::setDisplayIntensity(bool value) {
    _displayIntensity = value;
    notifyListeners();
}

void MultiMeasurementCanvasController::setDataTableVisible(bool value) {
    _isDataTableVisible = value;
    notifyListeners();
}

void MultiMeasurementCanvasController::setDistanceOnly(bool value) {
    if (_isDistanceOnly == value) return;
    _isDistanceOnly = value;
    notifyListeners();
}

// Zero and negative values are refused and the old grouping stays. The value is the factor between
// a table row and its step number.
void MultiMeasurementCanvasController::setGrouping(int value) {
    if (value <= 0 || value == _grouping) return;
    _grouping = value;
    notifyListeners();
}

void MultiMeasurementCanvasController::visibleSubPlot(bool value) {
    _isSubPlotVisible = value;
    // Told after the current frame: the view must not rebuild while it is being laid out.
    std::weak_ptr<int> alive = _alive;
    QTimer::singleShot(0, [this, alive] {
        if (!alive.expired()) notifyListeners();
    });
}

void MultiMeasurementCanvasController::setVisibleCanvasName(bool value) {
    _isCanvasNameVisible = value;
    notifyListeners();
}

// The two kinds differ: hiding or showing the area repaints it at once, whereas the measurement
// only has its flag set and needs a repaint from the caller, as resizeEnd does. The casts hold
// because build creates exactly these controller types.
void MultiMeasurementCanvasController::visibleCanvasLayer(CanvasLayerType type, bool visible) {
    for (const auto& c : _canvases) {
        if (type == CanvasLayerType::area) {
            auto* area = static_cast<AreaPaintController*>(c->areaPaintController().get());
            // updateCurrentMode may have left no generator for the mode.
            if (area->currentGenerator()) area->currentGenerator()->visible = visible;
            c->repaintArea(false);
        } else {
            static_cast<MeasurementPaintController*>(c->measurementPaintController().get())->generator()->visible =
                visible;
        }
    }
}

// The pointer leads into the displayed canvas's state. It is null without such a canvas and has to
// be fetched again when another canvas is displayed.
const qor::ObservableValue<QTransform>* MultiMeasurementCanvasController::transformController() const {
    const auto c = displayedCanvas();
    return c ? &c->canvasState()->viewPortTransformation() : nullptr;
}

QWidget* MultiMeasurementCanvasController::mainCanvasKey() const {
    const auto c = displayedCanvas();
    return c ? c->canvasArea() : nullptr;
}

QPointF MultiMeasurementCanvasController::canvasCenter(int index) const {
    // MonitorViewItemGenerator reads (0, 0) as a sign to draw nothing.
    if (index < 0 || index >= canvasCount()) return {0, 0};
    return _canvases[static_cast<std::size_t>(index)]->canvasState()->center();
}

// Inverts the area painter's scale: 0.01 pixels per millimetre gives 100 millimetres per pixel. A
// scale of 0 gives 0 rather than a division by zero, and a missing canvas gives 1.
double MultiMeasurementCanvasController::mmPerPx() const {
    const auto c = displayedCanvas();
    if (!c) return 1;
    const double pixelsPerMm = c->areaPaintController()->pixelsPerMm();
    return pixelsPerMm == 0 ? 0 : 1 / pixelsPerMm;
}

std::vector<QPainterPath> MultiMeasurementCanvasController::currentPaths() const {
    const auto c = displayedCanvas();
    return c ? c->areaPaintController()->currentPaths() : std::vector<QPainterPath>{};
}

// Canvases that exist already get their generator here, later ones in build. An empty factory
// removes the reference generator from the existing canvases.
void MultiMeasurementCanvasController::setReferenceGeneratorFactory(GeneratorFactory factory) {
    _referenceGeneratorFactory = std::move(factory);
    for (const auto& c : _canvases) {
        auto* area = static_cast<AreaPaintController*>(c->areaPaintController().get());
        auto generator = _referenceGeneratorFactory ? _referenceGeneratorFactory(c->canvasState(), _provider) : nullptr;
        // Has to be worked out before setGenerator, after which generatorOf would return the new
        // generator and the comparison with the old one would fail.
        const bool current = area->currentGenerator() && area->currentGenerator() == area->generatorOf(ViewMode::refAreaEditor);
        area->setGenerator(ViewMode::refAreaEditor, generator);
        if (current) {
            // Only a canvas that is drawing the reference editor right now switches over; the
            // others pick the new generator up in updateCurrentMode.
            area->setCurrentGenerator(generator);
            c->repaintArea(true);
        }
    }
}

AreaPaintController* MultiMeasurementCanvasController::areaPaintControllerOf(int index) const {
    if (index < 0 || index >= canvasCount()) return nullptr;
    return static_cast<AreaPaintController*>(_canvases[static_cast<std::size_t>(index)]->areaPaintController().get());
}

MeasurementPaintController* MultiMeasurementCanvasController::measurementPaintControllerOf(int index) const {
    if (index < 0 || index >= canvasCount()) return nullptr;
    return static_cast<MeasurementPaintController*>(
        _canvases[static_cast<std::size_t>(index)]->measurementPaintController().get());
}

// Finds where a layer's scan is to be drawn. With sub-plots on, that is the canvas at the layer's
// position. With them off, only the displayed canvas counts: if it shows layer 1, asking for layer
// 0 gives null and that scan is not drawn.
MultiMeasurementCanvasController::Canvas MultiMeasurementCanvasController::canvasShowing(int layer) const {
    if (layer < 0 || layer >= canvasCount()) return nullptr;
    if (_isSubPlotVisible) return _canvases[static_cast<std::size_t>(layer)];
    auto displayed = displayedCanvas();
    if (!displayed || displayed->canvasState()->currentLayerId() != layer) return nullptr;
    return displayed;
}

void MultiMeasurementCanvasController::setMeasurementSource(int layer, const std::vector<int>& ranges,
                                                            const std::vector<int>& intensities) {
    const Canvas target = canvasShowing(layer);
    if (!target) return;
    static const std::vector<int> empty;
    // A trace that is switched off receives an empty list, which replaces its earlier points. Both
    // branches of each choice are const vectors, so no scan is copied to make the choice.
    static_cast<MeasurementPaintController*>(target->measurementPaintController().get())
        ->setDataSource(_displayRange ? ranges : empty, _displayIntensity ? intensities : empty);
}

// Goes through all canvases, not just the displayed one, so a hidden canvas doesn't bring back an
// old scan when it is shown.
void MultiMeasurementCanvasController::clearMeasurement() {
    static const std::vector<int> none;
    for (const auto& c : _canvases) {
        static_cast<MeasurementPaintController*>(c->measurementPaintController().get())->setDataSource(none, none);
    }
}

void MultiMeasurementCanvasController::updateDataTable(const std::vector<int>& intensities, int maxRange,
                                                       const std::vector<int>& ranges) {
    const int count = static_cast<int>(std::max(ranges.size(), intensities.size()));
    if (count == 0) {
        _dataTableController.clear(_isDistanceOnly);
        // With the rows gone, the selected step is cleared too, since it is a row number.
        updateSelectedStep(std::nullopt);
        return;
    }
    // The rows of the whole scan replace the table's at once: one notification per scan.
    std::vector<RowElement> rows;
    rows.reserve(static_cast<std::size_t>(count));
    // Intensities are written beside distances only if both lists are equally long. With no ranges
    // at all they stand alone, and with lists of different length only the distances are shown.
    const bool both = ranges.size() == intensities.size();
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        std::vector<CellElement> cells;
        if (!ranges.empty() && index < ranges.size()) {
            const int r = ranges[index];
            // Distances above the maximum range are red; one exactly equal to it stays black.
            cells.push_back(DataTableCell::text(QString::number(r), r > maxRange ? QColor(Qt::red) : QColor(Qt::black)));
        }
        if ((both || ranges.empty()) && !_isDistanceOnly && index < intensities.size()) {
            cells.push_back(DataTableCell::text(QString::number(intensities[index])));
        }
        // With a grouping of 4, row 10 is headed 40. The product is formed in long long, so it
        // cannot overflow int.
        rows.emplace_back(std::move(cells), QString::number(static_cast<long long>(_grouping) * i));
    }
    _dataTableController.updateTable(std::move(rows));
}

// The step passed on is the row, that is the index of the data point and not yet multiplied by the
// grouping. No position clears the selection. All canvases get it, so the ray is there whichever
// one is displayed.
void MultiMeasurementCanvasController::updateSelectedStep(std::optional<CellPosition> position) {
    for (const auto& c : _canvases) {
        auto* measurement = static_cast<MeasurementPaintController*>(c->measurementPaintController().get());
        // The generator can have no such service yet, and the canvas is then passed over.
        if (auto service = measurement->generator()->selectedStepNumberSetter()) {
            service->setSelectedStep(position ? std::optional<int>(position->row) : std::nullopt);
        }
    }
    repaintMeasurement(true);
}

// Switches each canvas to the area generator of the new mode. Names are hidden in both editors,
// and this is decided for any mode. A mode other than the four listed returns after that and
// leaves the present generators in place.
void MultiMeasurementCanvasController::updateCurrentMode(ViewMode mode) {
    setVisibleCanvasName(mode != ViewMode::areaEditor && mode != ViewMode::refAreaEditor);
    if (mode != ViewMode::monitor && mode != ViewMode::areaEditor && mode != ViewMode::refAreaEditor &&
        mode != ViewMode::ioSimulation) {
        return;
    }
    for (const auto& c : _canvases) {
        auto* area = static_cast<AreaPaintController*>(c->areaPaintController().get());
        area->clearViewItems();
        // Taken before setCurrentGenerator replaces it, because mount needs the generator that
        // drew last to decide what it may keep.
        auto previous = area->currentGenerator();
        auto next = area->generatorOf(mode);
        area->setCurrentGenerator(next);
        // The mode may have no generator, and previous may be null; mount receives the null in
        // that case.
        if (next) next->mount(previous.get());
        // Empties the trace objects of the old mode at once; the forced repaint after the loop
        // makes them again.
        c->measurementPaintController()->setItems({});
        c->measurementPaintController()->notifyListeners();
        // In the editors the area lies above the measurement.
        c->canvasState()->areaOnTop = mode == ViewMode::areaEditor || mode == ViewMode::refAreaEditor;
        c->canvasState()->notifyListeners();
    }
    repaintMeasurement(true);
    repaintBackground();
}

// Takes over new sensor information. The shared geometry values are set first, as the repaints
// below are meant to work with the new ranges. The area limit is the smaller of two ranges: 30000
// and 10000 give 10000.
void MultiMeasurementCanvasController::updateIN(const qor::VntInformation& info) {
    canvas::CanvasGeometryValues::set(info.fieldOfView(), info.maxRange(), std::min(info.maxRange(), info.areaMaxRange()),
                                      info.minRange());
    // Depends only on the sensor, so it is computed once and given to all canvases.
    const QPainterPath maxArea = DrawablePath::maxArea(info);
    for (const auto& c : _canvases) {
        c->repaintArea(true);
        c->repaintBackground();
        static_cast<AreaPaintController*>(c->areaPaintController().get())->setDetectableAreaPath(maxArea);
    }
}

// Only the first canvas takes part in teaching, whichever one is displayed.
void MultiMeasurementCanvasController::updateTeachingAreaVertex(int index, QPointF point) {
    if (_canvases.empty()) return;
    static_cast<AreaPaintController*>(_canvases.front()->areaPaintController().get())->setTeachingAreaVertex(index, point);
}

QWidget* MultiMeasurementCanvasController::genText(const QString& name, QWidget* parent) const {
    auto* label = new QLabel(name, parent);
    label->setObjectName(QStringLiteral("multiMeasurementCanvas.name"));
    label->setContentsMargins(8, 4, 8, 4);
    // Without this Qt would not paint the Window colour set below, which is white at 153 of 255,
    // or 60 % opacity.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 153));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    label->adjustSize();
    return label;
}

// Offers the canvases by name as a drop-down. When bound sensor information reports a layer mode
// other than 0, the name is plain text and no other canvas can be picked. Without bound
// information the drop-down is shown.
QWidget* MultiMeasurementCanvasController::genCombo(const QString& name, QWidget* parent) {
    const auto info = _sensorInformationClient.isSensorInformationBound() ? _sensorInformationClient.vntInfo() : nullptr;
    if (info && info->layerMode() != 0) return genText(name, parent);
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("multiMeasurementCanvas.layer"));
    for (const auto& c : _canvases) combo->addItem(c->canvasState()->name());
    combo->setCurrentText(name);
    combo->setContentsMargins(8, 0, 8, 0);
    std::weak_ptr<int> alive = _alive;
    // textActivated is sent for the user's choice only, so filling the list and setting the
    // current text above do not change the canvas. With combo as context, the connection ends when
    // the drop-down is deleted.
    QObject::connect(combo, &QComboBox::textActivated, combo, [this, alive](const QString& chosen) {
        if (alive.expired()) return;
        // The drop-down belongs to the view that rebuilds on the change: change after this call.
        QTimer::singleShot(0, [this, alive, chosen] {
            if (!alive.expired()) changeCanvas(chosen);
        });
    });
    combo->adjustSize();
    return combo;
}

// Publishes the position of the first canvas with this name, and listeners of the index rebuild
// from it. No name or an unknown one leaves the displayed canvas as it is.
void MultiMeasurementCanvasController::changeCanvas(const std::optional<QString>& name) {
    if (!name) return;
    for (int i = 0; i < canvasCount(); ++i) {
        if (_canvases[static_cast<std::size_t>(i)]->canvasState()->name() == *name) {
            _displayedCanvasIndex.publish(i);
            return;
        }
    }
}

// While the panes are dragged only the background is repainted; area and measurement are marked
// invisible until resizeEnd.
void MultiMeasurementCanvasController::resizeStart() {
    visibleCanvasLayer(CanvasLayerType::area, false);
    visibleCanvasLayer(CanvasLayerType::measurement, false);
    repaintBackground();
}

// Both flags are set back before the repaint, as a generator that is still invisible returns no
// objects. Force is needed because the scale has changed with the canvas size.
void MultiMeasurementCanvasController::resizeEnd() {
    visibleCanvasLayer(CanvasLayerType::area, true);
    visibleCanvasLayer(CanvasLayerType::measurement, true);
    repaintAll(true);
}

}  // namespace app
