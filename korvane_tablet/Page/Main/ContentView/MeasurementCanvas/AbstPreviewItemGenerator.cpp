/*
 * Places a preview drawing inside its thumbnail. The resulting matrix centres the sensor's origin,
 * turns it by one angle kept for the whole process, scales it evenly and may mirror it. The fit
 * reads largestDistance and mirrored, so both must be set beforehand, and it leaves its scale
 * behind for mmPerPx.
 */
#include "Page/Main/ContentView/MeasurementCanvas/AbstPreviewItemGenerator.h"

#include <algorithm>
#include <numbers>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"

namespace app {

namespace abst_preview_item_generator_detail {
double& rotation() {
    static double value = 0.0;
    return value;
}
}  // namespace abst_preview_item_generator_detail

double AbstPreviewItemGenerator::previewRotation() { return abst_preview_item_generator_detail::rotation(); }
void AbstPreviewItemGenerator::setPreviewRotation(double rad) { abst_preview_item_generator_detail::rotation() = rad; }

std::shared_ptr<const qor::VntInformation> AbstPreviewItemGenerator::information() const {
    if (_model && _model->services()) return _model->services()->information();
    static const auto empty = std::make_shared<const qor::VntInformation>();
    return empty;
}

QTransform AbstPreviewItemGenerator::generateTransformMatrix(canvas::CanvasContext, QSizeF size) {
    return fit(size, information()->maxRange());
}

QTransform AbstPreviewItemGenerator::fit(QSizeF size, double maxRange) {
    const double halfWidth = size.width() / 2;
    const double halfHeight = size.height() / 2;
    const double a = maxRange < 1 ? 0.0 : std::min(halfWidth, halfHeight) / maxRange;
    // With a half width of 50 and a largest distance of 9000 this gives 0.9 * 50 / 9000 = 0.005.
    // It stays 1 when nothing has a distance, the range is below 1 or the thumbnail has no extent.
    scale = (largestDistance == 0 || a == 0) ? 1.0 : 0.9 * halfWidth / largestDistance;
    QTransform m;
    m.translate(halfWidth, halfHeight);
    // QTransform applies the last call first: a point is mirrored, scaled, turned and then moved,
    // so the mirroring acts on the unturned drawing.
    m.rotateRadians(previewRotation());
    m.scale(scale, scale);
    if (mirrored) m.scale(-1, 1);  // a half turn about the y axis
    return m;
}

}  // namespace app
