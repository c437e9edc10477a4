#pragma once

#include <memory>
#include <vector>

#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceRemoveButtons.h"
#include "Page/Main/ContentView/ReferenceMode/Canvas/ReferenceVertexService.h"

namespace app {

// Every reference vertex marker of the shown layer, drawn by one view. A tap is handed to the
// member under it, which first takes the group's remove buttons.
class ReferenceVertexGroupService : public canvas::AbstViewItemService {
public:
    using Members = std::vector<std::shared_ptr<ReferenceVertexService>>;

    explicit ReferenceVertexGroupService(Members members = {});

    void updateServices(Members members) { _members = std::move(members); }
    const Members& services() const { return _members; }
    std::shared_ptr<ReferenceVertexService> operator[](std::size_t index) const {
        return index < _members.size() ? _members[index] : nullptr;
    }

    ReferenceRemoveButtons removeButtons;
    bool tapEnabled = true;

    bool isTapEnabled() const override { return tapEnabled; }
    Ptr findTap(QPointF canvasPosition, canvas::ButtonKind button) override;
    Ptr findHover(canvas::CanvasContext context, QPointF canvasPosition) override;
    void updateScale(canvas::CanvasContext context) override;

private:
    Members _members;
};

}  // namespace app
