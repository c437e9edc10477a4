#pragma once

#include <memory>

#include "Painter/Element/ArcService.h"
#include "Painter/Interfaces/AbstViewItem.h"

namespace canvas {

// Paints its service's sector as a wedge joined to the middle of the layer.
class ArcView : public AbstViewItem {
public:
    explicit ArcView(std::shared_ptr<ArcService> service) : _service(std::move(service)) {}

    AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<ArcService>& arcService() const { return _service; }
    void paint(CanvasContext context, QPainter& painter, QSizeF size) override;

private:
    std::shared_ptr<ArcService> _service;
};

}  // namespace canvas
