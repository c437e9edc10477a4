#pragma once

#include <memory>
#include <optional>

#include "Model/CanvasStateNotifier.h"
#include "Model/Drawable2DObjectNotifier.h"
#include "Model/RepaintDelegateMixin.h"
#include "Painter/Element/ArcService.h"

namespace canvas {

class BackgroundView;

// The background layer: field-of-view sector, area sector, minimum-range disc and
// the metric grid. The sectors are made once and re-dimensioned afterwards.
class BackgroundPaintController : public Drawable2DObjectNotifier, public RepaintDelegateMixin {
public:
    static constexpr QRgb kGridColor = 0xFFC8C8C8;
    static constexpr QRgb kFrameColor = 0xFF323232;
    static constexpr QRgb kFieldOfViewColor = 0xFFF0F0F0;
    static constexpr QRgb kAreaColor = 0xFFFFFFFF;
    static constexpr QRgb kMinimumRangeColor = 0xFFD7D7D7;

    explicit BackgroundPaintController(std::shared_ptr<CanvasStateNotifier> canvasState);

    // The force flag makes no difference; false while there is no drawing context.
    bool repaint(bool force) override;

    const std::shared_ptr<ArcService>& fieldOfViewSector() const { return _fieldOfView; }
    const std::shared_ptr<ArcService>& areaSector() const { return _area; }
    const std::shared_ptr<ArcService>& minimumRangeDisc() const { return _minimumRange; }
    // The maximum range (mm) the grid was last built for; none before the first
    // repaint. The rulers label the same grid, so they read it here.
    std::optional<int> gridMaxRange() const { return _gridMaxRange; }

private:
    std::shared_ptr<CanvasStateNotifier> _canvasState;
    std::shared_ptr<ArcService> _fieldOfView;
    std::shared_ptr<ArcService> _area;
    std::shared_ptr<ArcService> _minimumRange;
    std::optional<int> _gridMaxRange;
};

}  // namespace canvas
