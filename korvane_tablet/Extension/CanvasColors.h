#pragma once

#include <QColor>

namespace app {

// Background of every canvas.
struct CanvasColors {
    QColor outsideFieldOfView{0xFFD7D7D7u};
    QColor fieldOfView{0xFFF0F0F0u};
    QColor areaSector{0xFFFFFFFFu};
    QColor grid{0xFFC8C8C8u};
    QColor frameAndAxes{0xFF323232u};
};

}  // namespace app
