#pragma once

#include <QStringList>
#include <functional>

class QDialog;
class QPushButton;
class QWidget;

namespace app::test {

// Runs the event loop until `done` holds or the time runs out; true when it held.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Runs the event loop for a few turns.
void spin(int turns = 5);
// The topmost open modal dialog, waited for; null when none appears in time.
QDialog* waitForModal(int timeoutMs = 3000);
// Button `index` of an open message alert.
QPushButton* alertButton(QDialog* alert, int index);
// The scroll areas in `window` that take the keyboard by Tab and show nothing while they have it,
// each named by its object name or else its class: each is given the keyboard in turn and the
// window painted before and after.
QStringList scrollStopsWithoutMark(QWidget* window);

}  // namespace app::test
