#pragma once

#include <QPoint>

#include "Page/Main/ContentView/EditorMode/RegionAction.h"

class QMenu;
class QWidget;

namespace app {

class LayerDrawRecordNotifier;

// The context menu of a region button: copy, cut, paste and delete of the current region of the
// current slot, each through the area edit operations (one undo step where the layer changes).
class RegionContextMenu {
public:
    struct Enabling {
        bool copy = true;
        bool cut = true;
        // The clipboard holds a region, and it is not a dependent one bound for region 0.
        bool paste = false;
        // The region is not in its default state.
        bool delete_ = false;
    };

    // Which actions the menu enables for the page state's current area, layer and region.
    static Enabling enabling(const LayerDrawRecordNotifier& model);
    // Runs the action on (area, layer, region).
    static void run(LayerDrawRecordNotifier& model, RegionAction action, int area, int layer, int region);
    // Opens the menu at the global position over the context; a choice runs on the region that
    // was current when the menu opened. The menu deletes itself when it closes.
    static QMenu* showContextMenu(QWidget* context, QPoint globalPosition, LayerDrawRecordNotifier& model);
};

}  // namespace app
