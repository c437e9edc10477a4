#pragma once

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRegionGroupView.h"

namespace app {

// Area previews: every outline filled with its member's fill, in member order, without edges.
class PreviewRegionGroupView : public AbstRegionGroupView {
public:
    explicit PreviewRegionGroupView(std::shared_ptr<RegionGroupService> group) : AbstRegionGroupView(std::move(group)) {}

    void paint(canvas::CanvasContext, QPainter& painter, QSizeF) override {
        const auto& members = _group->members();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (std::size_t i = 0; i < members.size() && i < _screen.size(); ++i) {
            painter.fillPath(_screen[i], members[i]->model()->fillPaint.brush());
        }
        painter.restore();
    }
};

}  // namespace app
