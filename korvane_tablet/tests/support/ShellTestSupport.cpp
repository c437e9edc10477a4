#include "support/ShellTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include "Page/Keys/WidgetTestKeys.h"

namespace app::shelltest {

RootSensorState::ControllerFactory loopbackSensorController(quint16 port) {
    return [port] {
        qor::SensorController::Options options;
        options.tcpPort = port;
        options.bleKeySource = [] { return std::optional<qor::BluetoothPasswordKey>(); };
        return std::make_unique<qor::SensorController>(std::move(options));
    };
}

bool answerConnectionDialog(QDialog* dialog, const QString& address) {
    dialog->findChild<QRadioButton*>(QStringLiteral("connectionDialog.lan"))->click();
    auto* field = dialog->findChild<QWidget*>(WidgetTestKeys::connectionDialog().ipAddress().value())
                      ->findChild<QLineEdit*>();
    EXPECT_NE(field, nullptr);
    if (!field) return false;
    field->clear();
    QTest::keyClicks(field, address);
    dialog->findChild<QPushButton*>(WidgetTestKeys::connectionDialog().connect().value())->click();
    return true;
}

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
