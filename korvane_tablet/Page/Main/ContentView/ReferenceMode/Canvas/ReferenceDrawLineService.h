#pragma once

#include <functional>
#include <optional>

#include <QPointF>

#include "Painter/Interfaces/AbstViewItemService.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Utility/RealPoint.h"

namespace app {

class ReferencePageNotifier;

// The rubber line of the reference editor's line mode: a left drag anywhere draws a straight
// line; at the release it is clipped to the area, its ends are snapped onto scan steps, and it
// becomes two reference vertices joined by straight ranges (one undo step).
class ReferenceDrawLineService : public canvas::AbstViewItemService {
public:
    using ShowAction = std::function<void(bool)>;

    ReferenceDrawLineService(ReferencePageNotifier& page, ShowAction showAction);

    // The line in local coordinates (sensor millimetres, y forward).
    QPointF start() const { return _start; }
    QPointF end() const { return _end; }

    // Turns a drawn segment from start to release into vertices of the layer; false when the
    // layer is left as it is.
    static bool applyDrawnLine(qor::ReferenceLayerRecord& layer, qor::RealPoint start, qor::RealPoint release,
                               const qor::VntInformation& information, int tolerance);

    bool isTapEnabled() const override { return true; }
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void dragStart(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;
    void dragging(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;
    void dragEnd(canvas::CanvasContext context, QPointF local, QPointF scene, canvas::ButtonKind button) override;

private:
    void _clear(canvas::CanvasContext context);

    ReferencePageNotifier& _page;
    ShowAction _showAction;
    QPointF _start;
    QPointF _end;
};

}  // namespace app
