#include "Page/Main/ContentView/MeasurementCanvas/ResizableRowController.h"

namespace app {

double ResizableRowController::layoutLeftWidth(double available, double rightPane) {
    const double reset = available - (rightPane + kSplitterWidth + 1);
    if (!_chosen || !_leftWidth || *_leftWidth > available || available - *_leftWidth < 100) {
        _leftWidth = reset;
        _chosen = false;
    }
    return *_leftWidth;
}

void ResizableRowController::dragUpdate(double dx, double available) {
    // From the split on screen (the default one is only laid out again when none is stored).
    const double next = (_leftWidth ? *_leftWidth : layoutLeftWidth(available)) + dx;
    _chosen = true;
    if (next < kMinimumPaneWidth) {
        _leftWidth = kMinimumPaneWidth;
    } else if (available - next - kSplitterWidth < kMinimumPaneWidth) {
        _leftWidth = available - (kMinimumPaneWidth + kSplitterWidth + 1);
    } else {
        _leftWidth = next;
    }
    _changed.notify();
}

}  // namespace app
