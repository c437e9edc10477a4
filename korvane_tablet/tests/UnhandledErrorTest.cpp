// A failure nobody handled: a task that nobody awaits and that fails after its first wait ends
// in one error dialog over the screen, with the notice and the failure's own text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTimer>
#include <QDialog>
#include <QLabel>

#include <chrono>
#include <stdexcept>

#include "Page/Main/UnhandledError.h"
#include "i18n/LocaleSettings.h"
#include "support/ShellTestSupport.h"

using namespace app;
using namespace std::chrono_literals;

namespace {

QList<QDialog*> openErrorDialogs() {
    QList<QDialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible() && dialog->objectName() == UnhandledError::dialogKey()) found << dialog;
    }
    return found;
}

QCoro::Task<> failsLater(const char* what) {
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error(what);
}

QCoro::Task<> succeedsLater(bool* finished) {
    co_await QCoro::sleepFor(1ms);
    *finished = true;
}

TEST(UnhandledErrorTest, AFailingTaskNobodyAwaitsIsShownOnce) {
    QWidget screen;
    screen.show();
    UnhandledError::guard(&screen, failsLater("the area list could not be read"));
    UnhandledError::guard(&screen, failsLater("a second failure at the same time"));
    ASSERT_TRUE(shelltest::runUntil([] { return !openErrorDialogs().isEmpty(); }, 5000));
    shelltest::spinEvents(20);
    const QList<QDialog*> dialogs = openErrorDialogs();
    ASSERT_EQ(dialogs.size(), 1);
    QStringList lines;
    for (const QLabel* label : dialogs[0]->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
    EXPECT_EQ(lines, (QStringList{LocaleSettings::instance().currentTranslations().message().unexpectedError(),
                                  QStringLiteral("the area list could not be read")}));
    EXPECT_TRUE(UnhandledError::isShowing());
    dialogs[0]->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(shelltest::runUntil([] { return openErrorDialogs().isEmpty() && !UnhandledError::isShowing(); }, 5000));

    // Once it is closed the next failure is shown again; a task that succeeds shows nothing.
    bool finished = false;
    UnhandledError::guard(&screen, succeedsLater(&finished));
    ASSERT_TRUE(shelltest::runUntil([&] { return finished; }, 5000));
    shelltest::spinEvents(10);
    EXPECT_TRUE(openErrorDialogs().isEmpty());
    UnhandledError::guard(&screen, failsLater("later"));
    ASSERT_TRUE(shelltest::runUntil([] { return !openErrorDialogs().isEmpty(); }, 5000));
    openErrorDialogs()[0]->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(shelltest::runUntil([] { return !UnhandledError::isShowing(); }, 5000));
}

}  // namespace
