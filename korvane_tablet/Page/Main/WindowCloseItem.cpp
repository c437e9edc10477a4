/*
 * Stores whether a window may be closed as a dynamic property on the window itself, so the state
 * lives and dies with it. Changing the state also adjusts the native frame's flags. A waiting
 * coroutine learns of the change through an event filter that completes a shared completion, which
 * the window's destruction completes with false.
 */
#include "Page/Main/WindowCloseItem.h"

#include <QDynamicPropertyChangeEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "Isolate/IsolateCompletion.h"

namespace app {

namespace {
constexpr const char* kWindowCloseItemProperty = "korvaneCloseItemEnabled";

// Completes its completion once the item of the window it watches is enabled.
class EnabledWatch : public QObject {
public:
    EnabledWatch(QWidget* window, std::shared_ptr<IsolateCompletion> enabled)
        : QObject(window), _window(window), _enabled(std::move(enabled)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends this event after the new value is stored, so isEnabled already sees it. Greying
        // the item sends the event too, but completes nothing.
        if (watched == _window && event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kWindowCloseItemProperty &&
            WindowCloseItem::isEnabled(_window)) {
            _enabled->complete(true);
        }
        return false;
    }

private:
    QWidget* _window;
    std::shared_ptr<IsolateCompletion> _enabled;
};

}  // namespace

QCoro::Task<bool> WindowCloseItem::untilEnabled(QPointer<QWidget> window, std::chrono::milliseconds bound) {
    if (!window) co_return false;
    // Checked before the watch is set up, because an item that is already enabled would send no
    // change event to wake the wait.
    if (isEnabled(window)) co_return true;
    const auto enabled = std::make_shared<IsolateCompletion>();
    // The completion is also the connection's context object, so the connection ends with it and
    // the raw pointer in the lambda cannot dangle.
    QObject::connect(window, &QObject::destroyed, enabled.get(),
                     [completion = enabled.get()] { completion->complete(false); });
    QPointer<QObject> watch = new EnabledWatch(window, enabled);
    const std::optional<bool> value = co_await IsolateCompletion::wait(enabled, bound);
    // The watch is a child of the window. If the window has gone, the QPointer is null and the
    // delete does nothing.
    delete watch.data();
    // The state is read again because the item may have been greyed, or the window destroyed,
    // between the completion and this point.
    co_return value.value_or(false) && window && isEnabled(window);
}

void WindowCloseItem::setEnabled(QWidget* window, bool enabled) {
    if (!window) return;
    window->setProperty(kWindowCloseItemProperty, enabled);
    // The frame's close button follows the item. The native window's flags are changed
    // directly, which keeps the window on screen (a widget flag change would re-create it).
    if (QWindow* handle = window->windowHandle()) {
        Qt::WindowFlags flags = handle->flags();
        if (enabled) {
            flags |= Qt::WindowCloseButtonHint;
        } else {
            // CustomizeWindowHint turns off the default set of frame controls, so the title,
            // system menu and minimise/maximise buttons have to be named to stay.
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinMaxButtonsHint;
            flags &= ~Qt::WindowCloseButtonHint;
        }
        handle->setFlags(flags);
    }
}

bool WindowCloseItem::isEnabled(const QWidget* window) {
    if (!window) return true;
    const QVariant value = window->property(kWindowCloseItemProperty);
    // A window whose property was never set gives an invalid QVariant and counts as enabled.
    return !value.isValid() || value.toBool();
}

}  // namespace app
