#pragma once

#include <functional>
#include <optional>

#include "Common/Signal.h"

namespace app {

// The splitter between two panes of a ResizableRow: the width of the left pane and splitter,
// none until the first layout, and what runs when a drag starts and ends.
class ResizableRowController {
public:
    static constexpr int kSplitterWidth = 15;
    static constexpr int kMinimumPaneWidth = 200;

    ResizableRowController(std::function<void()> onDragEnd, std::function<void()> onDragStart)
        : _onDragEnd(std::move(onDragEnd)), _onDragStart(std::move(onDragStart)) {}

    const std::optional<double>& leftWidth() const { return _leftWidth; }
    void setLeftWidth(double width) {
        _leftWidth = width;
        _chosen = true;
        _changed.notify();
    }

    // The left width for an available width W: none stored, wider than the row, or leaving less
    // than 100 px on the right all give W - (rightPane + 16), by default W - 216. A width nobody
    // chose (no drag, no setter) follows the row: it is the default again for every W, so that a
    // layout at a passing size does not stay. Stored silently.
    double layoutLeftWidth(double available, double rightPane = kMinimumPaneWidth);
    // A horizontal drag of the splitter by dx; listeners are always told.
    void dragUpdate(double dx, double available);
    void dragStart() {
        if (_onDragStart) _onDragStart();
    }
    void dragEnd() {
        if (_onDragEnd) _onDragEnd();
    }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) { return _changed.listen(std::move(listener)); }

private:
    std::optional<double> _leftWidth;
    bool _chosen = false;  // the stored width came from a drag or the setter
    std::function<void()> _onDragEnd;
    std::function<void()> _onDragStart;
    qor::Signal<> _changed;
};

}  // namespace app
