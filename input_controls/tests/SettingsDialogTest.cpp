/*
 * Drives SettingsDialog as a user would and checks where it opens, what its buttons and keys do,
 * and which answer comes back. Each test starts the dialog through show(), which hands back a
 * pending task, then waits until the dialog is the modal widget before touching it. Clicks and
 * keys are sent while that task is still pending, and QCoro::waitFor then turns the event loop
 * until the answer arrives. Actions and callbacks write to locals of the test by reference, so the
 * wait on the task has to come before those locals go out of scope.
 */
#include <chrono>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "Dialog/SettingsDialog.h"
#include "SettingItem/Logic/SimpleLogicFactory.h"
#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/Model/SettingIpFieldModel.h"
#include "SettingItem/SettingItemWidget.h"
#include "support/DialogTestHelpers.h"
#include "support/NumericFixture.h"

using namespace inputs;
using namespace std::chrono_literals;
using inputs::test::waitForModal;

namespace {

// Counts the start before it suspends and sets the flag only after the sleep, so runs == 1 with
// finished == false means the action is under way. Both pointers are written through across the
// suspension and must stay valid until the task is done.
QCoro::Task<> slowAction(int* runs, bool* finished) {
    ++*runs;
    co_await QCoro::sleepFor(60ms);
    *finished = true;
}

// Gives each test a fresh, visible parent window. The dialogs are 300 to 420 wide, so at 900 by
// 700 the window leaves room around them for the centring, dragging and containment checks.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(900, 700);
        window.show();
    }
    QWidget window;
};

TEST_F(SettingsDialogTest, WithoutAnActionOkIsDisabledAndCancelAnswersFalse) {
    auto* dialog = new SettingsDialog(&window, {new QLabel("content")}, nullptr, "Rotation", 360);
    auto task = SettingsDialog::show(dialog);
    // An assertion that ends the test, since the lines below act on the dialog and mean nothing if
    // another widget, or none, is modal.
    ASSERT_EQ(waitForModal(), dialog);
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_EQ(dialog->okButton()->text(), "OK");
    EXPECT_EQ(dialog->cancelButton()->text(), "Cancel");
    EXPECT_EQ(dialog->width(), 360);
    dialog->cancelButton()->click();
    // Cancel is an answer of its own: an empty optional would not compare equal to
    // optional(false).
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(false));
}

TEST_F(SettingsDialogTest, OkRunsTheActionAndClosesWithTrueAfterIt) {
    int runs = 0;
    bool finished = false;
    SettingsDialogOptions options;
    options.okButtonLabel = QStringLiteral("Apply");
    // The lambda creates the coroutine when it is called, so runs counts how often the dialog
    // called it.
    auto* dialog = new SettingsDialog(&window, {new QLabel("content")}, [&] { return slowAction(&runs, &finished); },
                                      "Teaching", 400, options);
    auto task = SettingsDialog::show(dialog);
    ASSERT_EQ(waitForModal(), dialog);
    EXPECT_EQ(dialog->okButton()->text(), "Apply");
    dialog->okButton()->click();
    EXPECT_FALSE(dialog->okButton()->isEnabled());  // no second run while the action runs
    // click() on a disabled button emits nothing, so this second click must leave runs at 1.
    dialog->okButton()->click();
    // The test has not turned the event loop since the first click, so the 60 ms sleep cannot have
    // ended and the dialog must still be up.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
    // Set by the last line of the action: true here means that the answer came after the action's
    // end, not at the click.
    EXPECT_TRUE(finished);
    EXPECT_EQ(runs, 1);
}

// Escape is the dialog's Cancel, whether or not the dialog must be answered. While OK's action
// runs Cancel is off, and so is Escape: the dialog closes when the action ends, with its answer.
TEST_F(SettingsDialogTest, EscapeIsTheCancelAndDoesNothingWhileOkRuns) {
    for (bool dismissible : {true, false}) {
        SCOPED_TRACE(dismissible ? "dismissible" : "must be answered");
        SettingsDialogOptions options;
        options.dismissible = dismissible;
        auto* dialog = new SettingsDialog(&window, {}, nullptr, "T", 300, options);
        auto task = SettingsDialog::show(dialog);
        ASSERT_EQ(waitForModal(), dialog);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
        // Becomes null when the dialog is destroyed, so the check after the spin can tell a
        // deleted dialog from one that is still open.
        const QPointer<SettingsDialog> open(dialog);
        inputs::test::spin();
        // Reached only when Escape failed to close the dialog. The failure is recorded without
        // leaving the test, and Cancel is clicked so that the wait below gets an answer instead of
        // hanging on an open dialog.
        if (open && open->isVisible()) {
            ADD_FAILURE() << "Escape leaves the dialog open";
            open->cancelButton()->click();
        }
        EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(false));
    }

    // The action runs until this (never shown) button is clicked.
    QPushButton release;
    bool finished = false;
    // Ends on a signal rather than after a time, so the test decides how long OK's action runs. A
    // coroutine lambda reads its captures through the closure object, which therefore has to
    // outlive the suspension.
    auto action = [&]() -> QCoro::Task<> {
        co_await qCoro(&release, &QPushButton::clicked);
        finished = true;
    };
    auto* dialog = new SettingsDialog(&window, {}, action, "T", 300);
    auto task = SettingsDialog::show(dialog);
    ASSERT_EQ(waitForModal(), dialog);
    dialog->okButton()->click();
    // The precondition of the Escape check below: with Cancel still enabled, the key would be
    // expected to close the dialog.
    ASSERT_FALSE(dialog->cancelButton()->isEnabled());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    const QPointer<SettingsDialog> running(dialog);
    QApplication::sendEvent(dialog, &escape);
    inputs::test::spin();
    EXPECT_TRUE(running && running->isVisible()) << "Escape closed the dialog while its action ran";
    // click() emits clicked even on a button that was never shown; this resumes the action, and
    // the dialog can then close with true.
    release.click();
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
    EXPECT_TRUE(finished);
}

TEST_F(SettingsDialogTest, OpensCentredAndMovesWhenDraggedByItsBody) {
    auto* dialog = new SettingsDialog(&window, {new QLabel("content")}, nullptr, "Move me", 300);
    auto task = SettingsDialog::show(dialog);
    ASSERT_EQ(waitForModal(), dialog);
    // Centres are whole pixels, so rounding can shift them; a Manhattan distance of 2 allows, for
    // example, one pixel on each axis.
    EXPECT_LE((dialog->geometry().center() - window.geometry().center()).manhattanLength(), 2);
    const QPoint before = dialog->pos();
    QLabel* title = dialog->findChild<QLabel*>("settingsTitle");
    // A point over the title, expressed in the dialog's coordinates, because the mouse events
    // below are sent to the dialog itself and not to the label.
    const QPoint grip = title->mapTo(dialog, QPoint(2, 2));
    QTest::mousePress(dialog, Qt::LeftButton, Qt::NoModifier, grip);
    // A move names no button as its cause but reports the left one as held, which is what marks it
    // as a drag. Local and global positions both carry the same offset of (40, 25), and the
    // dialog's position must change by exactly that.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(40, 25)), dialog->mapToGlobal(QPointF(grip + QPoint(40, 25))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog, &move);
    QTest::mouseRelease(dialog, Qt::LeftButton, Qt::NoModifier, grip + QPoint(40, 25));
    EXPECT_EQ(dialog->pos(), before + QPoint(40, 25));
    dialog->cancelButton()->click();
    QCoro::waitFor(task);
}

// Return on the button that has the keyboard presses it, as Space does.
TEST_F(SettingsDialogTest, ReturnPressesTheFocusedButton) {
    for (const bool onOk : {true, false}) {
        int runs = 0;
        bool finished = false;
        auto* dialog = new SettingsDialog(&window, {new QLineEdit}, [&] { return slowAction(&runs, &finished); },
                                          "Return", 300);
        auto task = SettingsDialog::show(dialog);
        ASSERT_EQ(waitForModal(), dialog);
        QPushButton* button = onOk ? dialog->okButton() : dialog->cancelButton();
        // The line edit in the content can take the keyboard too, so the button under test is
        // given the focus explicitly before Return is sent to it.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        // The expected answer equals onOk: OK runs the action once and answers true, Cancel
        // answers false with runs still 0.
        EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(onOk)) << (onOk ? "OK" : "Cancel");
        EXPECT_EQ(runs, onOk ? 1 : 0);
    }
}

// The dialog has its place before its window is shown (a window moved once it is on the screen
// is where the window manager put it while Qt keeps the old place), and a drop-down list of it
// opens at its box.
TEST_F(SettingsDialogTest, IsPlacedBeforeItIsShownAndItsListOpensAtItsBox) {
    window.move(120, 80);
    inputs::test::spin();
    // Records the widget's geometry at its first Show event; later ones are ignored because atShow
    // is then set. Returning false lets the event go on to the dialog. The cast relies on the
    // filter being installed on a widget only.
    struct ShowWatch : QObject {
        std::optional<QRect> atShow;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && !atShow) atShow = static_cast<QWidget*>(watched)->geometry();
            return false;
        }
    } watch;
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("KRX-62TBN"), QStringLiteral("KRX-62TBS"), QStringLiteral("KRX-30TBN")});
    auto* dialog = new SettingsDialog(&window, {new QLabel("Model"), combo}, nullptr, "Model", 320);
    // Has to be in place before show(), or the first Show event would pass unrecorded.
    dialog->installEventFilter(&watch);
    auto task = SettingsDialog::show(dialog);
    ASSERT_EQ(waitForModal(), dialog);
    ASSERT_TRUE(watch.atShow.has_value());
    EXPECT_LE((watch.atShow->center() - window.geometry().center()).manhattanLength(), 2);
    EXPECT_EQ(*watch.atShow, dialog->geometry());

    combo->showPopup();
    QWidget* list = nullptr;
    // The assignment inside the condition keeps the popup that ended the wait, so list is not null
    // below.
    ASSERT_TRUE(inputs::test::runUntil([&] { return (list = QApplication::activePopupWidget()) != nullptr; }));
    const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const QRect opened(list->mapToGlobal(QPoint(0, 0)), list->size());
    // A list that opens directly under its box touches it without sharing a pixel, so the list is
    // grown by 2 first. With a box covering rows 100 to 129 and a list starting at 130, the grown
    // list starts at 128 and intersects.
    EXPECT_TRUE(opened.adjusted(-2, -2, 2, 2).intersects(box)) << "box at " << box.x() << "," << box.y()
                                                                 << ", list at " << opened.x() << "," << opened.y();
    combo->hidePopup();
    dialog->cancelButton()->click();
    QCoro::waitFor(task);
}

// Puts a numeric, a drop-down and an IP row into one dialog and checks that none sticks out of it.
// Each logic starts with a value its model accepts: 30 lies within -180 to 180, and 1 is the value
// of "Counter-clockwise".
TEST_F(SettingsDialogTest, LooksRightWithRowsOfEachKind) {
    auto intLogic = std::make_shared<SimpleInputLogic<SettingInt>>(30, nullptr);
    SimpleLogicFactory<SettingInt> intFactory(intLogic);
    SettingNumericIntModel::Fields numeric;
    numeric.label = "Angle";
    numeric.unit = "deg";
    numeric.min = -180;
    numeric.max = 180;
    numeric.step = 5;
    SettingDropdownModel::Fields choice;
    choice.label = "Direction";
    choice.items = {{"Clockwise", 0}, {"Counter-clockwise", 1}};
    SimpleLogicFactory<SettingInt> choiceFactory(std::make_shared<SimpleInputLogic<SettingInt>>(1, nullptr));
    auto textLogic = std::make_shared<SimpleInputLogic<QString>>(QStringLiteral("192.168.0.10"), nullptr);
    SimpleLogicFactory<QString> textFactory(textLogic);
    SettingIpFieldModel::Fields ip;
    ip.label = "IP address";
    QList<QWidget*> rows = {
        new SettingItemWidget(intFactory, std::make_shared<const SettingNumericIntModel>(numeric)),
        new SettingItemWidget(choiceFactory, std::make_shared<const SettingDropdownModel>(choice)),
        new SettingItemWidget(textFactory, std::make_shared<const SettingIpFieldModel>(ip)),
    };
    auto* dialog = new SettingsDialog(&window, rows, [] { return QCoro::sleepFor(1ms); }, "Area rotation", 420);
    auto task = SettingsDialog::show(dialog);
    ASSERT_EQ(waitForModal(), dialog);
    // Lets pending layout work finish before the picture is taken and the row geometries are read.
    inputs::test::spin();
    inputs::test::grabIfAsked(dialog, "settings_dialog");
    for (QWidget* row : rows) EXPECT_TRUE(dialog->rect().contains(row->geometry())) << "row outside the dialog";
    dialog->okButton()->click();
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
}

TEST_F(SettingsDialogTest, ATypedValueIsCommittedBeforeTheActionRuns) {
    std::vector<SettingInt> commits;
    // Starts at 10 and appends every committed value, so the test can check the number of commits
    // as well as the last value.
    auto logic = std::make_shared<SimpleInputLogic<SettingInt>>(10, [&](const SettingInt& v) { commits.push_back(v); });
    SimpleLogicFactory<SettingInt> factory(logic);
    SettingNumericIntModel::Fields f;
    f.max = 100;
    f.step = 1;
    auto* row = new SettingItemWidget(factory, std::make_shared<const SettingNumericIntModel>(f));
    SettingInt seen = -1;
    // Not a coroutine itself: it reads the value as soon as it is called and then returns the
    // sleep's task. So seen holds what the logic had when the action started, not when it ended.
    auto* dialog = new SettingsDialog(&window, {row}, [&]() -> QCoro::Task<> {
        seen = logic->currentValue();
        return QCoro::sleepFor(1ms);
    }, "Jump", 300);
    auto task = SettingsDialog::show(dialog);
    ASSERT_EQ(waitForModal(), dialog);
    QApplication::setActiveWindow(dialog);
    // The result is not checked here, since some platforms never activate a window; the focus
    // check below decides whether the test can go on.
    inputs::test::runUntil([&] { return dialog->isActiveWindow(); }, 500);
    auto* field = row->findChild<QLineEdit*>("numericField");
    field->setFocus();
    inputs::test::spin();
    if (!field->hasFocus()) GTEST_SKIP() << "the platform gives no keyboard focus";
    // The typed digits replace the selected text; appended to the starting 10 they would read
    // 1042, above the maximum of 100.
    field->selectAll();
    QTest::keyClicks(field, "42");
    QTest::keyClick(dialog->okButton(), Qt::Key_Space);  // OK by keyboard: the field keeps the focus until now
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
    EXPECT_EQ(seen, 42);
    // One commit for the whole entry: a commit for each key would have left 4 before 42.
    EXPECT_EQ(commits, std::vector<SettingInt>({42}));
}

}  // namespace
