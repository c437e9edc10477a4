#pragma once

class QWidget;

namespace app {

// The close item of a top-level window. Greying it takes the close button off the
// window's frame and makes the window refuse close requests until it is enabled
// again (the content view's close guard asks isEnabled first).
class WindowCloseItem {
public:
    WindowCloseItem() = delete;

    static void setEnabled(QWidget* window, bool enabled);
    // True unless the item of this window was greyed.
    static bool isEnabled(const QWidget* window);
};

}  // namespace app
