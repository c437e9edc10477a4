#pragma once

#include <QString>

#include <functional>
#include <string>

#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/RootSensorState.h"
#include "Page/Main/ViewMode.h"
#include "VntLib/Data/Area/LayerRecord.h"

class QDialog;
class QWidget;

namespace emulator {
class SensorEmulator;
}

namespace app {
class RootPage;
}

namespace app::shelltest {

// How long a wait for something that is to come may last before the test gives up. The waits
// end as soon as it comes; the budget is for a busy machine (a sanitizer build beside other
// builds and test runs), where what takes a tenth of a second quietly can take many seconds.
constexpr int kPatienceMs = 60000;
// The connection's whole start-up (information, areas, parameters, the first scans).
constexpr int kConnectPatienceMs = 2 * kPatienceMs;

// Runs the event loop until `done` holds or the time runs out; true when it held.
bool runUntil(const std::function<bool()>& done, int timeoutMs = kPatienceMs);
// Runs the event loop for a few turns.
void spinEvents(int turns = 5);
// The open modal dialog, waited for; null when none appears in time.
QDialog* waitForDialog(int timeoutMs = kPatienceMs);
// The open modal dialog with that object name, waited for; null when none appears in time.
QDialog* waitForDialogNamed(const QString& name, int timeoutMs = kPatienceMs);
// Waits until no modal dialog is open.
bool waitForNoDialog(int timeoutMs = kPatienceMs);
// The texts of the message lines of an open message dialog, joined by '|'.
QString messageLines(QDialog* dialog);
// Presses the button of an open message dialog with that text.
bool pressButton(QDialog* dialog, const QString& text);
// Sensor controllers for the root page that connect over TCP to `port` (the loopback
// emulator), with no Bluetooth key.
RootSensorState::ControllerFactory loopbackSensorController(quint16 port);
// Chooses LAN in the open connection dialog, types `address` and presses its connect button;
// false (with a test failure) when the address field is missing.
bool answerConnectionDialog(QDialog* dialog, const QString& address);
// Opens a menu of the root page's menu bar by its title and chooses the item; false when the
// item is missing or disabled.
bool chooseMenuItem(RootPage& root, MenuBarWidget::Menu menu, const QString& item);
// Communication > Connect, then `address` in the connection dialog; false (with a test failure)
// when the item or the dialog is missing.
bool startConnectingByMenu(RootPage& root, const QString& address);
// Waits until the monitor is on screen with the measurement running; true when it is.
bool waitForMonitorMeasuring(RootPage& root, int timeoutMs = kConnectPatienceMs);
// Communication > Connect to `address`, then waits for the monitor measuring and no dialog left;
// false (with a test failure naming the dialog still open) when the road stops on the way.
bool connectByMenuToMonitor(RootPage& root, const QString& address = QStringLiteral("127.0.0.1"),
                            int timeoutMs = kConnectPatienceMs);
// Waits until `mode` is on screen and the content view has stopped switching.
bool waitForViewMode(RootPage& root, ViewMode mode, int timeoutMs);
// Asks the root page for `mode` and waits until it is on screen.
bool showViewMode(RootPage& root, ViewMode mode, int timeoutMs = kPatienceMs);
// The visible message dialog (one with message lines), also when a progress dialog stands
// over it, waited for; null when none appears in time.
QDialog* waitForMessageDialog(int timeoutMs);
// Stops the live measurement, waits until it has stopped and disconnects from the sensor.
void stopMeasuringAndDisconnect(RootPage& root);
// The emulated sensor refuses (status "01") every write of the sensor parameter `refused`,
// and writes of unknown names; the other writes are stored.
void refuseSensorParameterWrites(emulator::SensorEmulator& sensor, const std::string& refused);
// Saves a picture of `widget` to $KO_GRAB_DIR/<name>.png when that variable is set.
void grabIfAsked(QWidget* widget, const QString& name);

// Whether two layers hold the same regions with a free region's ranges left out: a drawn free
// region has none until a write gives it the ranges it was sent with, or an opened file the
// ranges its outline makes.
bool sameOutlines(const qor::LayerRecord& a, const qor::LayerRecord& b);

}  // namespace app::shelltest
