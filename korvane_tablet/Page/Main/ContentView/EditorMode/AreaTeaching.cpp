/*
 * Loads a polygon region and the teaching settings into the shared state, then rebuilds that
 * region from each taught scan. setTeachingSettings has to succeed before teach can do anything
 * useful, because teach takes the layer, the template region, the corners and the step range from
 * that state. Within teach, the points and their directions are parallel lists with one entry per
 * reading up to the merge; only the merge and the cut after it shorten the list. The scan history
 * in the state is what links one scan to the next.
 */
#include "Page/Main/ContentView/EditorMode/AreaTeaching.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaTeachingNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "RegionPath/AdjustData.h"
#include "RegionPath/ListOffsetExtension.h"
#include "RegionPath/OffsetExt.h"
#include "RegionPath/UtilFunctions.h"

namespace app {

namespace area_teaching_detail {

// Polar to Cartesian, with the direction in radians from the x axis. A negative distance would
// give a point on the opposite side of the sensor, so callers limit the distance first.
qor::Offset along(double direction, double distance) {
    return {distance * std::cos(direction), distance * std::sin(direction)};
}

}  // namespace area_teaching_detail

using area_teaching_detail::along;

// Keeps references only: counters and history live in the state, so a new object can be made for
// each scan without losing the run.
AreaTeaching::AreaTeaching(AreaTeachingNotifier& state, LayerDrawRecordNotifier& model)
    : _state(state), _model(model) {}

bool AreaTeaching::setTeachingSettings(const Settings& settings) {
    IAreaEditorServices* services = _model.services();
    if (!services) return false;
    EditorModePageNotifier& page = services->pageState();
    const auto information = services->information();

    const int area = static_cast<int>(page.currentAreaId());
    const int layer = static_cast<int>(page.currentLayerIdValue());
    const int region = static_cast<int>(page.currentRegionId());
    const qor::LayerRecord edited = _model.editData(area, layer);
    // A region id outside the layer, negative ones included, ends here, before the state is
    // touched.
    if (region < 0 || region >= edited.length()) return false;
    auto polygon = std::dynamic_pointer_cast<const qor::RegionPolygonRecord>(edited[region]);
    if (!polygon) return false;

    _state.method = teachingMethodByName(settings.methodName);
    _state.methodValue = settings.methodValue;
    _state.merge = teachingMergeByName(settings.mergeName);
    _state.reduceVertices = settings.doSimplify;
    _state.areaMaxRange = information->areaMaxRange();
    _state.area = area;
    _state.layer = layer;
    _state.region = region;
    // Each taught outline is built from this region as it was when teaching was set up, not from
    // the previous outline.
    _state.templateRegion = polygon;
    // Filled only when empty, so setting up again during a run keeps the first copy and not a
    // layer that teaching has already changed.
    if (!_state.layerBeforeTeaching) _state.layerBeforeTeaching = edited.clone();

    const std::vector<qor::Offset> corners(page.teachingArea.begin(), page.teachingArea.end());
    // The corners are kept twice: in placed order, which the containment test needs to follow the
    // edges, and sorted by angle, where _calcIntersection takes the first and last as its angular
    // limits.
    _state.teachingAreaPath = corners;
    _state.sortedCorners = qor::ListOffsetExtension::sortByAngle(corners);

    const int motorSpeed = information->motorSpeed();
    _state.setTeachPerScan(motorSpeed);
    // 60000 / speed is the scan period in ms. A speed of 2400 gives 25 ms, hence a window of 1000
    // / 25 = 40 taught scans and, from setTeachPerScan, round(100 / 25) = 4, so every fourth scan
    // is taught. The check prevents a division by zero.
    if (motorSpeed > 0) _state.setAveragingWindowSize(60000 / motorSpeed);

    const int span = information->areaLastStep() - information->areaFirstStep();
    // Radians per step: 270 degrees over 1080 steps is 0.25 degrees. A span of 0 gives 0, which
    // stepRange answers with an empty {0, 0} range.
    const double x = span == 0 ? 0.0 : information->fieldOfView() * std::numbers::pi / 180.0 / span;
    std::tie(_state.firstStep, _state.lastStep) = stepRange(corners, information->areaFrontStep(), x);
    _state.setGrouping(settings.grouping);
    return true;
}

std::pair<int, int> AreaTeaching::stepRange(const std::vector<qor::Offset>& corners, int frontStep, double x) {
    std::vector<double> angles;
    for (const qor::Offset& corner : corners) {
        // A corner on the sensor itself has no direction and would distort the smallest or largest
        // angle.
        if (corner.dx == 0.0 && corner.dy == 0.0) continue;
        angles.push_back(qor::OffsetExt::changeRad0To2Pi(corner));
    }
    if (angles.empty() || x == 0.0) return {0, 0};
    const auto [low, high] = std::minmax_element(angles.begin(), angles.end());
    // b is the angle of step 0, chosen so that the front step lies at pi. With 0.25 degrees per
    // step and front step 540, b is 180 - 135 = 45 degrees, so a corner at 90 degrees is step 180
    // and one at 180 degrees is step 540.
    const double b = std::numbers::pi - frontStep * x;
    return {static_cast<int>(std::lround((*low - b) / x)), static_cast<int>(std::lround((*high - b) / x))};
}

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. j trails i
// by one and starts at the last point, so the closing edge is included. An empty path contains
// nothing.
bool AreaTeaching::pathContains(const std::vector<qor::Offset>& path, qor::Offset p) {
    bool inside = false;
    const std::size_t n = path.size();
    for (std::size_t i = 0, j = n == 0 ? 0 : n - 1; i < n; j = i++) {
        const qor::Offset a = path[i];
        const qor::Offset b = path[j];
        // One comparison is repeated for both ends, so a vertex level with p is not counted twice
        // and a horizontal edge is skipped, which also keeps the divisor below from being zero.
        if ((a.dy > p.dy) != (b.dy > p.dy)) {
            const double crossX = (b.dx - a.dx) * (p.dy - a.dy) / (b.dy - a.dy) + a.dx;
            if (p.dx < crossX) inside = !inside;
        }
    }
    return inside;
}

void AreaTeaching::teach(const qor::MeasurementData& scan) {
    // Checked before counting, so that scans of other layers do not shift which scans of this
    // layer are taught.
    if (scan.layer != _state.layer) return;
    _state.incrementScanCount();
    // The count is raised first, so the first scan is taught at once: with N = 4 these are scans
    // 1, 5, 9 and so on.
    if (!_state.isTaughtScan()) return;
    if (!_state.templateRegion) return;

    std::vector<double> directions;
    const std::vector<qor::Offset> points = _rangeToOffset(scan, directions);
    const std::vector<TeachingOffset> filtered = _getFilteredOffsets(points);
    std::vector<qor::Offset> moved = _applyTeachingMethod(filtered, directions);
    std::vector<qor::Offset> merged =
        _state.merge == TeachingMerge::minimum ? _applyMinimum(moved) : _applyAverage(moved, directions);

    // The cut comes after the merge because merging pairs points of successive scans by index. It
    // also removes the points that earlier steps left at the origin or just below the minimum
    // range.
    const int minRange = _model.services()->information()->minRange();
    std::erase_if(merged, [minRange](qor::Offset p) { return p.distance() < minRange; });
    _store(merged);
}

std::vector<qor::Offset> AreaTeaching::_rangeToOffset(const qor::MeasurementData& scan,
                                                      std::vector<double>& directions) const {
    const auto information = _model.services()->information();
    const int total = information->areaTotalSteps();
    const double u = total == 0 ? 0.0 : 2.0 * std::numbers::pi / total;
    const int front = information->frontStep();
    std::vector<qor::Offset> points;
    points.reserve(scan.range.size());
    directions.clear();
    directions.reserve(scan.range.size());
    for (std::size_t i = 0; i < scan.range.size(); ++i) {
        // The front step points along +y. With 1440 steps per turn, front step 540 and grouping 1,
        // reading 540 lies at 90 degrees and reading 180 at 0. With grouping 2, reading i stands
        // for step 2i.
        const double phi =
            u * (static_cast<double>(i) * _state.grouping() - front) + std::numbers::pi / 2.0;
        directions.push_back(phi);
        points.push_back(along(phi, scan.range[i]));
    }
    return points;
}

std::vector<TeachingOffset> AreaTeaching::_getFilteredOffsets(const std::vector<qor::Offset>& points) const {
    std::vector<TeachingOffset> result;
    result.reserve(points.size());
    for (const qor::Offset& p : points) {
        // A reading of zero stays at the origin and counts as not inside, so the methods do not
        // use it as a starting point.
        if (p.dx == 0.0 && p.dy == 0.0) {
            result.push_back({false, {}});
        } else if (pathContains(_state.teachingAreaPath, p)) {
            result.push_back({true, p});
        } else {
            // Marked as not inside, so the offset methods leave a point on the area's edge where
            // it is.
            result.push_back({false, _calcIntersection(p)});
        }
    }
    return result;
}

qor::Offset AreaTeaching::_calcIntersection(qor::Offset p) const {
    const std::vector<qor::Offset>& sorted = _state.sortedCorners;
    const double direction = std::atan2(p.dy, p.dx);
    const double angle = qor::OffsetExt::angle(p);
    // Directions beyond the outermost corners cannot meet the area; the origin returned here falls
    // to the minimum-range cut.
    if (sorted.empty() || angle < qor::OffsetExt::angle(sorted.front()) ||
        angle > qor::OffsetExt::angle(sorted.back())) {
        return {};
    }
    const std::vector<qor::Offset>& corners = _state.teachingAreaPath;
    double best = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        for (std::size_t j = i + 1; j < corners.size(); ++j) {
            const qor::Offset crossing = qor::UtilFunctions::getIntersection(corners[i], corners[j], p);
            const double r = crossing.distance();
            if (r <= best) continue;
            const double theta = std::atan2(crossing.dy, crossing.dx);
            // Looks just short of the crossing: if that spot is inside, the crossing is where the
            // direction leaves the area. For an area from 1000 to 2000 along the direction, 999 is
            // outside and 1998 inside, so 2000 wins. Lines between corners that are not neighbours
            // are tried too, and this test sorts them out. If none passes, best stays 0 and the
            // origin is returned.
            if (pathContains(corners, along(theta, 0.999 * r))) best = r;
        }
    }
    best = std::min(best, static_cast<double>(_state.areaMaxRange));
    return along(direction, best);
}

std::vector<qor::Offset> AreaTeaching::_applyTeachingMethod(const std::vector<TeachingOffset>& points,
                                                            const std::vector<double>& directions) const {
    const double v = _state.methodValue;
    // One below the minimum range, so teach removes the point, yet still in front of the sensor.
    // With a minimum of 60 and an offset of 100, a point at 1500 moves to 1400, while one at 120
    // would reach 20, is set to 59 and is dropped.
    const double dropped = _model.services()->information()->minRange() - 1.0;
    std::vector<qor::Offset> result;
    result.reserve(points.size());
    for (const TeachingOffset& point : points) result.push_back(point.offset);

    switch (_state.method) {
    case TeachingMethod::fixedOffset:
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (!points[k].isInside) continue;
            result[k] = along(directions[k], std::max(points[k].offset.distance() - v, dropped));
        }
        break;
    case TeachingMethod::percentOffset:
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (!points[k].isInside) continue;
            // More than 100 % would put the point behind the sensor: it stops at the sensor.
            result[k] = along(directions[k], std::max(0.0, points[k].offset.distance() * (1.0 - v / 100.0)));
        }
        break;
    // Puts a circle of radius v around each inside point and pulls the neighbouring directions
    // back to the near side of that circle. Centres are read from points and results written to
    // result, so one moved point does not shift the next circle.
    case TeachingMethod::erosion: {
        const int total = _model.services()->information()->areaTotalSteps();
        const double c = total == 0 ? 0.0 : 2.0 * std::numbers::pi / total * _state.grouping();
        const long count = static_cast<long>(result.size());
        for (long k = 0; k < count; ++k) {
            const TeachingOffset& centre = points[static_cast<std::size_t>(k)];
            if (!centre.isInside) continue;
            const qor::Offset p = centre.offset;
            const double pr = p.distance();
            // The sensor lies within the circle, so no distance is left in this direction; asin
            // below would also be undefined for v / pr above 1.
            if (pr <= v) {
                result[static_cast<std::size_t>(k)] = along(directions[static_cast<std::size_t>(k)], dropped);
                continue;
            }
            // Half the circle's angular width, in points. For pr = 1000, v = 100 and 0.25 degrees
            // per point this is 23, so the loop covers 22 neighbours on each side. A width of 0
            // leaves even the centre unmoved.
            const long w = c == 0.0 ? 0 : std::lround(std::asin(v / pr) / c);
            const double thetaP = std::atan2(p.dy, p.dx);
            for (long j = std::max(0L, k - w + 1); j < std::min(count, k + w); ++j) {
                qor::Offset& q = result[static_cast<std::size_t>(j)];
                const double phi = directions[static_cast<std::size_t>(j)];
                // The direction phi meets the circle where t * t - m * t + (pr * pr - v * v) = 0;
                // d is the discriminant, negative on a miss, and the smaller root is the near
                // side. Through the centre that is pr - v, 900 in the example above.
                const double m = 2.0 * pr * std::cos(thetaP - phi);
                const double d = m * m - 4.0 * (pr * pr - v * v);
                if (d < 0.0) continue;
                // Where circles overlap the nearest result wins, whatever the order of the
                // centres.
                q = along(phi, std::max(dropped, std::min((m - std::sqrt(d)) / 2.0, q.distance())));
            }
        }
        break;
    }
    }
    return result;
}

std::vector<qor::Offset> AreaTeaching::_applyMinimum(const std::vector<qor::Offset>& points) {
    std::vector<qor::Offset> merged = points;
    // A scan of another length cannot be paired by index, so the memory starts again from that
    // scan.
    if (_state.scanHistory.size() == 1 && _state.scanHistory.front().size() == points.size()) {
        const std::vector<qor::Offset>& remembered = _state.scanHistory.front();
        for (std::size_t i = 0; i < merged.size(); ++i) {
            if (remembered[i].distance() < merged[i].distance()) merged[i] = remembered[i];
        }
    }
    // The full scan is remembered and the step range applied only to the result, so indexes still
    // match next time. Distances of 1500, 1400 and 1600 in one direction give 1500, 1400 and 1400.
    _state.scanHistory = {merged};
    std::vector<qor::Offset> result;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const long index = static_cast<long>(i);
        if (index >= _state.firstStep && index <= _state.lastStep) result.push_back(merged[i]);
    }
    return result;
}

std::vector<qor::Offset> AreaTeaching::_applyAverage(const std::vector<qor::Offset>& points,
                                                     const std::vector<double>& directions) {
    std::vector<std::vector<qor::Offset>>& history = _state.scanHistory;
    std::vector<qor::Offset> averaged = points;
    // After a change of length the history restarts and this scan passes unaveraged.
    if (!history.empty() && history.back().size() != points.size()) {
        history = {points};
    } else {
        // The oldest scan leaves before the new one enters, so the mean covers at most
        // averagingWindow scans, the current one included.
        if (static_cast<int>(history.size()) >= _state.averagingWindow) history.erase(history.begin());
        history.push_back(points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            double sum = 0.0;
            for (const std::vector<qor::Offset>& scan : history) sum += scan[i].distance();
            averaged[i] = along(directions[i], sum / static_cast<double>(history.size()));
        }
    }
    std::vector<qor::Offset> result;
    for (std::size_t i = 0; i < averaged.size(); ++i) {
        // Tested slightly nearer to the sensor, so that points lying exactly on the area's edge,
        // where _calcIntersection puts them, are kept.
        if (pathContains(_state.teachingAreaPath, along(directions[i], 0.999 * averaged[i].distance()))) {
            result.push_back(averaged[i]);
        }
    }
    return result;
}

void AreaTeaching::_store(const std::vector<qor::Offset>& points) {
    std::vector<qor::IntPoint> vertices;
    vertices.reserve(points.size() + 1);
    for (const qor::Offset& p : points) {
        vertices.push_back({static_cast<int>(std::lround(p.dx)), static_cast<int>(std::lround(p.dy))});
    }
    if (_state.reduceVertices) {
        vertices = qor::AdjustData::decimatePoints(vertices);
        // The origin is added after the reduction, so the reduction cannot remove it.
        vertices.push_back({0, 0});
        _state.taughtPoints.clear();
        for (const qor::IntPoint& v : vertices) _state.taughtPoints.emplace_back(v.x, v.y);
    } else {
        vertices.push_back({0, 0});
        _state.taughtPoints = points;
        _state.taughtPoints.emplace_back();
    }

    auto region = std::make_shared<qor::RegionPolygonRecord>(*_state.templateRegion, std::move(vertices));
    // Read again for each scan, so changes made to other regions since the last one are kept. The
    // check below covers a layer that has lost regions meanwhile.
    qor::LayerRecord copy = _model.editData(_state.area, _state.layer);
    if (_state.region >= copy.length()) return;
    copy.setRegion(_state.region, std::move(region));
    _model._updateEditLayer(_state.area, _state.layer, copy, false);
    _model.services()->repaintArea(true);
}

}  // namespace app
