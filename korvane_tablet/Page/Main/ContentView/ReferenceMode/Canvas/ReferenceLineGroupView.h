/*
 * Draws every edge of a ReferenceLineGroupService in one paint call, so the edges need no views of
 * their own. The members are read from the group at each paint, so a new set from updateServices
 * shows up at the next one. Transform stores the scene matrix that paint maps the ends with.
 */
#pragma once

#include <memory>

#include <QPainter>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceLineGroupService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// The edges of the reference outline as black hairlines.
class ReferenceLineGroupView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit ReferenceLineGroupView(std::shared_ptr<ReferenceLineGroupService> group) : _group(std::move(group)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _group; }
    const std::shared_ptr<ReferenceLineGroupService>& group() const { return _group; }

    void transform(canvas::CanvasContext, const QTransform& sceneMatrix) override { _matrix = sceneMatrix; }
    void paint(canvas::CanvasContext, QPainter& painter, QSizeF) override {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Width 0 is Qt's hairline, one pixel at any scale.
        QPen pen(Qt::black, 0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        for (const auto& member : _group->services()) {
            // Edges are stored with y forward; the canvas has y down.
            const QPointF a(member->start().x(), -member->start().y());
            const QPointF b(member->end().x(), -member->end().y());
            painter.drawLine(_matrix.map(a), _matrix.map(b));
        }
        painter.restore();
    }

private:
    std::shared_ptr<ReferenceLineGroupService> _group;
    QTransform _matrix;
};

}  // namespace app
