#pragma once

#include <functional>
#include <optional>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/LineService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SupportRemoveButtonMixin.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace app {

class ReferencePageNotifier;

// A segment of the reference outline between the vertices at two scan steps. It follows the
// pointer (highlight, the step under the pointer for a suggested vertex) and a click with one of
// its remove buttons removes it.
class ReferenceLineService : public LineService, public SupportRemoveButtonMixin {
public:
    using HoverAction = std::function<void(std::optional<int> step)>;
    using CursorAction = std::function<std::optional<Qt::CursorShape>(canvas::CanvasContext)>;

    // Hover distance from the segment, millimetres.
    static constexpr double kHitDistance = 100;
    static constexpr QRgb kRemoveColour = 0xFFF44336;

    ReferenceLineService(std::shared_ptr<LineModel> model, int startStep, int endStep, ReferencePageNotifier* page)
        : LineService(std::move(model), false, true, true, false),
          _startStep(startStep),
          _endStep(endStep),
          _page(page) {}

    int startStep() const { return _startStep; }
    int endStep() const { return _endStep; }

    // Within 100 mm of the segment (local coordinates).
    bool isPointOnLine(QPointF p) const;
    // The fractional scan step of a point (local coordinates).
    static double stepOf(const qor::VntInformation& information, QPointF p);

    Ptr findHover(canvas::CanvasContext context, QPointF localPosition) override;
    void hover(canvas::CanvasContext context, QPointF canvasPosition) override;
    void exit(canvas::CanvasContext context) override;
    std::optional<Qt::CursorShape> cursor(canvas::CanvasContext context) override;
    void tapDown(canvas::CanvasContext context, canvas::ButtonKind button) override;
    void tapUp(canvas::CanvasContext context, canvas::ButtonKind button) override;

    HoverAction hoverAction;
    CursorAction cursorAction;
    bool removeHighlight = true;
    bool hoverMark = false;

private:
    void removeSegment();

    int _startStep;
    int _endStep;
    ReferencePageNotifier* _page;
};

}  // namespace app
