/*
 * Picks the screen for a point and turns its pixel ratio into a DPI, which callers can pass on to
 * scale a window rectangle.
 */
#include "platform/Dpi.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace host::platform {

int Dpi::ofMonitorNearest(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) {
        // Nearest screen by distance to its geometry.
        long long best = std::numeric_limits<long long>::max();
        for (QScreen* candidate : QGuiApplication::screens()) {
            const QRect g = candidate->geometry();
            // Zero while the point is between the left and right edges, so only the axis it lies
            // outside of adds distance.
            const long long dx = point.x() < g.left() ? g.left() - point.x() : std::max(0, point.x() - g.right());
            const long long dy = point.y() < g.top() ? g.top() - point.y() : std::max(0, point.y() - g.bottom());
            // Squared distances order the same as real ones; on a tie the earlier screen stays.
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                screen = candidate;
            }
        }
    }
    if (!screen) return 96;
    return static_cast<int>(std::lround(96.0 * screen->devicePixelRatio()));
}

QRect Dpi::scaledWindowRect(const QPoint& origin, const QSize& size, int dpi) {
    const double scale = dpi / 96.0;
    // At 144 DPI the scale is 1.5, so -5 becomes -7.
    const auto scaled = [scale](int v) { return static_cast<int>(std::trunc(v * scale)); };
    return QRect(scaled(origin.x()), scaled(origin.y()), scaled(size.width()), scaled(size.height()));
}

}  // namespace host::platform
