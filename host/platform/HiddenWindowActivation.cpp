/*
 * Listens to the application's focus changes and, when a hidden window gets the keyboard, asks for
 * the activation of a visible one instead.
 */
#include "platform/HiddenWindowActivation.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace host::platform {

HiddenWindowActivation::HiddenWindowActivation(QWidget* mainWindow) : _main(mainWindow) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &HiddenWindowActivation::focusWindowChanged);
}

QWindow* HiddenWindowActivation::passedTo(const QWindow* hidden, const QWidget* mainWindow) {
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible() && modal->windowHandle()) {
        // The modal dialog may itself be the window just activated; the search then goes on to its
        // owners.
        if (modal->windowHandle() != hidden) return modal->windowHandle();
    }
    for (QWindow* owner = hidden ? hidden->transientParent() : nullptr; owner; owner = owner->transientParent()) {
        if (owner->isVisible()) return owner;
    }
    if (mainWindow && mainWindow->isVisible()) return mainWindow->window()->windowHandle();
    return nullptr;
}

void HiddenWindowActivation::focusWindowChanged(QWindow* window) {
    // Null means no window of the program has the focus. The change caused by requestActivate()
    // also ends here, since its target is visible.
    if (!window || window->isVisible()) return;
    QWindow* target = passedTo(window, _main);
    if (!target || target == window) return;
    std::printf("korvane-ostrel: the keyboard went to a hidden window; it goes to the window on the screen\n");
    std::fflush(stdout);
    target->requestActivate();
}

}  // namespace host::platform
