#pragma once

#include <QString>

#include <functional>

#include "Page/Main/RootSensorState.h"

class QDialog;
class QWidget;

namespace app::shelltest {

// Runs the event loop until `done` holds or the time runs out; true when it held.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for a few turns.
void spinEvents(int turns = 5);
// The open modal dialog, waited for; null when none appears in time.
QDialog* waitForDialog(int timeoutMs = 5000);
// Waits until no modal dialog is open.
bool waitForNoDialog(int timeoutMs = 5000);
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
// Saves a picture of `widget` to $KO_GRAB_DIR/<name>.png when that variable is set.
void grabIfAsked(QWidget* widget, const QString& name);

}  // namespace app::shelltest
