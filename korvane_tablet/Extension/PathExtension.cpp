/*
 * Scales a path about the origin by one factor and sets the source's fill rule on the result.
 */
#include "Extension/PathExtension.h"

#include <QTransform>

namespace app {

QPainterPath PathExtension::scale(const QPainterPath& path, double factor) {
    QPainterPath scaled = QTransform::fromScale(factor, factor).map(path);
    scaled.setFillRule(path.fillRule());
    return scaled;
}

}  // namespace app
