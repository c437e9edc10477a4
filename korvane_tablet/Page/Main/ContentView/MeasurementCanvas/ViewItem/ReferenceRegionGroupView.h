/*
 * Paints the group's region paths in a single pass, with antialiasing off for each fill and on for
 * each stroke. Since an edge is drawn right after its own fill, the fill of a later member can
 * cover the edge of an earlier one where they overlap.
 */
#pragma once

#include <QPainter>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRegionGroupView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

// Reference bands: each member filled, then outlined, in member order.
class ReferenceRegionGroupView : public AbstRegionGroupView {
public:
    explicit ReferenceRegionGroupView(std::shared_ptr<RegionGroupService> group) : AbstRegionGroupView(std::move(group)) {}

    void paint(canvas::CanvasContext, QPainter& painter, QSizeF) override {
        const auto& members = _group->members();
        painter.save();
        // Stops at the shorter list, so a member without a screen path is skipped.
        for (std::size_t i = 0; i < members.size() && i < _screen.size(); ++i) {
            const auto& model = *members[i]->model();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.fillPath(_screen[i], model.fillPaint.brush());
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.strokePath(_screen[i], ScreenPen::pen(model.edgePaint, painter));
        }
        painter.restore();
    }
};

}  // namespace app
