#pragma once

#include <functional>
#include <memory>

#include "Page/Main/ContentView/MeasurementCanvas/AreaEditCanvasLinks.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/VertexModel.h"
#include "Painter/Interfaces/AbstViewItemService.h"

namespace app {

// Base of the service of one vertex marker: its model and the action its group binds to it.
class AbstVertexService : public canvas::AbstViewItemService {
public:
    using HitAction = std::function<void(canvas::CanvasContext, canvas::ButtonKind, const VertexModel&)>;

    const std::shared_ptr<VertexModel>& model() const { return _model; }
    void setModel(std::shared_ptr<VertexModel> model) { _model = std::move(model); }
    int index() const { return _model->vertexIndex(); }
    bool isTapEnabled() const override { return true; }
    void onChangedRotate() override { _model->isDirty = true; }

    // Back to the plain marker paint (the teaching-corner paint while teaching).
    void deselect(canvas::CanvasContext context);

    HitAction hitAction;

protected:
    AbstVertexService(std::shared_ptr<VertexModel> model, std::shared_ptr<const AreaEditCanvasLinks> links)
        : AbstViewItemService(true, true, true, true), _model(std::move(model)), _links(std::move(links)) {}

    std::shared_ptr<VertexModel> _model;
    std::shared_ptr<const AreaEditCanvasLinks> _links;
};

}  // namespace app
