#pragma once

namespace canvas {

// Marks what a drawn object's service may hold as its model.
class IViewItemModel {
public:
    virtual ~IViewItemModel() = default;
};

}  // namespace canvas
