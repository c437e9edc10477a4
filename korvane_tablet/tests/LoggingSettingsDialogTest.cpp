/*
 * Drives the logging settings dialog through its own widgets and checks what reaches the
 * preference store. The fixture starts the dialog on a store in a temporary directory, returns the
 * task that show() gives and waits for the modal window, in which the tests then click and type.
 * The store is read before and after the dialog ends, and the task's answer tells OK (true) from
 * cancel or close (false). Two counters record the dialog's callbacks.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include "Dialog/Element/SaveDestination.h"
#include "Page/Main/Dialog/LoggingSettingsDialog.h"
#include "Page/Main/Dialog/ToggleSwitch.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "SettingItem/DropdownBox.h"
#include "SettingItem/SettingDropdown.h"
#include "SettingItem/SettingItemWidget.h"
#include "app/Translations.h"
#include "support/OptionTestHelpers.h"

using namespace app;
using app::test::runUntil;
using app::test::spin;
using app::test::waitForModal;

namespace {

class LoggingSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Translations::setCurrentLocale(AppLocale::en);
        window.resize(1000, 700);
        window.show();
    }

    // Opens the dialog; the chooser answers with `nextFolder`.
    QCoro::Task<bool> open() {
        // The lambda captures this and not the value, so a folder set after open() is still what
        // the chooser answers with.
        auto task = dialog.show([this]() -> QCoro::Task<QString> { co_return nextFolder; });
        shown = waitForModal();
        return task;
    }
    // A child's object name is the screen key, a dot and the row name. findChild gives null when
    // no child matches both name and type, and shown must not be null here, so the tests assert it
    // right after open().
    template <class T>
    T* find(const QString& row) const {
        return shown->findChild<T*>(LoggingSettingsDialog::screenKey() + QLatin1Char('.') + row);
    }
    QPushButton* ok() const { return dialog.openDialog()->okButton(); }

    // Members are destroyed in reverse order: the dialog goes before the window and the store it
    // was given, and the directory is removed last.
    QTemporaryDir dir;
    SharedPreferencesProvider store{dir.filePath(QStringLiteral("prefs.kop"))};
    QWidget window;
    int notices = 0;
    int imeOff = 0;
    QString nextFolder;
    LoggingSettingsDialog dialog{store,
                                 [this]() -> QCoro::Task<> {
                                     ++imeOff;
                                     co_return;
                                 },
                                 [this]() -> QCoro::Task<> {
                                     ++notices;
                                     co_return;
                                 },
                                 &window};
    QDialog* shown = nullptr;
};

}  // namespace

TEST_F(LoggingSettingsDialogTest, OkNeedsAFolderAndWritesEverySettingOnlyThen) {
    auto task = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(dialog.isOpen());
    // The new store has no folder, so OK stays disabled until the chooser has answered.
    EXPECT_FALSE(ok()->isEnabled());
    nextFolder = QStringLiteral("/logs");
    find<inputs::SaveDestination>(QStringLiteral("saveDestination"))->selectButton()->click();
    ASSERT_TRUE(runUntil([&] { return ok()->isEnabled(); }));

    auto* label = find<QLineEdit>(QStringLiteral("filePrefix"));
    shown->activateWindow();
    runUntil([&] { return shown->isActiveWindow(); });
    label->setFocus();
    runUntil([&] { return imeOff > 0; });
    // The space and the slash do not get into the field.
    QTest::keyClicks(label, QStringLiteral("line 7/a"));
    EXPECT_EQ(label->text(), QStringLiteral("line7a"));
    EXPECT_GE(imeOff, 1);
    auto* split = find<inputs::SettingItemWidget>(QStringLiteral("splitMinutes"));
    // The entry at index 2 is stored as -1 on OK.
    emit qobject_cast<inputs::SettingDropdown*>(split->element())->box()->activated(2);  // Off
    // The limit is set while the ignore flag is still off; with the flag on, the last test finds
    // this row's logic disabled.
    dynamic_cast<inputs::BaseInputLogic<inputs::SettingInt>*>(
        find<inputs::SettingItemWidget>(QStringLiteral("maxLoggingTime"))->logic().get())
        ->setCurrentValue(20);
    find<ToggleSwitch>(QStringLiteral("ignoreMaxLoggingTime"))->click();
    ASSERT_TRUE(runUntil([&] { return notices == 1; }));
    shown->findChild<QCheckBox*>()->click();
    EXPECT_EQ(store.qlxFolderPath().readValue(), QString());  // nothing before OK

    ok()->click();
    // Waits for the dialog's coroutine to end, so that the store is read after its writes.
    EXPECT_TRUE(QCoro::waitFor(task));
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(store.qlxFolderPath().readValue(), QStringLiteral("/logs"));
    EXPECT_EQ(store.qlxFileLabel().readValue(), QStringLiteral("line7a"));
    EXPECT_EQ(store.splitMinutes().readValue(), -1);
    EXPECT_EQ(store.maxLoggingTime().readValue(), 20);
    EXPECT_TRUE(store.isIgnoreMaxTime().readValue());
    EXPECT_TRUE(store.notShowLoggingSetting().readValue());
    EXPECT_EQ(notices, 1);  // offered in this showing already: OK does not offer it again
}

TEST_F(LoggingSettingsDialogTest, CancelWritesNothingAndCloseAnswersFalse) {
    // A stored folder enables OK from the start, without the chooser.
    QCoro::waitFor(store.qlxFolderPath().setValue(QStringLiteral("/kept")));
    auto task = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(ok()->isEnabled());
    find<ToggleSwitch>(QStringLiteral("ignoreMaxLoggingTime"))->click();
    dialog.openDialog()->cancelButton()->click();
    EXPECT_FALSE(QCoro::waitFor(task));
    EXPECT_FALSE(store.isIgnoreMaxTime().readValue());

    dialog.close();  // nothing open: nothing happens
    auto second = open();
    ASSERT_NE(shown, nullptr);
    dialog.close();
    EXPECT_FALSE(QCoro::waitFor(second));
    EXPECT_FALSE(dialog.isOpen());
}

TEST_F(LoggingSettingsDialogTest, ALimitLiftedInThePreferencesIsNoticedOnOk) {
    QCoro::waitFor(store.qlxFolderPath().setValue(QStringLiteral("/logs")));
    // The flag is set in the store and not with the switch, so no notice has been offered yet when
    // OK is clicked.
    QCoro::waitFor(store.isIgnoreMaxTime().setValue(true));
    auto task = open();
    ASSERT_NE(shown, nullptr);
    auto* maxRow = find<inputs::SettingItemWidget>(QStringLiteral("maxLoggingTime"));
    EXPECT_FALSE(maxRow->logic()->enabled()->value());
    ok()->click();
    EXPECT_TRUE(QCoro::waitFor(task));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(store.maxLoggingTime().readValue(), 60);  // written although its input was disabled
}
