#pragma once

#include <QColor>

namespace app {

// Colours of regions, vertices and teaching while they are edited.
struct RegionEditColors {
    QColor c0 = QColor::fromRgba(0xFF536DFE);
    QColor c1 = QColor::fromRgba(0xFFB2FF59);
    QColor c2 = QColor::fromRgba(0xFFFF5252);
    QColor c3 = QColor::fromRgba(0xFF000000);
    QColor c4 = QColor::fromRgba(0xFF9FA8DA);
    QColor c5 = QColor::fromRgba(0xFF3F51B5);
    QColor c6 = QColor::fromRgba(0xFFEA80FC);
    QColor c7 = QColor::fromRgba(0xFFA5D6A7);
    QColor c8 = QColor::fromRgba(0xFF4CAF50);
};

}  // namespace app
