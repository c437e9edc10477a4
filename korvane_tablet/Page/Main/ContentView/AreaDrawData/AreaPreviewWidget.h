#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <QSizeF>
#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ViewMode.h"

class QPainter;
class QVBoxLayout;

namespace app {

class AreaPreviewNotifier;
class LayerDrawRecordNotifier;

// The preview column of the area editor, the reference editor and the region parameter page:
// one entry per area (the reference editor's single entry holds area 0), a row per layer, each
// row a label cell (status dot, selection shading) and, while expanded, a 100 x 100 thumbnail of
// the slot framed heavy for the current slot. A tap on a row makes that slot current and the
// only selected one. Rows are named areaPreview.row.<area>.<layer>.
//
// The list takes the keyboard (a frame shows it): Up and Down choose the row above or below
// the current one as a tap does (on the region parameter page the area), Home and End the
// first and the last; the chosen row is scrolled into sight.
//
// Each page keeps its own list, and a hidden page's list is rebuilt too when the shared
// selection or expansion changes; so what a list shows follows the page it stands on, never the
// mode on screen at the time of the rebuild.
class AreaPreviewWidget : public QWidget {
public:
    enum class EditMark { normal, edited, error };

    struct Hooks {
        // Asked before a tap leaves a running teaching; answers whether to go on.
        std::function<bool()> confirmLeaveTeaching;
        // Called after a tap changed the current slot (the page points the canvases at it and
        // the sensor's acquisition layer follows).
        std::function<void(int area, int layer)> onSlotChanged;
        // The edit mark of a slot outside the area editor (the reference and region parameter
        // pages own theirs); none: neither edited nor in error.
        std::function<EditMark(int area, int layer)> editMark;
        // Registers a listener for changes that may alter editMark's answers; the list redraws
        // its rows when a mark changed.
        std::function<qor::Subscription(std::function<void()>)> listenEditMarks;
        // Registers a listener for the sensor connection coming or going: an error mark shows
        // only while a sensor is connected, so the rows follow it.
        std::function<qor::Subscription(std::function<void()>)> listenConnection;
    };

    // `page`: the mode of the page the list stands on (areaEditor, refAreaEditor or
    // regionParameter).
    AreaPreviewWidget(ViewMode page, LayerDrawRecordNotifier& model, AreaPreviewNotifier& previews, Hooks hooks = {},
                      QWidget* parent = nullptr);
    ~AreaPreviewWidget() override;

    void rebuild();
    // A tap on the row of (area, layer).
    void onTapLayer(int area, int layer);
    // A tap on the entry of an area (region parameter mode): that area becomes current and selected.
    void onTapArea(int area);
    // The edit mark of a slot's label cell in the current mode.
    EditMark editState(int area, int layer) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRebuild();
    // The edit mark of every row, area by area and layer by layer.
    std::vector<EditMark> currentMarks() const;
    // The page state's current area and layer.
    std::pair<std::int64_t, std::int64_t> currentSlot() const;
    // Paints one slot's thumbnail: its edited regions fitted to the square.
    void drawSlot(int slot, QPainter& painter, QSizeF size) const;

    ViewMode _page;
    LayerDrawRecordNotifier& _model;
    AreaPreviewNotifier& _previews;
    Hooks _hooks;
    QWidget* _body = nullptr;
    // The frame shown over the list while it holds the keyboard focus.
    QWidget* _focusMark = nullptr;
    bool _rebuildPending = false;
    // The current row is scrolled into sight by the next build (chosen by keys).
    bool _revealCurrent = false;
    std::vector<EditMark> _shownMarks;
    std::pair<std::int64_t, std::int64_t> _shownCurrentSlot{-1, -1};
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
