#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Common/Signal.h"
#include "File/SerializableAreaData.h"
#include "Page/Main/ContentView/AreaDrawData/LayerEditRecord.h"
#include "Page/Main/ContentView/Editable/IEditorPageNotifier.h"
#include "Page/Main/ContentView/FeatureChannels/ChannelClientHolder.h"
#include "Page/Main/ContentView/FeatureChannels/CopyChannelClient.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelClient.h"
#include "VntLib/Data/Area/AreaData.h"

namespace app {

class EditorModePageNotifier;
class IAreaEditorServices;

// The edit model of all detection areas. Every (area, layer) pair is one slot, numbered
// area x layers + layer, holding the layer as last read, written or loaded (unedited), the layer
// being edited and an error mark. Every change of an edited layer goes through here and is one
// undo step of its slot (a copy of the layer before the change goes to the history host). Two
// clipboards hold whole layers and single regions. Listeners are told every change a screen must
// show.
//
// With the laser-off flag (a sensor reporting "supports_laser_off_area") area 0 is the sensor's
// laser-off area: its slots hold empty layers and are never read, written or marked in error.
//
// The root page makes one at its first build, binds it with connectHost to the history host and
// both clipboard hosts, and hands it its services (bindServices) for the sensor operations.
class LayerDrawRecordNotifier : public IEditorPageNotifier<std::vector<qor::AreaRecord>>, public ChannelClientHolder {
public:
    LayerDrawRecordNotifier() = default;
    LayerDrawRecordNotifier(const LayerDrawRecordNotifier&) = delete;
    LayerDrawRecordNotifier& operator=(const LayerDrawRecordNotifier&) = delete;

    void bindServices(IAreaEditorServices* services) { _services = services; }
    IAreaEditorServices* services() const { return _services; }

    // --- sizing and adoption ------------------------------------------------------------------
    // Stores the geometry, then brings the slot list to areaCount x layers slots (records kept
    // where the size allows) and empties the whole history. No notification.
    void initialize(int areaMaxRange, bool laserOff, int areaCount, int regionsPerLayer, int layers);
    // No slots; the history is untouched; no notification.
    void clear() { _records.clear(); }
    // Replaces the slot's record when the slot exists, then notifies.
    void replaceRecord(int slot, LayerEditRecord record);
    // Adopts new sensor-side area data: the given layers become the unedited layers, and the
    // edited layers where replaceEdits is set or a slot has no edit; error marks stay. Without
    // replaceEdits a pending edit stays, and a slot the user has not edited follows the new data.
    void setRecords(const qor::AreaData& areaData, bool replaceEdits);
    // Applies areas as edits, one undo step per changed slot. The slot geometry never changes
    // here: a source with another layer count fills as many layers as both have (a single-layer
    // source fills every layer).
    void setEditRecords(const qor::AreaData& areaData, bool notSameModel = false);

    // The slots with their geometry, to be put back whole by restore (the history is the host's).
    struct Held {
        std::vector<LayerEditRecord> records;
        int layers = 1;
        int regionsPerLayer = 3;
        int areaMaxRange = 0;
        bool laserOff = true;
    };
    Held held() const { return {_records, _layers, _regionsPerLayer, _areaMaxRange, _laserOff}; }
    // Holds the slots and geometry again, then notifies.
    void restore(Held held);

    // --- queries ---------------------------------------------------------------------------------
    int layerCount() const { return _layers; }
    int regionsPerLayer() const { return _regionsPerLayer; }
    int areaMaxRange() const { return _areaMaxRange; }
    bool laserOff() const { return _laserOff; }
    int slotCount() const { return static_cast<int>(_records.size()); }
    int slotOf(int area, int layer) const { return area * _layers + layer; }

    // The slot's edited (unedited) layer, or a new empty layer with id layer.
    qor::LayerRecord editData(int area, int layer) const;
    qor::LayerRecord originalData(int area, int layer) const;
    // The slot's record; nullptr at or beyond the end of the list.
    const LayerEditRecord* operator[](int slot) const;

    bool isError() const override;
    bool isErrorLayer(int area, int layer) const;
    // Some slot is edited and not in error.
    bool isEdited() const override;
    bool isEditedLayer(int area, int layer) const;
    bool isDirty() const override;
    bool isEmpty() const { return _records.empty(); }
    bool isDefault() const;
    bool isDefaultLayer(int area, int layer) const { return editData(area, layer).isDefault(); }
    bool hasSpecifiedRegionType(qor::RegionType type) const;
    QString getPageName() const override;

    // --- edits of the edited layers ------------------------------------------------------------
    void _updateEditLayer(int area, int layer, const qor::LayerRecord& newLayer, bool commit);
    void updateEditLayer(int area, int layer, const qor::LayerRecord& newLayer) {
        _updateEditLayer(area, layer, newLayer, true);
    }
    void _updateEditRegion(int area, int layer, int index, qor::RegionPtr region);
    void updateEditRegionShift(int area, int layer, int index, int shiftX, int shiftY);
    static qor::MutableRegionPtr _updateShift(qor::MutableRegionPtr region, int shiftX, int shiftY);
    qor::MutableRegionPtr rotateRegion(int area, int layer, int index, double degrees) const;
    void deleteEditRegion(int area, int layer, int index);
    void copyLayer(int area, int layer);
    void copyRegion(int area, int layer, int index);
    void pasteRegion(int area, int layer, int index);
    // The region clipboard's stored value (none before the first copy or without a clipboard).
    std::optional<qor::RegionPtr> storedRegion() const {
        return _regionClipboard.isBound() ? _regionClipboard.paste() : std::nullopt;
    }
    // The stored layer clipboard value, taken out for a paste (none before the first copy).
    std::optional<qor::LayerRecord> pasteLayer() const;

    void undo(int area, int layer);
    void redo(int area, int layer);
    void clearHistory(int area, int layer);
    void clearAllHistory();
    // Blocks or unblocks the history host (drags, teaching, a focused vertex cell).
    void blockHistory();
    void unblockHistory();
    // A drag on the canvas: the history is blocked from its start to its end, and undo and redo
    // do nothing in between (a step taken mid-drag would be overwritten by the drag's end and
    // leave a state on the redo stack that never was a step of its own).
    void beginDragEdit();
    void endDragEdit();
    bool isDragEditing() const { return _dragEditing; }

    // Every slot not in error back to its unedited layer; the whole history is emptied.
    void discardEditValue();
    // The slot back to its unedited layer with empty stacks; nothing without an unedited layer.
    void discardLayerEditValue(int area, int layer);
    // Puts the page state's current vertex on the last vertex of the current region.
    void resetCurrentVertex(EditorModePageNotifier& pageState) const;
    // The vertices of a polygon or free region; 1 for the shapes edited through their fields.
    static std::int64_t regionVertexCount(const qor::RegionRecord& region);

    // Empties the range list of every region of the slot's edited layer (no history, no
    // notification: ranges are not part of what an edit compares), so that they are made again
    // from the shapes. A free region is its ranges on the sensor, which its outline cannot hold
    // to the millimetre: it takes the ranges it was written with, from `written` (the layer as
    // sent, region for region).
    void clearEditRanges(int area, int layer, const qor::LayerRecord& written);

    // --- error marks ------------------------------------------------------------------------------
    void setError(int area, int layer);
    void resetError(int area, int layer);
    void _setAllError(bool laserOff);
    void resetAllError();

    // --- exports ---------------------------------------------------------------------------------
    // The edited layers grouped by area number; a slot without an edited layer contributes its
    // unedited layer, or an empty one.
    std::vector<qor::AreaRecord> getAllData() const;
    qor::AreaData getOriginalAreaData() const;
    qor::SerializableAreaData serializableObject() const;
    std::vector<qor::AreaRecord> getDirtyData() const;

    // --- editable page -----------------------------------------------------------------------------
    QCoro::Task<bool> readFromSensor(QWidget* context) override;
    QCoro::Task<bool> writeToSensor(QWidget* context, bool isDirtyOnly) override;
    using IEditorPageNotifierBase::writeToSensor;
    void setDefault(QWidget* context) override;
    void apply(QWidget* context, const std::vector<qor::AreaRecord>& areas) override;

    void notifyListeners() const { _changed.notify(); }
    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

protected:
    std::vector<IChannelClient*> createChannelClients() override;

private:
    qor::LayerRecord emptyLayer(int layer) const { return qor::LayerRecord::empty(layer, _regionsPerLayer); }
    void _resize(int areaCount);
    void _applyHistoryObject(int area, int layer, bool isUndo);
    bool validSlot(int slot) const { return slot >= 0 && slot < slotCount(); }
    int layerOfSlot(int slot) const { return _layers > 0 ? slot % _layers : 0; }
    template <class Pick>
    std::vector<qor::AreaRecord> groupByArea(Pick pick) const;

    std::vector<LayerEditRecord> _records;
    int _layers = 1;
    int _regionsPerLayer = 3;
    int _areaMaxRange = 0;
    bool _laserOff = true;
    IAreaEditorServices* _services = nullptr;
    bool _dragEditing = false;

    HistoryChannelClient<qor::LayerRecord> _history;
    CopyChannelClient<qor::LayerRecord> _layerClipboard;
    CopyChannelClient<qor::RegionPtr> _regionClipboard;
    qor::Signal<> _changed;
};

}  // namespace app
