#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

// Input delivered through the X server (XTEST, by xdotool), as a user's keys and clicks are: to
// whichever window the window manager has given the keyboard, not posted to a widget. For tests
// run under a window manager (test files holding KO_UNDER_WINDOW_MANAGER). Each call returns
// once the server has taken the input; the program receives it through its event loop, so a
// test waits for the effect it expects. False (with a line on standard output) when the tool
// failed.
namespace ko_test {

// Key names as the X server knows them: "Return", "Escape", "ctrl+s", "alt+F4", "a".
bool pressKeys(const QStringList& keys);
// Text typed character by character.
bool typeText(const QString& text);
// A left click at a point of the screen.
bool clickAt(QPoint global);
// Two left clicks at a point of the screen, as a double click.
bool doubleClickAt(QPoint global);
// The X window that has the keyboard (0 when none or when the tool failed).
unsigned long activeXWindow();
// xdotool with these arguments, waited for: what it printed, trimmed (empty when it failed).
QString xdotool(const QStringList& arguments);

}  // namespace ko_test
