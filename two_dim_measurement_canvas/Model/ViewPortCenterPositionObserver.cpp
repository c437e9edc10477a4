/*
 * Converts between the viewport matrix and a resize-proof view centre, stored in units of the
 * canvas height. save() works with the size that the last apply() recorded, so nothing is stored
 * before the first layout pass.
 */
#include "Model/ViewPortCenterPositionObserver.h"

#include <cmath>

namespace canvas {

void ViewPortCenterPositionObserver::save(const CanvasStateNotifier& state, MeasurementCanvasInternalProvider& provider) {
    const QTransform& m = state.viewPortTransformation().value();
    const double s = m.m11();
    const double tx = m.dx();
    const double ty = m.dy();
    // A zero zoom would divide by zero below; it is no view anyone can see.
    if (!(s > 0)) return;
    if (std::abs(s - lastZoom) < 1e-9 && std::abs(tx - lastX) < 1e-9 && std::abs(ty - lastY) < 1e-9) return;
    lastZoom = s;
    lastX = tx;
    lastY = ty;
    const double w = lastSize.width();
    const double h = lastSize.height();
    const double e = (w - h) / 2;
    if (e < 0 || !(h > 0)) return;
    bool invertible = false;
    const QPointF q = m.inverted(&invertible).map(QPointF(0, 0));
    if (!invertible) return;
    // At 800 x 600, zoom 2 and translation (-400, -300), q is (200, 150) and e is 100, which gives
    // (0.5, 0.5).
    provider.savedCenter = QPointF((q.x() + w / s / 2 - e) / h, (q.y() + h / s / 2) / h);
}

void ViewPortCenterPositionObserver::apply(bool onScreen, QSizeF size, CanvasStateNotifier& state,
                                           const MeasurementCanvasInternalProvider& provider) {
    if (!onScreen) return;
    lastSize = size;
    if (!provider.savedCenter) return;
    const double s = state.viewPortTransformation().value().m11();
    if (!(s > 0)) return;
    const double w = size.width();
    const double h = size.height();
    const double e = (w - h) / 2;
    const QPointF c = *provider.savedCenter * h;
    // The saved (0.5, 0.5) at 1000 x 800 and zoom 2 gives a = 400 + 100 - 250 = 250, a translation
    // of -500.
    double a = c.x() + e - w / s / 2;
    if (a < 0) {
        a = 0;
    } else if (w < a + w / s / 2) {
        a = w - w / s;
    }
    const double b = c.y() - h / s / 2;
    state.viewPortTransformation().assignSilently(QTransform(s, 0, 0, s, -a * s, -b * s));
}

}  // namespace canvas
