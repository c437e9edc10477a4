#pragma once

#include "Painter/Interfaces/IViewItemModel.h"
#include "RegionPath/Offset.h"

namespace app {

// A drawn object's model with a settable position (local millimetres, y towards the front).
class IVertexModel : public canvas::IViewItemModel {
public:
    virtual const qor::Offset& position() const = 0;
    virtual void setPosition(qor::Offset value) = 0;
};

}  // namespace app
