#include "Dialog/RouteDialog.h"

#include <algorithm>
#include <memory>

#include <QCloseEvent>
#include <QCoro/QCoroSignal>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QGuiApplication>
#include <QPushButton>
#include <QAbstractButton>
#include <QWindow>
#include <QScreen>
#include <QTimer>

#include "Dialog/LibraryStyle.h"
#include "Dialog/RouteCompletion.h"
#include "Dialog/Extension/NavigatorExt.h"
#include "Keyboard/WindowKeyboard.h"

namespace inputs {

RouteDialog::RouteDialog(QWidget* context)
    : QDialog(context ? context->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, LibraryStyle::surface());
    pal.setColor(QPalette::WindowText, LibraryStyle::text());
    // The text of a control that cannot be used is grey, as everywhere else in the program.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, LibraryStyle::grey());
    setPalette(pal);
    setAutoFillBackground(true);
}

QCoro::Task<std::optional<QVariant>> RouteDialog::run(RouteDialog* dialog) {
    QPointer<RouteDialog> guard(dialog);
    auto completion = std::make_unique<RouteCompletion>();
    auto result = std::make_shared<std::optional<QVariant>>();
    RouteCompletion* done = completion.get();
    QObject::connect(dialog, &QDialog::finished, done, [done, dialog, result] {
        *result = dialog->routeResult();
        done->complete();
    });
    QObject::connect(dialog, &QObject::destroyed, done, [done] { done->complete(); });
    dialog->open();
    if (!done->isCompleted()) {
        co_await qCoro(done, &RouteCompletion::completed);
    }
    if (guard) {
        guard->deleteLater();
    }
    co_return *result;
}

void RouteDialog::closeWith(std::optional<QVariant> result) {
    _result = std::move(result);
    _closingByRoute = true;
    done(QDialog::Accepted);
    _closingByRoute = false;
}

void RouteDialog::closeDeferred(std::optional<QVariant> result) {
    if (!_shown) {
        // Shown for at least one frame: the close waits for the first show.
        _pendingClose = std::move(result);
        return;
    }
    QTimer::singleShot(0, this, [this, result = std::move(result)] { NavigatorExt::safetyPop(this, result); });
}

void RouteDialog::setVisible(bool visible) {
    // Placed before the window is made and mapped: a window moved after it is on the screen
    // is where the window manager put it, while Qt keeps the old place, and the lists that
    // drop down from its boxes open from that one.
    if (visible && !_shown && !isVisible()) centreOnParent();
    if (visible) WindowKeyboard::watch();
    // Shown while the user works in another program (a step of a long operation that opens by
    // itself): on the screen, but the keyboard stays where the user is.
    if (visible && !isVisible()) {
        const bool aside = WindowKeyboard::anotherProgramHasTheKeyboard();
        setAttribute(Qt::WA_ShowWithoutActivating, aside);
        if (aside) {
            create();
            WindowKeyboard::showAside(windowHandle());
        } else if (QWindow* shown = windowHandle(); shown && shown->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            shown->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        }
    }
    const bool closing = !visible && isVisible();
    QDialog::setVisible(visible);
    // Closed while it had the keyboard: the window below gets it back at once, whether or not a
    // window manager activates it.
    if (closing) WindowKeyboard::handBack(windowHandle(), parentWidget() ? parentWidget()->window() : nullptr);
}

void RouteDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (_shown) return;
    _shown = true;
    emit firstShown();
    if (_pendingClose) {
        auto result = std::move(*_pendingClose);
        _pendingClose.reset();
        closeDeferred(std::move(result));
    }
}

void RouteDialog::centreOnParent() {
    adjustSize();
    QWidget* owner = parentWidget();
    if (!owner) return;
    QPoint place = owner->window()->geometry().center() - QPoint(width() / 2, height() / 2);
    // Whole on the screen the window is on, where the window is larger than the screen.
    if (const QScreen* screen = owner->window()->screen()) {
        const QRect area = screen->availableGeometry();
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(place);
}

void RouteDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(LibraryStyle::grey400(), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool RouteDialog::hasCancel() const { return _cancelButton && _cancelButton->isVisible() && isAncestorOf(_cancelButton); }

void RouteDialog::cancelByRequest() {
    // A Cancel that is off for now (the dialog is busy) refuses the request as it refuses a click.
    if (_cancelButton->isEnabled()) _cancelButton->click();
}

void RouteDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && hasCancel()) {
        event->accept();
        cancelByRequest();
        return;
    }
    if (event->key() == Qt::Key_Escape && !_dismissible) {
        event->accept();
        return;
    }
    // Return presses the button that has the keyboard, as Space does (the buttons here are
    // no default buttons, so the push button itself leaves Return to its dialog).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button && button->isVisible() && button->isEnabled() && isAncestorOf(button)) {
            event->accept();
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void RouteDialog::closeEvent(QCloseEvent* event) {
    // The window system's close request (Alt+F4, a frame's close button) is the dialog's Cancel,
    // as Escape is, wherever the dialog has one.
    if (event->spontaneous() && hasCancel()) {
        event->ignore();
        cancelByRequest();
        return;
    }
    if (_closeRequestClosesProgram && event->spontaneous()) {
        event->ignore();
        // The program's window: the window below this dialog, and below any dialog under it.
        QWidget* program = this;
        while (program->parentWidget()) program = program->parentWidget()->window();
        if (program != this) {
            QTimer::singleShot(0, program, [program = QPointer<QWidget>(program)] {
                if (program) program->close();
            });
        }
        return;
    }
    if (!_dismissible && event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RouteDialog::mousePressEvent(QMouseEvent* event) {
    if (_movable && event->button() == Qt::LeftButton) {
        _dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void RouteDialog::mouseMoveEvent(QMouseEvent* event) {
    if (_dragOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *_dragOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void RouteDialog::mouseReleaseEvent(QMouseEvent* event) {
    _dragOffset.reset();
    QDialog::mouseReleaseEvent(event);
}

}  // namespace inputs
