#pragma once

#include <functional>

class QDialog;
class QPushButton;

namespace app::test {

// Runs the event loop until `done` holds or the time runs out; true when it held.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Runs the event loop for a few turns.
void spin(int turns = 5);
// The topmost open modal dialog, waited for; null when none appears in time.
QDialog* waitForModal(int timeoutMs = 3000);
// Button `index` of an open message alert.
QPushButton* alertButton(QDialog* alert, int index);

}  // namespace app::test
