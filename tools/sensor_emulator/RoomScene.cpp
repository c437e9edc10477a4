/*
 * Works out by ray casting what a scan step sees. echo turns the step into a unit direction, asks
 * one helper per object for the distance along that ray, with infinity for a miss, and keeps the
 * smallest. Nothing changes between calls, so the same step, time and scan give the same echo.
 */
#include "RoomScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace emulator {

namespace {

constexpr double kRoomPi = 3.14159265358979323846;
constexpr double kRoomSceneNoHit = std::numeric_limits<double>::infinity();

// Distance along the ray (dx, dy) from the origin to the line y = c (or x = c).
double roomSceneToLine(double direction, double c) {
    // A ray nearly parallel to the line never meets it, and the division would blow up. A negative
    // result below means the line lies behind the origin.
    if (std::abs(direction) < 1e-12) return kRoomSceneNoHit;
    const double t = c / direction;
    return t > 0 ? t : kRoomSceneNoHit;
}

// Distance to an axis-aligned box (slab method).
double roomSceneToBox(double dx, double dy, double x0, double y0, double x1, double y1) {
    double near = 0;
    double far = kRoomSceneNoHit;
    const double d[2] = {dx, dy};
    const double lo[2] = {x0, y0};
    const double hi[2] = {x1, y1};
    for (int a = 0; a < 2; ++a) {
        if (std::abs(d[a]) < 1e-12) {
            // A ray parallel to this pair of sides can hit only if the origin lies between them.
            if (0 < lo[a] || 0 > hi[a]) return kRoomSceneNoHit;
            continue;
        }
        double t0 = lo[a] / d[a];
        double t1 = hi[a] / d[a];
        if (t0 > t1) std::swap(t0, t1);
        // near becomes the last entry and far the first exit; the ray meets the box only if near
        // does not exceed far.
        near = std::max(near, t0);
        far = std::min(far, t1);
    }
    return near <= far && near > 0 ? near : kRoomSceneNoHit;
}

// Distance to a circle of radius r around (cx, cy).
double roomSceneToCircle(double dx, double dy, double cx, double cy, double r) {
    // Needs a unit direction. For a ray along +y and a centre at (0, 3300) with radius 260, b is
    // 3300, disc is 260 squared, and the nearer root is 3040.
    const double b = dx * cx + dy * cy;
    const double c = cx * cx + cy * cy - r * r;
    const double disc = b * b - c;
    if (disc < 0) return kRoomSceneNoHit;
    const double t = b - std::sqrt(disc);
    return t > 0 ? t : kRoomSceneNoHit;
}

}  // namespace

RoomScene::RoomScene(int totalSteps, int firstStep, int lastStep) {
    const int total = totalSteps > 0 ? totalSteps : 1;
    _angleStep = 2 * kRoomPi / total;
    // For 2880 steps, first 0 and last 2160, a step is 0.125 degrees and the start is 90 - 135 =
    // -45, so step 1080 looks along +y.
    _angleStart = kRoomPi / 2 - kRoomPi * (static_cast<double>(lastStep) - firstStep) / total;
}

void RoomScene::personAt(double seconds, double& x, double& y) {
    const double phase = 2 * kRoomPi * seconds / kWalkPeriodSeconds;
    x = 2200 * std::sin(phase);
    y = 2600 + 700 * std::cos(phase);
}

RoomScene::Echo RoomScene::echo(int step, double seconds, int scan) const {
    const double angle = _angleStart + _angleStep * step;
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);

    double wall = std::min({roomSceneToLine(dy, 5200), roomSceneToLine(dx, 3600), roomSceneToLine(dx, -4100)});
    const double pillar = roomSceneToBox(dx, dy, -2200, 3300, -1700, 3800);
    double px = 0;
    double py = 0;
    personAt(seconds, px, py);
    const double person = roomSceneToCircle(dx, dy, px, py, 260);

    Echo result;
    double distance = std::min({wall, pillar, person});
    int level = 1800;
    // min returns one of its arguments unchanged, so exact comparison is enough. When all are
    // infinite this branch matches too, and the check below resets the level.
    if (distance == person) level = 3600;
    else if (distance == pillar) level = 2400;
    if (!std::isfinite(distance)) {
        distance = 0;  // nothing within reach: no echo
        level = 0;
    }
    // A little measuring noise, the same for the same step and scan.
    const std::uint32_t h = static_cast<std::uint32_t>(step) * 2654435761u ^ static_cast<std::uint32_t>(scan) * 40503u;
    // The remainder 0 to 10 becomes noise from -5 to 5.
    const int noise = static_cast<int>((h >> 13) % 11) - 5;
    // The lower bound 1 keeps a hit distinct from 0, which means no echo; the upper one fits four
    // hexadecimal digits.
    result.distance = distance > 0 ? std::clamp(static_cast<int>(std::lround(distance)) + noise, 1, 0xFFFF) : 0;
    // The level drops by 1 per 8 mm: a wall at 5200 gives 1800 - 650 = 1150 before noise.
    result.intensity = level > 0 ? std::clamp(level - result.distance / 8 + noise * 4, 1, 0xFFFF) : 0;
    return result;
}

}  // namespace emulator
