#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QSizeF>

#include "Common/Signal.h"
#include "Model/AbstRepaintScheduler.h"
#include "Page/Main/ViewMode.h"
#include "Painter/Compound/AbstAreaPreviewPaintController.h"

class QPainter;

namespace app {

// The preview list's state: one selection flag and one thumbnail painter per slot
// (slot = area x numLayers + layer), and the batching of the thumbnails' repaints (at most one
// per painter and tick). What a thumbnail shows comes from the drawer the owner sets.
class AreaPreviewNotifier : public canvas::AbstRepaintScheduler {
public:
    // Paints slot into a thumbnail of the given size.
    using Drawer = std::function<void(int slot, QPainter&, QSizeF)>;

    // Makes the painter of a slot; without one the owner's drawer paints every slot.
    using PainterFactory = std::function<std::shared_ptr<canvas::AbstAreaPreviewPaintController>(int slot)>;

    explicit AreaPreviewNotifier(std::unique_ptr<canvas::IBatchTimer> timer = nullptr);

    void initialize(bool laserOff, int areas, int layers);
    void setDrawer(Drawer drawer) { _drawer = std::move(drawer); }
    // Replaces every painter by one of the factory (subscribed to the batch, dirty).
    void setPainterFactory(PainterFactory factory);
    // What the thumbnails show in a view mode (regions or reference area).
    void setPathGenerator(ViewMode mode);
    // The rotation (radians) shared by every thumbnail.
    void setRad(double rad);
    // Mirrors every thumbnail left to right, or back.
    void flip();
    bool isFlipped() const { return _flipped; }

    bool isExpanded() const { return _isExpanded; }
    void toggleExpanded();
    std::int64_t numLayers() const { return _numLayers; }
    bool firstIsLaserOff() const { return _firstIsLaserOff; }
    std::int64_t previewCount() const { return _previewCount; }

    bool isSelected(int slot) const;
    void selectSinglePreview(int slot);
    void selectMultiplePreviews(const std::vector<int>& wanted);
    void selectSingleArea(int area);
    void selectAll();
    bool isAllSelect() const;
    std::vector<int> getSelectedAreaId() const;

    void repaint(int slot);
    void repaintAll();
    // repaint for every slot whose thumbnail may no longer show what it draws from (a slot whose
    // regions are those of its last drawing is left alone).
    void repaintChanged();
    const std::shared_ptr<canvas::AbstAreaPreviewPaintController>& painter(int slot) const;

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    std::shared_ptr<canvas::AbstAreaPreviewPaintController> makePainter(int slot);

    bool _isExpanded = true;
    std::int64_t _numLayers = 1;
    bool _firstIsLaserOff = true;
    std::int64_t _previewCount = 32;
    std::vector<bool> _selectedPreviewIndexes;
    std::vector<std::shared_ptr<canvas::AbstAreaPreviewPaintController>> _previewControllers;
    Drawer _drawer;
    PainterFactory _painterFactory;
    bool _flipped = false;
    qor::Signal<> _changed;
};

}  // namespace app
