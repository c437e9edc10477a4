#pragma once

#include <QCoro/QCoroTask>

#include "VntLib/Data/Type/Region/RegionType.h"

namespace app {

class LayerDrawRecordNotifier;

// The area editor's operations on whole layers and single regions, each followed by the repaint
// of what it changed. The selected slots are those the preview list has selected, visited in
// ascending order from the first slot after the laser-off area. Every change goes through the
// edit model and is one undo step of its slot. The model must have its services bound.
class AreaEditLogic {
public:
    static void rotateAllArea(LayerDrawRecordNotifier& model, double degrees);
    static void reset(LayerDrawRecordNotifier& model);
    static void deleteLayers(LayerDrawRecordNotifier& model);
    static void copy(LayerDrawRecordNotifier& model, int area, int layer);
    static QCoro::Task<> cut(LayerDrawRecordNotifier& model, int area, int layer);
    static void paste(LayerDrawRecordNotifier& model);
    static void undo(LayerDrawRecordNotifier& model);
    static void redo(LayerDrawRecordNotifier& model);

    static void copyRegion(LayerDrawRecordNotifier& model, int area, int layer, int region);
    static void cutRegion(LayerDrawRecordNotifier& model, int area, int layer, int region);
    static void pasteRegion(LayerDrawRecordNotifier& model, int area, int layer, int region);
    static void deleteRegion(LayerDrawRecordNotifier& model, int area, int layer, int region);

    // Region index becomes the default region of the type; the dependent regions right after it
    // become default regions of their own types.
    static void changeRegionType(LayerDrawRecordNotifier& model, int area, int layer, int index, qor::RegionType type);
    static void _changeRegionType(LayerDrawRecordNotifier& model, int area, int layer, int index, qor::RegionType type);

    // Forced repaint of every canvas's area layer and of that slot's preview.
    static void repaint(LayerDrawRecordNotifier& model, int slot);
    // The page state's current slot.
    static int currentSlot(const LayerDrawRecordNotifier& model);
};

}  // namespace app
