/*
 * Builds the outline of an arc region and converts an arc into a near and far distance per sensor
 * step. For an arc centred on the sensor, parse works from the angles and radius alone; a detached
 * one goes on to parseDetached, the one place where the path passed in is read. There a ray per
 * step is crossed with the circle, the chord and the two radii, and the crossings that lie on the
 * border of that path set the distances. Both parse functions also rely on ArcPathInfo or create
 * to recognise special shapes from the end points.
 */
#include "RegionPath/ArcPath.h"
#include "Common/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Common/Rounding.h"
#include "RegionPath/ArcPathInfo.h"
#include "RegionPath/OffsetExt.h"
#include "RegionPath/RayLineClassifier.h"
#include "RegionPath/StepRangeGeometry.h"
#include "RegionPath/UtilFunctions.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"

namespace qor {

namespace {

// The far side of the wedge has to lie beyond the arc's circle, so that their intersection is
// bounded by the two rays and the circle alone.
constexpr double kWedgeLength = 1e6;

RegionPath triangle(Offset a, Offset b, Offset c) {
    RegionPath p;
    p.moveTo(a);
    p.lineTo(b);
    p.lineTo(c);
    p.close();
    return p;
}

// The end points of the arc for its angles in ascending order, computed as the arc's
// floating end points are.
std::vector<Offset> sortedEndPoints(const RegionArcRecord& arc, double start, double end) {
    const IntPoint shift = arc.shiftOrigin();
    std::vector<Offset> points;
    for (const double angle : {start, end}) {
        const double a = angle / 180 * kPi;
        points.push_back({arc.radius() * std::cos(a) + shift.x, arc.radius() * std::sin(a) + shift.y});
    }
    return points;
}

// Keeps the near and far distance of one step as the ray finds hits: the distances are
// compared unrounded and stored rounded.
struct NearFar {
    int near;
    int far = 0;
    // Both tests run for each hit, so a single hit sets near and far alike. Without a hit, far
    // stays 0 and near keeps the value the caller started it with.
    void update(double d) {
        if (d > far) {
            far = roundToInt(d);
        }
        if (d < near) {
            near = roundToInt(d);
        }
    }
};

}  // namespace

RegionPath ArcPath::create(const std::vector<Offset>& endPoints, Offset origin) {
    const ArcPathInfo info(origin, endPoints);
    RegionPath sector;
    // A sweep of 0 means both end points lie in the same direction; it is drawn as a full disc,
    // just like a whole turn. parse repeats this test so that ranges and outline agree.
    if (info.sweepRad != 0.0 && info.sweepRad != 2.0 * kPi) {
        sector.moveTo({0.0, 0.0});
        sector.lineTo(info.startPosition);
        sector.arcTo({0.0, 0.0}, info.radius, info.radius, info.startRad, info.sweepRad);
    } else {
        sector.addCircle({0.0, 0.0}, info.radius);
    }
    const bool atSensor = origin == Offset{};
    // The sector is built around (0, 0) and moved afterwards, because ArcPathInfo gives its
    // positions relative to the arc's origin.
    if (!atSensor) {
        sector = sector.shifted(origin);
    }
    if (atSensor || std::abs(info.sweepRad) < kPi) {
        return sector;
    }

    // A detached arc of half a turn or more: widen it towards the sensor.
    const Offset sensor{};
    if (sector.contains(sensor)) {
        const double phi = OffsetExt::angle(sensor, origin);
        // The bounds are pi minus the arc's two end angles: a start of 0 and a sweep of 3pi/2 give
        // the interval from -pi/2 to pi. Inside it the sector stays as it is; beyond it, a
        // triangle from the sensor over the origin to the first or second end point is added.
        if (kPi - (info.startRad + info.sweepRad) <= phi && phi <= kPi - info.startRad) {
            return sector;
        }
        if (phi > kPi - info.startRad) {
            return sector.united(triangle(sensor, origin, endPoints[0]));
        }
        return sector.united(triangle(sensor, origin, endPoints[1]));
    }

    // Keys 0 and 2 are the end points and key 1 is the arc's origin, so the sort by direction
    // shows which of them lies in the middle as seen from the sensor.
    const std::map<int, double> directions = {
        {0, OffsetExt::angle(endPoints[0])},
        {1, OffsetExt::angle(origin)},
        {2, OffsetExt::angle(endPoints[1])},
    };
    const auto ordered = sortByValues(directions);
    // With the origin in the middle nothing is added. Otherwise the middle entry is an end point
    // and bounds the wedge: directions 0.7 and 0.9 for the end points and 0.5 for the origin give
    // d = 0.7, so the wedge spans 0.5 to 0.7.
    if (ordered[1].first == 1) {
        return sector;
    }
    const double d = ordered[1].second;
    const double e = std::atan2(origin.dy, origin.dx);
    RegionPath wedge;
    wedge.moveTo(sensor);
    wedge.lineTo({kWedgeLength * std::cos(e), kWedgeLength * std::sin(e)});
    wedge.lineTo({kWedgeLength * std::cos(d), kWedgeLength * std::sin(d)});
    wedge.close();
    RegionPath circle;
    circle.addCircle(origin, info.radius);
    // Clipping the wedge to the full circle keeps the added area within the arc's radius.
    return wedge.intersected(circle).united(sector);
}

std::vector<std::pair<int, double>> ArcPath::sortByValues(const std::map<int, double>& values) {
    std::vector<std::pair<int, double>> entries(values.begin(), values.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return entries;
}

RangeList ArcPath::parse(const RegionArcRecord& arc, const VntInformation& information, const RegionPath& path) {
    const StepRangeGeometry geometry(information);
    RangeList result = geometry.emptyRanges();
    // Must come before the step width is worked out below, which divides by totalSteps.
    if (geometry.totalSteps() < 1) {
        return result;
    }
    const double start = std::min(arc.startAngle(), arc.endAngle());
    const double end = std::max(arc.startAngle(), arc.endAngle());
    if (arc.radius() == 0.0) {
        return result;
    }
    if (arc.isDetached()) {
        return parseDetached(arc, path, information);
    }
    const int n = geometry.entryCount();
    const int far = roundToInt(arc.radius());

    // An arc whose end points coincide is drawn as the full disc; write the disc as well.
    const ArcPathInfo info({0.0, 0.0}, sortedEndPoints(arc, start, end));
    if (info.sweepRad == 0.0 || info.sweepRad == 2.0 * kPi) {
        std::fill(result.begin(), result.end(), RangePair{0, far});
        return result;
    }

    const double degreesPerStep = 360.0 / geometry.totalSteps();
    // Angles become step indices counted from the front offset. With 1440 steps per turn (0.25
    // degrees each) and a front offset of -45, an arc from 0 to 90 covers steps 180 to 540.
    int ks = roundToInt((start - geometry.frontOffsetDegrees()) / degreesPerStep);
    int ke = roundToInt((end - geometry.frontOffsetDegrees()) / degreesPerStep);
    // Arcs spanning fewer than two steps write nothing. The span is tested before the limits are
    // applied, so an arc from step -5 to step 0 passes and still fills step 0. The limits are
    // needed because ks and ke index the result.
    if (ke - ks < 2 || ke < 0 || ks > n - 1) {
        return result;
    }
    ks = std::max(ks, 0);
    ke = std::min(ke, n - 1);
    for (int k = ks; k <= ke; ++k) {
        result[static_cast<std::size_t>(k)] = {0, far};
    }
    return result;
}

RangeList ArcPath::parseDetached(const RegionArcRecord& arc, const RegionPath& path,
                                 const VntInformation& information) {
    const StepRangeGeometry geometry(information);
    RangeList result = geometry.emptyRanges();
    if (geometry.totalSteps() <= 0) {
        return result;
    }
    const double start = std::min(arc.startAngle(), arc.endAngle());
    const double end = std::max(arc.startAngle(), arc.endAngle());
    const double r = arc.radius();
    const IntPoint shift = arc.shiftOrigin();
    const Offset c{static_cast<double>(shift.x), static_cast<double>(shift.y)};
    // Whether the sensor lies inside the sector, as widened by create. It is found once from the
    // angles and forces near to 0 for the steps written below.
    const bool contains = create(sortedEndPoints(arc, start, end), c).contains({0.0, 0.0});

    auto endPoint = [&](double degrees) {
        const double a = degrees * kPi / 180.0;
        // The end points are rounded relative to the centre, and the whole-number shift is added
        // afterwards.
        return c + Offset{static_cast<double>(roundToInt(r * std::cos(a))),
                          static_cast<double>(roundToInt(r * std::sin(a)))};
    };
    const Offset p1 = endPoint(start);
    const Offset p2 = endPoint(end);
    // The chord and the two radii are all crossed whatever the sweep; a crossing on a line that is
    // not part of the outline is sorted out later by the path test.
    const Offset segments[3][2] = {{p1, p2}, {p1, c}, {p2, c}};
    const int maxR = geometry.maxRange();
    RayLineClassifier ray(path, {1.0, 0.0});

    // cos, sin and tan of theta * pi / 180 for every step, as geometry.rayEnd(theta) and the
    // crossings with the circle below take them.
    const auto stepDirections = geometry.stepDirections();
    for (int k = 0; k < geometry.entryCount(); ++k) {
        const double theta = geometry.stepDegrees(k);
        const double cosTheta = stepDirections->cos[static_cast<std::size_t>(k)];
        const double sinTheta = stepDirections->sin[static_cast<std::size_t>(k)];
        const Offset rayEnd{geometry.rayLength() * cosTheta, geometry.rayLength() * sinTheta};
        const Offset direction{cosTheta, sinTheta};
        // The candidate points of the step, in the order they are tested: where the ray meets the
        // three segments and the circle (at most two), each pulled back to the maximum range.
        Offset candidates[5];
        int candidateCount = 0;
        for (const auto& segment : segments) {
            const Offset x = UtilFunctions::getIntersection(segment[0], segment[1], rayEnd);
            // A zero offset is read as no intersection, so a crossing at the sensor itself is
            // skipped too.
            if (x == Offset{}) {
                continue;
            }
            candidates[candidateCount++] = x;
        }
        bool circleMissed = false;
        Offset crossings[2];
        int crossingCount = 0;
        if (theta != 90.0) {
            const double t = stepDirections->tan[static_cast<std::size_t>(k)];
            // Puts y = t * x into the circle equation. For centre (1000, 0), radius 500 and theta
            // 0 the discriminant is 250000 and the crossings are at x = 1500 and 500; at 45
            // degrees it is 500000 - 1000000, so the ray misses.
            const double discriminant = r * r * (1 + t * t) - std::pow(t * c.dx - c.dy, 2);
            if (discriminant < 0.0) {
                circleMissed = true;
            } else {
                const double cos2 = std::pow(cosTheta, 2);
                for (const double sign : {1.0, -1.0}) {
                    const double x = (c.dx + t * c.dy + sign * std::sqrt(discriminant)) * cos2;
                    crossings[crossingCount++] = {x, t * x};
                }
            }
        } else if (r > std::abs(c.dx)) {
            // Straight along the y axis the tangent is of no use, so the crossings come from
            // Pythagoras. A circle that only touches or misses the axis gives none, and
            // circleMissed stays false.
            const double h = std::sqrt(r * r - c.dx * c.dx);
            crossings[crossingCount++] = {0.0, c.dy + h};
            crossings[crossingCount++] = {0.0, c.dy - h};
        }
        // A step whose ray misses the circle is left empty whatever the segments gave.
        if (circleMissed) {
            continue;
        }
        for (int i = 0; i < crossingCount; ++i) {
            Offset a = crossings[i];
            // The equations solve for the whole line through the sensor; a negative dot product
            // marks a crossing behind it.
            if (a.dx * direction.dx + a.dy * direction.dy < 0.0) {
                continue;
            }
            const double length = a.distance();
            if (length > maxR) {
                // Scaling keeps the direction: a crossing at 12000 with a maximum range of 10000
                // moves to 10000 on the same ray and must still pass the path test.
                a = a * (maxR / length);
            }
            candidates[candidateCount++] = a;
        }
        // Arc crossings are first estimated; a step with a point tested close to one of them is
        // tested again from the start with the exact crossings (the same answers as always using
        // them, see RayLineClassifier::ArcCrossings).
        auto evaluate = [&](RayLineClassifier::ArcCrossings arcs) {
            ray.setDirection(direction, arcs);
            NearFar range{roundToInt(geometry.rayLength())};
            for (int i = 0; i < candidateCount; ++i) {
                const Offset p = candidates[i];
                // A candidate lies on a border line, so the path is probed just before and just
                // after it: for a distance of 1000, at 999 and 1001. It counts when either side is
                // inside; the unscaled point is what gets recorded.
                if (ray.contains(p * 0.999) || ray.contains(p * 1.001)) {
                    range.update(p.distance());
                }
            }
            return range;
        };
        NearFar range = evaluate(RayLineClassifier::ArcCrossings::estimated);
        // Asked after the first evaluation, since it depends on the points tested there. The
        // second run starts with a fresh range, so nothing estimated is carried over.
        if (ray.needsExact()) {
            range = evaluate(RayLineClassifier::ArcCrossings::exact);
        }

        // Has to follow both evaluations, which would otherwise overwrite it. With the sensor
        // inside, the nearest border is where the ray leaves the area, not where the area begins.
        if (contains) {
            range.near = 0;
        }
        range.far = std::min(range.far, maxR);
        // Steps that end short of the minimum range or begin past the maximum keep the entry
        // emptyRanges gave them.
        if (range.far < geometry.minRange() || range.near > maxR) {
            continue;
        }
        result[static_cast<std::size_t>(k)] = {range.near, range.far};
    }
    return result;
}

}  // namespace qor
