#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstVertexGroupService.h"

namespace app {

// A marker group of the area editor: selecting a member with the left button deselects every
// member at another position. Members are replaced as a whole.
class AbstAreaEditVertexGroupService : public AbstVertexGroupService {
public:
    ~AbstAreaEditVertexGroupService() override;

    // Binds the new members' hit actions, marks their models dirty and takes them in order.
    void updateServices(Members services);
    // Offers findHover to the members (nothing while the group is switched off).
    Ptr findHover(canvas::CanvasContext context, QPointF canvasPosition) override;

protected:
    explicit AbstAreaEditVertexGroupService(Members services);

private:
    void bind(AbstVertexService& member);
    void handleHitAction(canvas::CanvasContext context, canvas::ButtonKind button, const VertexModel& model);

    // Members may outlive the group (a marker held by a drag across a rebuild): their hit actions
    // reach the group through this handle, which the destructor clears.
    std::shared_ptr<AbstAreaEditVertexGroupService*> _handle;
};

}  // namespace app
