#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <chrono>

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
    // Until the item of `window` is enabled (true at once when it is), or the window has
    // gone or `bound` has passed first (false).
    static QCoro::Task<bool> untilEnabled(QPointer<QWidget> window, std::chrono::milliseconds bound);
};

}  // namespace app
