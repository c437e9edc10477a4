#pragma once

#include <memory>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceVertexModel.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexDrag.h"
#include "Painter/Interfaces/AbstViewItemService.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace app {

class ReferencePageNotifier;

// Base of the reference vertex markers on the canvas: holds the marker model, answers taps on its
// hit circle, keeps the marker's size constant on the screen at every zoom, and drags the vertex
// over the scan steps (one undo step per drag).
class ReferenceMarkerService : public canvas::AbstViewItemService {
public:
    // Drawn and hit diameters of a marker in model millimetres at a zoom (0 counts as 1).
    struct Sizes {
        double draw = 0;
        double hit = 0;
    };
    static Sizes markerSizes(double zoom, const qor::VntInformation& information);
    // The canvas's interaction (pan, zoom) is switched on or off while a marker is held.
    static void setInteractionEnabled(canvas::CanvasContext context, bool enabled);

    const std::shared_ptr<ReferenceVertexModel>& model() const { return _model; }
    void setModel(std::shared_ptr<ReferenceVertexModel> model) { _model = std::move(model); }
    bool hitTestEnabled = true;

    bool isTapEnabled() const override { return true; }
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void updateScale(canvas::CanvasContext context) override;
    const ReferenceVertexDrag& drag() const { return _drag; }

protected:
    ReferenceMarkerService(ReferencePageNotifier& page, std::shared_ptr<ReferenceVertexModel> model);

    // The drag phases for subclasses that accept the drag.
    void startDrag();
    void continueDrag(QPointF localPosition);
    void endDrag(QPointF localPosition);

    ReferencePageNotifier& _page;
    std::shared_ptr<ReferenceVertexModel> _model;
    ReferenceVertexDrag _drag;
};

}  // namespace app
