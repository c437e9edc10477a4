#pragma once

#include <optional>

#include <QAbstractButton>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QVariant>
#include <QCoro/QCoroTask>


namespace inputs {

// Base of every dialog of the program: a frameless card, modal over the window
// of the screen that opened it, centred on it (and kept on its screen) before it is first
// shown. Return presses the push button that has the keyboard. A dialog closed
// through closeWith() carries that result; one closed any other way (reject(),
// close(), done(), destroyed with its parent) carries none.
//
// Awaiting a dialog: `auto result = co_await RouteDialog::run(dialog);` opens it
// (QDialog::open(), never exec()), waits until it has gone and deletes it later.
class RouteDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog is parented to the window of `context` (may be null).
    explicit RouteDialog(QWidget* context);

    // Opens the dialog, waits until it closes (or is destroyed) and hands back
    // its result. Takes ownership of the dialog.
    static QCoro::Task<std::optional<QVariant>> run(RouteDialog* dialog);

    void closeWith(std::optional<QVariant> result);
    const std::optional<QVariant>& routeResult() const { return _result; }

    // Closes at the end of the current event-loop turn (never while a caller is
    // still inside a handler of this dialog), and only once it has been shown.
    void closeDeferred(std::optional<QVariant> result);

    // Escape and the window's close button close a dismissible dialog with no
    // result; a dialog that must be answered ignores both. Default: dismissible.
    void setDismissible(bool dismissible) { _dismissible = dismissible; }
    bool isDismissible() const { return _dismissible; }

    // The dialog's Cancel: Escape and the window system's close request (Alt+F4) press it, whether
    // or not the dialog is dismissible, so they close the dialog as Cancel does; while the Cancel
    // is disabled they do nothing.
    void setCancelButton(QAbstractButton* button) { _cancelButton = button; }

    // A close request of the window system (its close key, a frame's close button) for this
    // dialog is a close request of the program's window, taken up as that window takes its own.
    // For dialogs that stand for work under way, which the user cannot close by themselves; one
    // that has a Cancel takes the request as its Cancel instead.
    void setCloseRequestClosesProgram(bool passes) { _closeRequestClosesProgram = passes; }

    // A movable dialog can be dragged by its body. Default: fixed.
    void setMovable(bool movable) { _movable = movable; }

    // True from the first time the dialog was shown.
    bool wasShown() const { return _shown; }

    // The first showing places the dialog before its window is mapped; a dialog that had the
    // keyboard hands it back to the window below when it closes (inputs::WindowKeyboard).
    void setVisible(bool visible) override;

signals:
    void firstShown();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void centreOnParent();
    bool hasCancel() const;
    void cancelByRequest();

    std::optional<QVariant> _result;
    std::optional<std::optional<QVariant>> _pendingClose;
    bool _closingByRoute = false;
    bool _dismissible = true;
    bool _closeRequestClosesProgram = false;
    QPointer<QAbstractButton> _cancelButton;
    bool _movable = false;
    bool _shown = false;
    std::optional<QPoint> _dragOffset;
};

}  // namespace inputs
