#pragma once

#include <memory>

#include "Painter/Interfaces/AbstViewItemService.h"

namespace app {

// A service that only carries its model: takes no pointer input.
template <class Model>
class SimpleService : public canvas::AbstViewItemService {
public:
    explicit SimpleService(std::shared_ptr<Model> model, bool tappable = false)
        : AbstViewItemService(tappable, false, false, false), _model(std::move(model)) {}

    bool isTapEnabled() const override { return true; }
    const std::shared_ptr<Model>& model() const { return _model; }

protected:
    std::shared_ptr<Model> _model;
};

}  // namespace app
