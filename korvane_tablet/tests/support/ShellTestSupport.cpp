#include "support/ShellTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace app::shelltest {

bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void spinEvents(int turns) {
    for (int i = 0; i < turns; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

static QDialog* shellTestOpenDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

QDialog* waitForDialog(int timeoutMs) {
    QDialog* found = nullptr;
    runUntil([&] { return (found = shellTestOpenDialog()) != nullptr; }, timeoutMs);
    return found;
}

bool waitForNoDialog(int timeoutMs) {
    return runUntil([] { return shellTestOpenDialog() == nullptr; }, timeoutMs);
}

QString messageLines(QDialog* dialog) {
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("messageLine"))) texts << label->text();
    return texts.join(QLatin1Char('|'));
}

bool pressButton(QDialog* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

void grabIfAsked(QWidget* widget, const QString& name) {
    const QByteArray dir = qgetenv("KO_GRAB_DIR");
    if (dir.isEmpty() || !widget) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    widget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

}  // namespace app::shelltest
