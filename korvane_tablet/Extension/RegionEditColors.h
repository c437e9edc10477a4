#pragma once

#include <QColor>

namespace app {

// Regions, vertices and teaching while edited; region-edit colour n is the n-th field.
struct RegionEditColors {
    QColor vertex{0xFF536DFEu};            // 1
    QColor selectedVertex{0xFFB2FF59u};    // 2
    QColor detachHandle{0xFFFF5252u};      // 3
    QColor outline{0xFF000000u};           // 4
    QColor teachingRegionFill{0xFF9FA8DAu};  // 5
    QColor teachingRegionEdge{0xFF3F51B5u};  // 6
    QColor teachingVertex{0xFFEA80FCu};    // 7
    QColor referenceFill{0xFFA5D6A7u};     // 8
    QColor referenceOutline{0xFF4CAF50u};  // 9
};

}  // namespace app
