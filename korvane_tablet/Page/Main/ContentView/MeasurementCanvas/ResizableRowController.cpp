#include "Page/Main/ContentView/MeasurementCanvas/ResizableRowController.h"

namespace app {

double ResizableRowController::layoutLeftWidth(double available) {
    const double reset = available - (kMinimumPaneWidth + kSplitterWidth + 1);
    if (!_leftWidth || *_leftWidth > available) _leftWidth = reset;
    if (available - *_leftWidth < 100) _leftWidth = reset;
    return *_leftWidth;
}

void ResizableRowController::dragUpdate(double dx, double available) {
    const double next = _leftWidth.value_or(layoutLeftWidth(available)) + dx;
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
