#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace host::platform {

// Monitor DPI and the window rectangle scaled by it.
class Dpi {
public:
    // The DPI of the monitor nearest to `point` (logical desktop coordinates):
    // 96 times the screen's device pixel ratio; 96 without a screen.
    static int ofMonitorNearest(const QPoint& point);

    // The window rectangle in physical pixels: origin and size times DPI / 96,
    // each product truncated toward zero.
    static QRect scaledWindowRect(const QPoint& origin, const QSize& size, int dpi);
};

}  // namespace host::platform
