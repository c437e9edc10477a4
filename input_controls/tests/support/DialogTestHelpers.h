#pragma once

#include <functional>

#include <QString>

class QWidget;
class QDialog;

namespace inputs::test {

// Runs the event loop until `done` holds or the time runs out; true when it held.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// Runs the event loop for a few turns.
void spin(int turns = 5);

// The topmost open modal dialog, waited for; null when none appears in time.
QDialog* waitForModal(int timeoutMs = 3000);

// Saves a picture of `widget` to $KO_GRAB_DIR/<name>.png when that variable is set.
void grabIfAsked(QWidget* widget, const QString& name);

}  // namespace inputs::test
