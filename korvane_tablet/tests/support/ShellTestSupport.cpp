/*
 * Drives the application's shell as a user would, through menus, dialogs and view modes, and waits
 * for the outcome. Nearly every wait is a condition handed to runUntil, which turns the event loop
 * on the calling thread. Connecting chains the steps: menu item, connection dialog, monitor
 * measuring, no dialog left. The remaining helpers make the emulator refuse a write, save pictures
 * and compare layers.
 */
#include "support/ShellTestSupport.h"

#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/RootPage.h"
#include "SensorEmulator.h"

namespace app::shelltest {

// The port is captured by value, and every call of the factory makes a new controller, so the
// factory can be kept and called again.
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
    // Typed keys are inserted into the text already there, so a remembered address has to go
    // first.
    field->clear();
    QTest::keyClicks(field, address);
    dialog->findChild<QPushButton*>(WidgetTestKeys::connectionDialog().connect().value())->click();
    return true;
}

// The condition is tested before the time, so the result is true whenever it holds at the check,
// even if handling events overran the limit.
bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents does not deliver deferred deletions when no outer event loop is running.
        // Without this line, widgets given to deleteLater would stay alive and a wait for them to
        // go would time out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

// Waits for nothing in particular: each turn handles pending events for at most about 10 ms, then
// carries out deferred deletions.
void spinEvents(int turns) {
    for (int i = 0; i < turns; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Closed dialogs may still be among the top-level widgets, so only visible ones count. With
// several open, it returns the first in Qt's list, which need not be the topmost.
static QDialog* shellTestOpenDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

QDialog* waitForDialog(int timeoutMs) {
    QDialog* found = nullptr;
    // The result can be ignored: on a timeout the last search has left the pointer null.
    runUntil([&] { return (found = shellTestOpenDialog()) != nullptr; }, timeoutMs);
    return found;
}

// Every dialog on the screen, each with its name and lines: what a wait that failed saw.
static std::string shellTestVisibleDialogs() {
    std::string seen;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        seen += (seen.empty() ? "" : "; ") + dialog->objectName().toStdString() + " \"" +
                messageLines(dialog).toStdString() + "\"";
    }
    return seen.empty() ? std::string("none") : seen;
}

QDialog* waitForDialogNamed(const QString& name, int timeoutMs) {
    // Another dialog may be on the screen at the same time (one on its way out, say): the
    // named one is looked for among all of them.
    const auto named = [&name]() -> QDialog* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (dialog && dialog->isVisible() && dialog->objectName() == name) return dialog;
        }
        return nullptr;
    };
    QDialog* found = nullptr;
    if (runUntil([&] { return (found = named()) != nullptr; }, timeoutMs)) return found;
    ADD_FAILURE() << "no dialog " << name.toStdString() << " on the screen; dialogs shown: " << shellTestVisibleDialogs();
    return nullptr;
}

bool waitForNoDialog(int timeoutMs) {
    return runUntil([] { return shellTestOpenDialog() == nullptr; }, timeoutMs);
}

// Two lines "A" and "B" give "A|B"; a dialog without such labels gives an empty text.
QString messageLines(QDialog* dialog) {
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("messageLine"))) texts << label->text();
    return texts.join(QLatin1Char('|'));
}

bool pressButton(QDialog* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            // Returns straight after the click, because the click may close the dialog and leave
            // the list of buttons stale.
            button->click();
            return true;
        }
    }
    return false;
}

// The item is found by its object name, not its caption, so the choice does not depend on the
// language.
bool chooseMenuItem(RootPage& root, MenuBarWidget::Menu menu, const QString& item) {
    auto* menuBar = root.findChild<MenuBarWidget*>(QStringLiteral("menuBar"));
    if (!menuBar) return false;
    menuBar->titleButton(menu)->click();
    auto* popup = menuBar->findChild<QMenu*>(MenuBarWidget::menuKey(menu) + QStringLiteral(".popup"));
    if (!popup) return false;
    QAction* action = popup->findChild<QAction*>(item);
    // Noted before triggering, since the action itself may change whether the item is enabled.
    const bool enabled = action && action->isEnabled();
    if (enabled) action->trigger();
    // Closed for a missing or disabled item too, so no popup stays open to catch later input.
    popup->close();
    spinEvents();
    return enabled;
}

bool startConnectingByMenu(RootPage& root, const QString& address) {
    if (!chooseMenuItem(root, MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.connect"))) {
        ADD_FAILURE() << "Communication > Connect is missing or disabled";
        return false;
    }
    QDialog* dialog = waitForDialogNamed(QStringLiteral("connectionDialog"));
    if (!dialog) {
        ADD_FAILURE() << "no connection dialog";
        return false;
    }
    return answerConnectionDialog(dialog, address);
}

// All three must hold in the same check: a running task alone could still be paired with a view
// that is being switched.
bool waitForMonitorMeasuring(RootPage& root, int timeoutMs) {
    return runUntil([&root] {
        return root.sensorState().sensorController().measurementMonitoringTask().isRunning &&
               !root.contentView().isSwitching() &&
               root.sharedState().contentViewNotifier().currentViewMode() == ViewMode::monitor;
    }, timeoutMs);
}

bool connectByMenuToMonitor(RootPage& root, const QString& address, int timeoutMs) {
    if (!startConnectingByMenu(root, address)) return false;
    if (!waitForMonitorMeasuring(root, timeoutMs)) {
        // Only a brief look of 20 ms, to name in the failure the dialog that may be blocking the
        // way.
        QDialog* open = waitForDialog(20);
        ADD_FAILURE() << "the monitor is not measuring; open dialog: "
                      << (open ? open->objectName().toStdString() : std::string("none")) << " "
                      << (open ? messageLines(open).toStdString() : std::string());
        return false;
    }
    if (!waitForNoDialog()) {
        ADD_FAILURE() << "a dialog stayed open after connecting";
        return false;
    }
    return true;
}

bool waitForViewMode(RootPage& root, ViewMode mode, int timeoutMs) {
    return runUntil([&root, mode] {
        return !root.contentView().isSwitching() &&
               root.sharedState().contentViewNotifier().currentViewMode() == mode;
    }, timeoutMs);
}

// The request only sets the wanted mode; the wait then checks both the current mode and that
// switching has ended.
bool showViewMode(RootPage& root, ViewMode mode, int timeoutMs) {
    root.sharedState().rootPageNotifier().setViewMode(mode);
    return waitForViewMode(root, mode, timeoutMs);
}

// Looks inside each visible dialog for a message line, so a dialog without one is passed over. If
// several qualify, the last in the list is returned.
QDialog* waitForMessageDialog(int timeoutMs) {
    QDialog* found = nullptr;
    runUntil([&] {
        found = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->isVisible() && dialog->findChild<QLabel*>(QStringLiteral("messageLine"))) {
                found = dialog;
            }
        }
        return found != nullptr;
    }, timeoutMs);
    return found;
}

// With no measurement running the wait ends at once. Its result is not checked, so after the full
// time the disconnect is tried anyway.
void stopMeasuringAndDisconnect(RootPage& root) {
    qor::SensorController& controller = root.sensorState().sensorController();
    controller.measurementMonitoringTask().isStopRequested = true;
    runUntil([&] { return !controller.measurementMonitoringTask().isRunning; });
    QCoro::waitFor(controller.disconnect());
}

// Replaces the emulator's "CW" handler. The refused name is copied into it, but the sensor is held
// by reference.
void refuseSensorParameterWrites(emulator::SensorEmulator& sensor, const std::string& refused) {
    sensor.setHandler("CW", [&sensor, refused](const std::string& body) {
        // Splits at the first equals sign, so "A=B=C" stores "B=C" under "A". A body without one
        // is refused before the value is cut out.
        const auto eq = body.find('=');
        const std::string name = body.substr(0, eq);
        auto* parameter = emulator::EmulatorModel::find(sensor.model().sensorParameters, name);
        if (eq == std::string::npos || name == refused || !parameter) return emulator::EmulatorReply{"01", std::nullopt};
        parameter->value = body.substr(eq + 1);
        return emulator::EmulatorReply{};
    });
}

// Does nothing when the variable is unset or empty, so tests can call it unconditionally. The
// folder is made first because saving does not create it.
void grabIfAsked(QWidget* widget, const QString& name) {
    const QByteArray dir = qgetenv("KO_GRAB_DIR");
    if (dir.isEmpty() || !widget) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    widget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

// Regions are compared position by position, so the same regions in another order differ. An empty
// position on either side makes the layers unequal, even if both are empty there; two layers of
// length 0 are equal.
bool sameOutlines(const qor::LayerRecord& a, const qor::LayerRecord& b) {
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i) {
        if (!a[i] || !b[i] || !a[i]->equalsOutline(*b[i])) return false;
    }
    return true;
}

}  // namespace app::shelltest
