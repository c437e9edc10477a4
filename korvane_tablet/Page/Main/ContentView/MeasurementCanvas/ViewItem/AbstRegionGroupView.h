#pragma once

#include <memory>
#include <vector>

#include <QPainterPath>
#include <QTransform>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionGroupService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// A view of a region group: one screen outline per member, all rebuilt when any member's model
// is dirty (or the scene matrix changed).
class AbstRegionGroupView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    canvas::AbstViewItemService::Ptr service() const override { return _group; }
    const std::shared_ptr<RegionGroupService>& group() const { return _group; }
    const std::vector<QPainterPath>& screenPaths() const { return _screen; }
    // Member `index` of the group, none outside it.
    std::shared_ptr<AbstRegionService> operator[](std::size_t index) const {
        return index < _group->members().size() ? _group->members()[index] : nullptr;
    }

    void transform(canvas::CanvasContext, const QTransform& sceneMatrix) override {
        const auto& members = _group->members();
        bool dirty = sceneMatrix != _matrix || _screen.size() != members.size();
        for (const auto& m : members) dirty = dirty || m->model()->dirty;
        if (!dirty) return;
        _matrix = sceneMatrix;
        _screen.clear();
        for (const auto& m : members) {
            _screen.push_back(sceneMatrix.map(m->model()->rawPath()));
            m->model()->dirty = false;
        }
        rebuilt();
    }

protected:
    explicit AbstRegionGroupView(std::shared_ptr<RegionGroupService> group) : _group(std::move(group)) {}
    // Called after the outlines were rebuilt.
    virtual void rebuilt() {}

    std::shared_ptr<RegionGroupService> _group;
    std::vector<QPainterPath> _screen;
    QTransform _matrix;
};

}  // namespace app
