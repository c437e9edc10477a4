#pragma once

#include <memory>

#include "Model/ViewItemGenerator.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace app {

class LayerDrawRecordNotifier;

// Base of the generators of one preview thumbnail: fits the drawing into the thumbnail so that
// its farthest point lands at 90 % of the half width, turned by the rotation shared by every
// preview and mirrored left to right when the preview list is flipped.
class AbstPreviewItemGenerator : public canvas::ViewItemGenerator {
public:
    // The rotation of every preview in radians (set by the preview list).
    static double previewRotation();
    static void setPreviewRotation(double rad);

    bool mirrored = false;
    // Millimetres from the sensor to the farthest point drawn.
    double largestDistance = 0;
    // Pixels per millimetre of the last fit.
    double scale = 1;

    QTransform generateTransformMatrix(canvas::CanvasContext context, QSizeF size) override;
    double mmPerPx() const override { return scale; }
    // The matrix for a thumbnail of this size and a sensor maximum range (scale updated).
    QTransform fit(QSizeF size, double maxRange);
    // True when the objects of the last generateObjects are those it would make now; a
    // generator that cannot tell answers false.
    virtual bool showsCurrentState() const { return false; }

protected:
    explicit AbstPreviewItemGenerator(LayerDrawRecordNotifier* model) : _model(model) {}
    // The current sensor information (an empty one without an edit model).
    std::shared_ptr<const qor::VntInformation> information() const;

    LayerDrawRecordNotifier* _model;
};

}  // namespace app
