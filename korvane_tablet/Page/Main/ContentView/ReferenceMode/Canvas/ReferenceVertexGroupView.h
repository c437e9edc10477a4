/*
 * Paints the markers held by the group service through the shared marker painter, using the matrix
 * that transform() stored last. The member list is read at paint time, so members replaced in the
 * service appear at the next paint without touching this view.
 */
#pragma once

#include <memory>

#include <QPainter>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceMarkerPainter.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceVertexGroupService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// Every reference vertex marker of the shown layer, in member order.
class ReferenceVertexGroupView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    explicit ReferenceVertexGroupView(std::shared_ptr<ReferenceVertexGroupService> group) : _group(std::move(group)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _group; }
    const std::shared_ptr<ReferenceVertexGroupService>& group() const { return _group; }

    void transform(canvas::CanvasContext, const QTransform& sceneMatrix) override { _matrix = sceneMatrix; }
    void paint(canvas::CanvasContext, QPainter& painter, QSizeF) override {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Forward order puts the last member on top, which findTap() in the group service relies
        // on when it searches backwards. Changing one order means changing the other.
        for (const auto& member : _group->services()) {
            if (member->model()) ReferenceMarkerPainter::paint(painter, _matrix, *member->model());
        }
        painter.restore();
    }

private:
    std::shared_ptr<ReferenceVertexGroupService> _group;
    QTransform _matrix;
};

}  // namespace app
