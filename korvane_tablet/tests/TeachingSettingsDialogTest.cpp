// The teaching settings dialog offscreen: what it opens with, per-method values and limits, what
// Start and Cancel store, and pictures of it in both languages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <stdexcept>

#include "Dialog/SettingsDialog.h"
#include "Page/Main/Dialog/TeachingSettingsDialog.h"
#include "Page/Main/Dialog/TeachingSettingsNotifier.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "SettingItem/DropdownBox.h"
#include "SettingItem/SettingNumericUpDown.h"
#include "app/Translations.h"
#include "support/OptionTestHelpers.h"

using namespace app;
using app::test::runUntil;
using app::test::waitForModal;

namespace {

// Holds what one run of the dialog needs: a store on a file in a temporary folder, a parent
// window, the state and the dialog itself. A test calls open(), works on the fields through
// find(), and ends with answer(), which needs the task that open() returned.
class TeachingSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Translations::setCurrentLocale(AppLocale::en);
        window.resize(1000, 700);
        // show() answers false at once for a hidden window, so the window must be on screen before
        // a test opens the dialog.
        window.show();
    }
    void TearDown() override { Translations::setCurrentLocale(AppLocale::en); }

    // The call to show() runs until its first wait, then waitForModal() supplies the dialog for
    // shown, which find() and the helpers built on it dereference. The task is handed back
    // unfinished, because it takes a button press to end it.
    QCoro::Task<bool> open() {
        auto task = dialog.show(&window, state);
        shown = waitForModal();
        return task;
    }
    template <class T>
    T* find(const QString& name) const {
        // Widgets are found by object name, the screen key first: field("erosion") looks for the
        // key followed by ".value.erosion". A name that matches nothing gives a null pointer.
        return shown->findChild<T*>(TeachingSettingsDialog::screenKey() + QLatin1Char('.') + name);
    }
    inputs::SettingNumericUpDown* field(const char* method) const {
        return find<inputs::SettingNumericUpDown>(QStringLiteral("value.") + QLatin1String(method));
    }
    // The value field on show and its text.
    QString shownValue() const {
        // Each method has a field of its own, so the visible one tells which method is on show.
        // With none visible the result is an empty text, which fails a comparison with a number.
        for (const char* m : {"fixedOffset", "erosion", "percentOffset"}) {
            if (field(m)->isVisible()) return field(m)->field()->text();
        }
        return {};
    }
    bool answer(QCoro::Task<bool>& task, bool start) {
        QPushButton* button = start ? dialog.openDialog()->okButton() : dialog.openDialog()->cancelButton();
        // The click must come before waitFor(), which blocks in an event loop until the task is
        // done; with no button pressed it would go on waiting.
        button->click();
        return QCoro::waitFor(task);
    }
    void typeValue(const char* method, const QString& text) {
        QLineEdit* edit = field(method)->field();
        shown->activateWindow();
        // A field gets the keyboard focus only in an active window, so activation is awaited
        // before setFocus(). Without focus, the clearFocus() further down would have nothing to
        // end.
        runUntil([&] { return shown->isActiveWindow(); });
        edit->setFocus();
        runUntil([&] { return edit->hasFocus(); });
        edit->setText(text);
        // setText() does not emit textEdited, which Qt keeps for edits by the user, so the signal
        // is emitted by hand.
        emit edit->textEdited(text);
        edit->clearFocus();
        // The condition is never true, so this runs the event loop for the whole time limit and
        // lets the events of leaving the field be handled.
        runUntil([] { return false; }, 50);
    }

    // Declared before store, which takes its file path from it. Members are destroyed in reverse
    // order, so the folder outlives the store.
    QTemporaryDir dir;
    SharedPreferencesProvider store{dir.filePath(QStringLiteral("prefs.kop"))};
    QWidget window;
    std::shared_ptr<TeachingSettingsNotifier> state = std::make_shared<TeachingSettingsNotifier>();
    TeachingSettingsDialog dialog{store, 30000};
    QDialog* shown = nullptr;
};

TEST_F(TeachingSettingsDialogTest, FirstOpeningShowsTheDefaultsAndStartStoresAllFour) {
    auto task = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(find<inputs::DropdownBox>("method")->currentText(), "Percent Offset");
    EXPECT_EQ(shownValue(), "10");
    EXPECT_EQ(find<QLabel>("unit")->text(), "%");
    EXPECT_EQ(find<inputs::DropdownBox>("merge")->currentText(), "Average");
    EXPECT_FALSE(find<QCheckBox>("doSimplify")->isChecked());
    EXPECT_EQ(dialog.openDialog()->okButton()->text(), "Start");

    // Only the merge choice is changed. The method, its value and the check box are expected in
    // the store as they were shown, so Start writes untouched defaults too.
    find<inputs::DropdownBox>("merge")->setCurrentIndex(1);
    EXPECT_TRUE(answer(task, true));
    EXPECT_EQ(QCoro::waitFor(store.teachingMethodName().getValue()), "percentOffset");
    EXPECT_EQ(QCoro::waitFor(store.teachingMethodValue().getValue()), 10);
    EXPECT_EQ(QCoro::waitFor(store.teachingMergeName().getValue()), "minimum");
    EXPECT_FALSE(QCoro::waitFor(store.doSimplify().getValue()));
}

TEST_F(TeachingSettingsDialogTest, EachMethodKeepsItsOwnValueAndLimit) {
    auto task = open();
    auto* method = find<inputs::DropdownBox>("method");
    method->setCurrentIndex(0);  // fixed offset
    EXPECT_EQ(find<QLabel>("unit")->text(), "mm");
    typeValue("fixedOffset", "250");
    // Index 2 is percentOffset; its field still shows 10, untouched by the 250 typed for
    // fixedOffset.
    method->setCurrentIndex(2);
    EXPECT_EQ(shownValue(), "10");
    typeValue("percentOffset", "500");  // beyond 100 %
    EXPECT_EQ(state->methodValue(TeachingMethod::percentOffset), 100);
    method->setCurrentIndex(0);
    EXPECT_EQ(shownValue(), "250");
    find<QCheckBox>("doSimplify")->setChecked(true);
    EXPECT_TRUE(answer(task, true));
    EXPECT_EQ(QCoro::waitFor(store.teachingMethodName().getValue()), "fixedOffset");
    // The store has one value for the method chosen at Start: 250 for fixedOffset, not the 100
    // that the state holds for percentOffset.
    EXPECT_EQ(QCoro::waitFor(store.teachingMethodValue().getValue()), 250);
    EXPECT_TRUE(QCoro::waitFor(store.doSimplify().getValue()));
}

TEST_F(TeachingSettingsDialogTest, StoredValueBeyondTheLimitIsHeldAndCancelStoresNothing) {
    // Written before open(), so that the dialog starts from stored values instead of its defaults.
    QCoro::waitFor(store.teachingMethodName().setValue(QStringLiteral("percentOffset")));
    QCoro::waitFor(store.teachingMethodValue().setValue(150));
    auto task = open();
    EXPECT_EQ(shownValue(), "100");
    find<inputs::DropdownBox>("method")->setCurrentIndex(1);
    EXPECT_FALSE(answer(task, false));
    EXPECT_EQ(QCoro::waitFor(store.teachingMethodName().getValue()), "percentOffset");
    // Showing 100 does not correct the store: after Cancel the 150 is still there.
    EXPECT_EQ(QCoro::waitFor(store.teachingMethodValue().getValue()), 150);
    EXPECT_EQ(state->currentMethod(), TeachingMethod::erosion);  // the run remembers the edit
}

// A Start whose choices cannot be stored fails unexpectedly: the error dialog says so, and the
// dialog still closes (the teaching goes on with the choices made) instead of keeping its
// buttons locked.
TEST_F(TeachingSettingsDialogTest, AStartThatFailsIsShownAndTheDialogStillCloses) {
    // A listener that throws on the method name's update is how the test makes storing fail. The
    // subscription is kept in a variable so that it is still held when Start is clicked.
    const qor::Subscription failing = store.teachingMethodName().updateFlag().listen(
        [] { throw std::runtime_error("the teaching method could not be stored"); });
    auto task = open();
    ASSERT_NE(shown, nullptr);
    // Clicked directly, because answer() would go straight on to wait for the task, before the
    // test could look at the error dialog and close it.
    dialog.openDialog()->okButton()->click();
    const auto errorDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == UnhandledError::dialogKey()) return qobject_cast<QDialog*>(w);
        }
        return static_cast<QDialog*>(nullptr);
    };
    ASSERT_TRUE(runUntil([&] { return errorDialog() != nullptr; }, 60000));
    QStringList lines;
    for (const QLabel* label : errorDialog()->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("the teaching method could not be stored"))) << lines.join('|').toStdString();
    errorDialog()->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(runUntil([] { return !UnhandledError::isShowing(); }, 60000));
    // The answer is still true: the failure to store does not turn Start into Cancel.
    EXPECT_TRUE(QCoro::waitFor(task));
}

TEST_F(TeachingSettingsDialogTest, HiddenContextAnswersFalseAtOnce) {
    window.hide();
    // Nothing presses a button here, so the wait can end only if show() finishes by itself.
    EXPECT_FALSE(QCoro::waitFor(dialog.show(&window, state)));
}

// Pictures in both languages, for a person to look at: KO_DIALOG_SHOTS=<folder> writes them there.
TEST_F(TeachingSettingsDialogTest, PicturesInBothLanguages) {
    const QString folder = qEnvironmentVariable("KO_DIALOG_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KO_DIALOG_SHOTS not set";
    QDir().mkpath(folder);
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        // Set before open(), so that the dialog is opened in the language being pictured.
        Translations::setCurrentLocale(locale);
        auto task = open();
        ASSERT_NE(shown, nullptr);
        runUntil([] { return false; }, 50);
        const QString path = QStringLiteral("%1/teachingSettings-%2.png").arg(folder, locale == AppLocale::en ? "en" : "ja");
        EXPECT_TRUE(shown->grab().save(path));
        // Cancel ends this task and closes the dialog before the next language opens its own.
        EXPECT_FALSE(answer(task, false));
    }
}

}  // namespace
