/*
 * Keeps the selection flags and thumbnail painters of the preview list in two vectors that share
 * one slot index. Selection calls rewrite the flags and then notify the listeners. Painters come
 * from the factory when it supplies one, otherwise from a fallback that forwards to the owner's
 * drawer. Repaint calls only send requests to the painters. Painters are subscribed to the repaint
 * batch by initialize and setPainterFactory, not by the constructor, and both calls may replace
 * every painter.
 */
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"

#include <algorithm>

#include "Page/Main/ContentView/MeasurementCanvas/AreaPreviewPaintController.h"

namespace app {

AreaPreviewNotifier::AreaPreviewNotifier(std::unique_ptr<canvas::IBatchTimer> timer)
    : canvas::AbstRepaintScheduler(std::move(timer)) {
    // Until initialize runs, the header's defaults apply: 32 slots of one layer, with slot 0
    // selected.
    _selectedPreviewIndexes.assign(static_cast<std::size_t>(_previewCount), false);
    _selectedPreviewIndexes[0] = true;
    for (int slot = 0; slot < _previewCount; ++slot) _previewControllers.push_back(makePainter(slot));
}

// A null result from the factory falls through to the drawer-backed painter, so this never returns
// null. A painter from the factory takes over the current mirroring, because flip only reaches
// painters that already exist.
std::shared_ptr<canvas::AbstAreaPreviewPaintController> AreaPreviewNotifier::makePainter(int slot) {
    if (_painterFactory) {
        if (auto made = _painterFactory(slot)) {
            if (auto* painter = dynamic_cast<AreaPreviewPaintController*>(made.get())) painter->setMirrored(_flipped);
            return made;
        }
    }
    auto painter = std::make_shared<canvas::AbstAreaPreviewPaintController>(slot);
    // The drawer is looked up at paint time, so it can be set, replaced or cleared after the
    // painter is made. With no drawer the thumbnail stays blank.
    painter->setPaintFunction([this, slot](canvas::CanvasContext, QPainter& p, QSizeF size, const canvas::ViewItems&) {
        if (_drawer) _drawer(slot, p, size);
    });
    return painter;
}

// Negative counts are treated as zero. The selection is always cleared, so a caller has to select
// again afterwards. Painters are kept while the slot total stays the same: going from 4 areas of 2
// layers to 8 areas of 1 layer keeps the same 8 painters.
void AreaPreviewNotifier::initialize(bool laserOff, int areas, int layers) {
    _numLayers = std::max(0, layers);
    _firstIsLaserOff = laserOff;
    _previewCount = static_cast<std::int64_t>(std::max(0, areas)) * _numLayers;
    _selectedPreviewIndexes.assign(static_cast<std::size_t>(_previewCount), false);
    if (static_cast<std::int64_t>(_previewControllers.size()) != _previewCount) {
        _previewControllers.clear();
        for (int slot = 0; slot < _previewCount; ++slot) _previewControllers.push_back(makePainter(slot));
    }
    for (auto& painter : _previewControllers) subscribe(*painter);
    _changed.notify();
}

void AreaPreviewNotifier::toggleExpanded() {
    _isExpanded = !_isExpanded;
    _changed.notify();
}

bool AreaPreviewNotifier::isSelected(int slot) const {
    return slot >= 0 && slot < static_cast<int>(_selectedPreviewIndexes.size()) &&
           _selectedPreviewIndexes[static_cast<std::size_t>(slot)];
}

// An index out of range leaves nothing selected, but listeners are still notified.
void AreaPreviewNotifier::selectSinglePreview(int slot) {
    std::fill(_selectedPreviewIndexes.begin(), _selectedPreviewIndexes.end(), false);
    if (slot >= 0 && slot < static_cast<int>(_selectedPreviewIndexes.size())) {
        _selectedPreviewIndexes[static_cast<std::size_t>(slot)] = true;
    }
    _changed.notify();
}

void AreaPreviewNotifier::selectMultiplePreviews(const std::vector<int>& wanted) {
    bool any = false;
    for (std::size_t i = 0; i < _selectedPreviewIndexes.size(); ++i) {
        const bool on = std::find(wanted.begin(), wanted.end(), static_cast<int>(i)) != wanted.end();
        _selectedPreviewIndexes[i] = on;
        any = any || on;
    }
    _changed.notify();
    // An empty result falls back to every layer of the last area, so the list does not stay
    // without a selection. With 32 slots and 2 layers this selects slots 31 and 30. Those slots
    // exist, so the nested call finds a match and recursion stops after one level. Listeners are
    // notified twice on this path.
    if (!any && _previewCount > 0) {
        std::vector<int> last;
        for (std::int64_t s = _previewCount - 1; s >= _previewCount - _numLayers && s >= 0; --s) {
            last.push_back(static_cast<int>(s));
        }
        selectMultiplePreviews(last);
    }
}

// With 2 layers, area 3 becomes slots 6 and 7. An area beyond the list matches no slot and ends in
// the fallback of selectMultiplePreviews.
void AreaPreviewNotifier::selectSingleArea(int area) {
    std::vector<int> wanted;
    for (std::int64_t l = 0; l < _numLayers; ++l) wanted.push_back(static_cast<int>(area * _numLayers + l));
    selectMultiplePreviews(wanted);
}

void AreaPreviewNotifier::selectAll() {
    std::fill(_selectedPreviewIndexes.begin(), _selectedPreviewIndexes.end(), true);
    if (_firstIsLaserOff && !_selectedPreviewIndexes.empty()) _selectedPreviewIndexes[0] = false;
    _changed.notify();
}

// With laser off first, the slots of area 0 are not considered. The result is true when no slots
// remain to check.
bool AreaPreviewNotifier::isAllSelect() const {
    const std::size_t from = _firstIsLaserOff ? static_cast<std::size_t>(_numLayers) : 0;
    for (std::size_t i = from; i < _selectedPreviewIndexes.size(); ++i) {
        if (!_selectedPreviewIndexes[i]) return false;
    }
    return true;
}

// An area is reported only if all its layers are selected: with 2 layers, slots 2, 3 and 4 give
// area 1 but not area 2.
std::vector<int> AreaPreviewNotifier::getSelectedAreaId() const {
    std::vector<int> areas;
    if (_numLayers <= 0) return areas;
    const auto count = _previewCount / _numLayers;
    for (std::int64_t a = 0; a < count; ++a) {
        bool all = true;
        for (std::int64_t l = 0; l < _numLayers; ++l) all = all && isSelected(static_cast<int>(a * _numLayers + l));
        if (all) areas.push_back(static_cast<int>(a));
    }
    return areas;
}

namespace area_preview_notifier_detail {
void requestOf(canvas::AbstAreaPreviewPaintController& painter) {
    if (auto* own = dynamic_cast<AreaPreviewPaintController*>(&painter)) {
        own->request();
    } else {
        painter.request(false);
    }
}
}  // namespace area_preview_notifier_detail

void AreaPreviewNotifier::repaint(int slot) {
    if (slot >= 0 && slot < static_cast<int>(_previewControllers.size())) {
        area_preview_notifier_detail::requestOf(*_previewControllers[static_cast<std::size_t>(slot)]);
    }
}

void AreaPreviewNotifier::repaintAll() {
    for (auto& painter : _previewControllers) area_preview_notifier_detail::requestOf(*painter);
}

// Only the app's own painter can compare its regions with its last drawing; any other kind is
// requested unconditionally.
void AreaPreviewNotifier::repaintChanged() {
    for (auto& painter : _previewControllers) {
        if (auto* own = dynamic_cast<AreaPreviewPaintController*>(painter.get())) {
            own->requestIfChanged();
        } else {
            painter->request(false);
        }
    }
}

void AreaPreviewNotifier::setPainterFactory(PainterFactory factory) {
    _painterFactory = std::move(factory);
    _previewControllers.clear();
    for (int slot = 0; slot < _previewCount; ++slot) _previewControllers.push_back(makePainter(slot));
    for (auto& painter : _previewControllers) subscribe(*painter);
    repaintAll();
    _changed.notify();
}

void AreaPreviewNotifier::setPathGenerator(ViewMode mode) {
    for (auto& painter : _previewControllers) {
        if (auto* own = dynamic_cast<AreaPreviewPaintController*>(painter.get())) own->setPathGenerator(mode);
    }
}

void AreaPreviewNotifier::setRad(double rad) { AbstPreviewItemGenerator::setPreviewRotation(rad); }

void AreaPreviewNotifier::flip() {
    _flipped = !_flipped;
    for (auto& painter : _previewControllers) {
        if (auto* own = dynamic_cast<AreaPreviewPaintController*>(painter.get())) own->setMirrored(_flipped);
    }
}

// The static null pointer lets an invalid slot return a reference too. A reference to a real
// painter points into the vector, so copy the pointer if it must survive initialize or
// setPainterFactory.
const std::shared_ptr<canvas::AbstAreaPreviewPaintController>& AreaPreviewNotifier::painter(int slot) const {
    static const std::shared_ptr<canvas::AbstAreaPreviewPaintController> none;
    if (slot < 0 || slot >= static_cast<int>(_previewControllers.size())) return none;
    return _previewControllers[static_cast<std::size_t>(slot)];
}

}  // namespace app
