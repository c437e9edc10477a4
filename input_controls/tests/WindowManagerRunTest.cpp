// KO_UNDER_WINDOW_MANAGER: this file runs on an X server of its own under a window manager. It
// checks what every focus and key test run that way relies on: a window shown gets the keyboard
// from the window manager, and keys sent through the window system reach the widget in focus.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWindow>
#include <gtest/gtest.h>

#include "WindowSystemInput.h"

namespace {

// Waits for the window manager to give `window` the keyboard, as long as it keeps telling of
// changes within a minute each.
bool windowManagerRunGetsKeyboard(QWindow* window) {
    QSignalSpy changes(qApp, &QGuiApplication::focusWindowChanged);
    while (QGuiApplication::focusWindow() != window) {
        if (!changes.wait(60000)) return false;
    }
    return true;
}

}  // namespace

TEST(WindowManagerRun, AShownWindowGetsTheKeyboardAndTheKeysOfTheWindowSystem) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QLineEdit field;
    field.setObjectName(QStringLiteral("windowManagerRun.field"));
    field.resize(320, 40);
    field.show();
    ASSERT_TRUE(windowManagerRunGetsKeyboard(field.windowHandle()));
    EXPECT_NE(ko_test::activeXWindow(), 0UL);

    QSignalSpy edits(&field, &QLineEdit::textEdited);
    ASSERT_TRUE(ko_test::typeText(QStringLiteral("ko")));
    while (field.text() != QStringLiteral("ko")) ASSERT_TRUE(edits.wait(60000)) << field.text().toStdString();
    ASSERT_TRUE(ko_test::pressKeys({QStringLiteral("BackSpace")}));
    while (field.text() != QStringLiteral("k")) ASSERT_TRUE(edits.wait(60000)) << field.text().toStdString();
}
