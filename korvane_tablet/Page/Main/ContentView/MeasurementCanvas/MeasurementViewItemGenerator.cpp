/*
 * Turns scan ranges and intensities into points in sensor units and supplies the view items that
 * show them, together with the taught outline and the selected step. The points are independent of
 * the canvas size; generateObjects works out the scale and generateTransformMatrix applies it, so
 * the matrix is current only after a generation. initialize has to run before setDataSource, which
 * passes over items that do not exist yet. Drawing settings come from the process-wide paint state
 * and are read again at each generation.
 */
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementViewItemGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MeasurementCanvas/PaintSupport.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/FillPolygonModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MeasurementWaveView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PolygonView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SelectedStepService.h"

namespace app {

namespace measurement_generator_detail {

QColor withAlpha(QRgb rgb, int alpha) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlpha(alpha);
    return c;
}

// A missing, zero or negative step count falls back to the default, because the count is used as a
// divisor for the step angle.
int numStepsOf(const qor::VntInformation& info) {
    const int n = info._getValue<int>("num_steps", MeasurementViewItemGenerator::kDefaultNumSteps);
    return n > 0 ? n : MeasurementViewItemGenerator::kDefaultNumSteps;
}

}  // namespace measurement_generator_detail

using namespace measurement_generator_detail;

MeasurementViewItemGenerator::MeasurementViewItemGenerator(const SensorInformationClient& sensorInformation,
                                                           std::shared_ptr<canvas::CanvasStateNotifier> canvasState,
                                                           const MultiMeasurementCanvasController* owner)
    : _sensorInformation(sensorInformation), _canvasState(std::move(canvasState)), _owner(owner) {}

// Puts the front step on the positive y axis and lets the steps run counter-clockwise with y
// pointing up. With 1440 steps, front step 720 and grouping 2, index 360 is step 720 and lands at
// (0, r), while index 540 is step 1080, a quarter turn on, at (-r, 0).
QPointF MeasurementViewItemGenerator::place(int index, double r, int numSteps, int frontStep, int grouping) {
    if (numSteps <= 0) numSteps = kDefaultNumSteps;
    if (grouping <= 0) grouping = 1;
    const double a = 2 * std::numbers::pi / numSteps * (static_cast<double>(index) * grouping - frontStep) +
                     std::numbers::pi / 2;
    return {r * std::cos(a), r * std::sin(a)};
}

void MeasurementViewItemGenerator::initialize(canvas::CanvasContext) {
    // Repaint calls this each time, so existing items must be kept: making them anew would drop
    // the points already fed to the waves and the selected step.
    if (_objects.size() == 4) return;
    _objects.clear();
    _objects[MeasurementViewKind::range] = std::make_shared<MeasurementWaveView>(
        withAlpha(0xFF69F0AE, 120), QColor::fromRgba(0xFF1B5E20), QColor::fromRgba(0xFF69F0AE));
    _objects[MeasurementViewKind::intensity] = std::make_shared<MeasurementWaveView>(
        withAlpha(0xFFE040FB, 120), QColor::fromRgba(0xFF4A148C), withAlpha(0xFFE040FB, 200));
    auto teachingModel = std::make_shared<FillPolygonModel>(nullptr, PaintSupport::makeFill(withAlpha(0xFF3F51B5, 120)),
                                                            PaintSupport::makeStroke(withAlpha(0xFF3F51B5, 200), 0));
    _objects[MeasurementViewKind::teaching] = std::make_shared<PolygonView>(
        std::make_shared<SimpleService<AbstPolygonModel>>(std::shared_ptr<AbstPolygonModel>(teachingModel)));
    auto rayModel = std::make_shared<EdgePolygonModel>(nullptr, PaintSupport::makeStroke(withAlpha(0xFF536DFE, 100), 1));
    _objects[MeasurementViewKind::selectedStep] =
        std::make_shared<PolygonView>(std::make_shared<SelectedStepService>(rayModel, _sensorInformation, _owner));
}

// Null until initialize has run, or when the item's service is of another type.
std::shared_ptr<SelectedStepService> MeasurementViewItemGenerator::selectedStepNumberSetter() const {
    const auto it = _objects.find(MeasurementViewKind::selectedStep);
    if (it == _objects.end()) return nullptr;
    return std::dynamic_pointer_cast<SelectedStepService>(it->second->service());
}

// Keeps one unit vector per data index, so a scan needs only a multiplication per point instead of
// a sine and cosine. The returned table may be longer than count, and the reference shows new
// contents after a later call that rebuilds it.
const std::vector<QPointF>& MeasurementViewItemGenerator::directions(std::size_t count) {
    const auto info = _sensorInformation.isSensorInformationBound() ? _sensorInformation.vntInfo() : nullptr;
    const int n = info ? numStepsOf(*info) : kDefaultNumSteps;
    const int f = info ? info->frontStep() : 1080;
    const int g = std::max(1, MeasurementPaintState::instance().grouping);
    auto& t = _directions;
    // Any change of step count, front step or grouping alters the angles, so the whole table is
    // recalculated, as it is when it is too short.
    if (t.numSteps != n || t.frontStep != f || t.grouping != g || t.unit.size() < count) {
        t.numSteps = n;
        t.frontStep = f;
        t.grouping = g;
        // The table never shrinks: after a scan of 1000 points, one of 500 uses the first half
        // without a rebuild.
        t.unit.resize(std::max(count, t.unit.size()));
        for (std::size_t i = 0; i < t.unit.size(); ++i) t.unit[i] = place(static_cast<int>(i), 1, n, f, g);
    }
    return t.unit;
}

void MeasurementViewItemGenerator::setDataSource(const std::vector<int>& ranges, const std::vector<int>& intensities) {
    const auto info = _sensorInformation.isSensorInformationBound() ? _sensorInformation.vntInfo() : nullptr;
    const double m = info ? info->maxRange() : 60000;
    const bool errorAsMax = MeasurementPaintState::instance().errorAsMaxValue;
    // Both lists share one table, so it must cover the longer one for the indexing in both loops
    // to stay in range.
    const std::size_t count = std::max(ranges.size(), intensities.size());
    const auto& unit = directions(count);
    auto rangePoints = std::make_shared<std::vector<QPointF>>();
    auto intensityPoints = std::make_shared<std::vector<QPointF>>();
    rangePoints->reserve(ranges.size());
    intensityPoints->reserve(intensities.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const double v = ranges[i];
        // With a maximum of 60000, a value of 59999 is kept, while 60000 and above become 60000 or
        // 0 depending on the setting.
        const double r = v < m ? v : (errorAsMax ? m : 0.0);
        rangePoints->push_back(unit[i] * r);
    }
    // Intensities are used as radii unchanged, without the limit applied to ranges.
    for (std::size_t i = 0; i < intensities.size(); ++i) intensityPoints->push_back(unit[i] * intensities[i]);
    const std::pair<MeasurementViewKind, std::shared_ptr<std::vector<QPointF>>> feeds[] = {
        {MeasurementViewKind::range, rangePoints}, {MeasurementViewKind::intensity, intensityPoints}};
    for (const auto& [kind, points] : feeds) {
        const auto it = _objects.find(kind);
        // Data arriving before initialize is dropped for that item, not stored for later.
        if (it == _objects.end()) continue;
        if (auto* wave = dynamic_cast<MeasurementWaveView*>(it->second.get())) wave->waveService()->updatePoints(points);
    }
}

canvas::ViewItems MeasurementViewItemGenerator::generateObjects(canvas::CanvasContext, bool force) {
    if (!visible) return {};
    const auto info = _sensorInformation.isSensorInformationBound() ? _sensorInformation.vntInfo() : nullptr;
    const int maxRange = info ? info->maxRange() : 60000;
    // A sensor reporting no positive maximum range gives no scale to draw with.
    if (maxRange <= 0) return {};
    const QPointF c = _canvasState->center();
    // The smaller centre coordinate sets the scale, so the maximum range fits in both directions:
    // a centre of (400, 300) and a range of 60000 give 0.005.
    _scale = std::min(c.x(), c.y()) / maxRange;

    const auto& state = MeasurementPaintState::instance();
    const std::pair<MeasurementViewKind, std::pair<DrawMode, double>> waves[] = {
        {MeasurementViewKind::range, {state.rangeDrawMode, state.rangeDotSize}},
        {MeasurementViewKind::intensity, {state.intensityDrawMode, state.intensityDotSize}}};
    for (const auto& [kind, setting] : waves) {
        const auto it = _objects.find(kind);
        if (it == _objects.end()) continue;
        auto* wave = dynamic_cast<MeasurementWaveView*>(it->second.get());
        if (!wave) continue;
        // Set at each generation, so a changed draw mode or dot size takes effect at the next
        // repaint without new scan data.
        wave->waveService()->model()->drawMode = setting.first;
        wave->waveService()->updateDotSize(setting.second);
        if (force) wave->waveService()->requestRescale();
    }

    const MultiCanvasEnvironment* env = _owner ? &_owner->environment() : nullptr;
    if (const auto it = _objects.find(MeasurementViewKind::teaching); it != _objects.end()) {
        const bool teaching = env && env->isTeaching && env->isTeaching();
        it->second->setVisible(teaching);
        if (teaching && env->lastTaughtPoints) {
            auto points = env->lastTaughtPoints();
            // Points equal to the last ones are not handed to the model again. The remembered
            // value outlives the end of teaching, so resuming with the same points leaves the
            // model as it is.
            if (points != _lastTaught) {
                _lastTaught = points;
                auto* view = static_cast<PolygonView*>(it->second.get());
                view->polygonService()->model()->setPoints(points);
            }
        }
    }
    if (const auto it = _objects.find(MeasurementViewKind::selectedStep); it != _objects.end()) {
        auto service = selectedStepNumberSetter();
        // The order of the tests matters: env is null without an owner, and the service is used
        // only after it is known to exist.
        const bool shown = _owner && _owner->isDataTableVisible() && env->viewMode() == ViewMode::monitor && service &&
                           service->selectedStep();
        it->second->setVisible(shown);
        if (shown && info) {
            // The point lies at the maximum range whatever the step measured, and uses the same
            // grouping as the traces so that it points along the same direction as their data
            // point.
            const QPointF p = place(*service->selectedStep(), maxRange, numStepsOf(*info), info->frontStep(),
                                    MeasurementPaintState::instance().grouping);
            const auto& current = *service->model()->points();
            // The model is given a new list only when the point moved, for instance after another
            // step was selected or the grouping changed.
            if (current.size() != 1 || current.front() != p) {
                service->model()->setPoints(std::make_shared<std::vector<QPointF>>(std::vector<QPointF>{p}));
            }
        }
    }
    canvas::ViewItems items;
    items.reserve(_objects.size());
    // Hidden items are listed too; their visibility was set above.
    for (const auto& [kind, view] : _objects) items.push_back(view);
    return items;
}

// QTransform applies the last call first: a point is mirrored if flipped, scaled with y turned
// downwards, rotated and then moved to the middle. At scale 0.005 on an 800 by 600 canvas, without
// flip or rotation, (0, 60000) becomes (0, -300) and ends at (400, 0), the middle of the top edge.
QTransform MeasurementViewItemGenerator::generateTransformMatrix(canvas::CanvasContext, QSizeF size) {
    QTransform m;
    m.translate(size.width() / 2, size.height() / 2);
    m.rotateRadians(_canvasState->previewRotation());
    m.scale(_scale, -_scale);
    if (_canvasState->isFlip()) m.scale(-1, 1);
    return m;
}

void MeasurementViewItemGenerator::onChangedRotate() {
    for (const auto& [kind, view] : _objects) {
        // Items without a service are passed over.
        if (auto service = view->service()) service->onChangedRotate();
    }
}

}  // namespace app
