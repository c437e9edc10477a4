#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstVertexService.h"

namespace app {

// A marker that takes a press of either button inside its hit area.
class DefaultVertexFindTap : public AbstVertexService {
public:
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind) override {
        return hitTestEnabled && _model->rawPathForTap().contains(canvasPosition) ? shared_from_this() : nullptr;
    }

    bool hitTestEnabled = true;

protected:
    using AbstVertexService::AbstVertexService;
};

}  // namespace app
