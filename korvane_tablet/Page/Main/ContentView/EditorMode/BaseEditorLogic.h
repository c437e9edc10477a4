#pragma once

#include <functional>

#include "Page/Main/ContentView/EditorMode/EditorViewFrame.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Data/Type/Region/RegionType.h"

namespace app {

class EditorModePageNotifier;
class IAreaEditorServices;
class LayerDrawRecordNotifier;

// The commit path of the region panel's editors: a changed clone of the current region becomes
// one history commit of its slot, then the slot's preview and every canvas's area layer repaint.
// Holds no state of its own beyond what it reaches; a new one is made on every build.
class BaseEditorLogic {
public:
    // frame gives the displayed canvas's rotation and mirror; none means an unturned view.
    explicit BaseEditorLogic(LayerDrawRecordNotifier& model, std::function<EditorViewFrame()> frame = {});
    virtual ~BaseEditorLogic() = default;

    // The current region of the edited layer of the current slot (null past the layer).
    qor::RegionPtr currentRegion() const;
    // Clones the current region and applies change when it has the given type (free and polygon
    // count as one); a change answering false drops the commit.
    bool changeValue(qor::RegionType type, const std::function<bool(qor::RegionRecord&)>& change);
    void updateAndRepaint(int area, int layer, int index, qor::RegionPtr record);
    // updateAndRepaint on the current area, layer and region.
    void commitCurrent(qor::RegionPtr record);

    EditorViewFrame frame() const { return _frame ? _frame() : EditorViewFrame{}; }
    EditorModePageNotifier& page() const;
    IAreaEditorServices& services() const;
    LayerDrawRecordNotifier& model() const { return _model; }
    int areaMaxRange() const;

private:
    LayerDrawRecordNotifier& _model;
    std::function<EditorViewFrame()> _frame;
};

}  // namespace app
