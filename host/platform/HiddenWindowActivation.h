#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace host::platform {

// The window system says which window has the keyboard, and it may say so late: the activation
// of a dialog that closed soon after it was shown can arrive once the dialog is hidden. Qt then
// sends every key to a window nobody sees: the fields and shortcuts of the window on the screen
// stay dead until some other window is activated. Such an activation is passed on to the window
// the user sees: the modal dialog on the screen, else the nearest shown window the hidden one
// belongs to, else the program's window.
class HiddenWindowActivation : public QObject {
public:
    explicit HiddenWindowActivation(QWidget* mainWindow);

    // Where the keyboard goes when `hidden` was activated; null when no window is shown.
    static QWindow* passedTo(const QWindow* hidden, const QWidget* mainWindow);

private:
    void focusWindowChanged(QWindow* window);

    QPointer<QWidget> _main;
};

}  // namespace host::platform
