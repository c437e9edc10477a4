/*
 * Works the numeric input as a user would, by typing, leaving the field, pressing Return,
 * clicking, holding a button and using the arrow keys. The text in the field and the commits that
 * reach the logic are checked separately, because a held button or key can change the text long
 * before anything is committed. Text outside the limits is brought to the nearest one, and text
 * that is no number gives way to the current value. Focus and repeat tests need a shown window and
 * a running event loop.
 */
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "SettingItem/SettingNumeric.h"
#include "support/DialogTestHelpers.h"
#include "support/NumericFixture.h"

using namespace inputs;
using inputs::test::intModel;
using inputs::test::RecordingLogic;

namespace {

// GoogleTest makes a new fixture for each test, so every test has its own window. Inputs parented
// to it that a test does not delete are destroyed with it.
class SettingNumericTest : public ::testing::Test {
protected:
    // Can be called several times in one test; earlier inputs stay in the window until they are
    // deleted.
    SettingNumeric* make(std::shared_ptr<BaseInputLogic<SettingInt>> logic,
                         std::shared_ptr<const SettingNumericModel<SettingInt>> model) {
        auto* numeric = new SettingNumeric(std::move(logic), std::move(model), &window);
        window.resize(400, 100);
        window.show();
        return numeric;
    }
    // Sends the event straight to the field and returns once it is handled. The real focus does
    // not move, so the field need not have had it.
    static void loseFocus(QLineEdit* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    // The repeat flag becomes the event's isAutoRepeat(), which tells a held key from a fresh
    // press. The event carries no text, so it types nothing.
    static void key(QLineEdit* field, QEvent::Type type, int k, bool repeat) {
        QKeyEvent event(type, k, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(field, &event);
    }
    QWidget window;
};

TEST_F(SettingNumericTest, FieldWidthFollowsMax) {
    struct Case { SettingInt max; int width; };
    // A maximum of four digits leaves the field at 60; twelve digits need more room and get 144.
    for (const Case c : {Case{1000, 60}, Case{999999999999, 144}}) {
        RecordingLogic<SettingInt> r(0);
        auto* numeric = make(r.logic, intModel(0, c.max, 1));
        EXPECT_EQ(numeric->upDown()->field()->width(), c.width);
    }
}

TEST_F(SettingNumericTest, TypingFiltersKeepOnlyANumber) {
    SettingNumericDoubleModel::Fields f;
    f.min = 0;
    f.max = 100;
    f.step = 0.1;
    f.fractionDigits = 1;
    auto logic = std::make_shared<SimpleInputLogic<double>>(0.0, nullptr);
    // Built directly because make() takes integer logics and models only.
    auto* numeric = new SettingNumeric(logic, std::make_shared<const SettingNumericDoubleModel>(f), &window);
    QLineEdit* field = numeric->upDown()->field();
    // Removes the initial text, so the checks see just what was typed.
    field->clear();
    // With one fraction digit, 4 and 5 are refused as they are typed, and the text stays at 12.3.
    QTest::keyClicks(field, "12.345");
    EXPECT_EQ(field->text(), "12.3");
    QTest::keyClicks(field, "a");
    EXPECT_EQ(field->text(), "12.3");
    QTest::keyClicks(field, " ");
    EXPECT_EQ(field->text(), "12.3");
}

TEST_F(SettingNumericTest, LeavingTheFieldNormalisesClampsAndCommits) {
    // commits is the full list expected, so a value committed twice would fail as well.
    struct Case { const char* typed; const char* shown; std::vector<SettingInt> commits; };
    // For "-20" the text becomes the minimum, 0; that differs from the held 50, so 0 is committed.
    // Empty text counts as no number, not as 0.
    const Case cases[] = {
        {"150", "100", {100}},  // above max: brought to max and committed
        {"-", "50", {}},        // not a number: the current value again, nothing committed
        {"", "50", {}},
        {"50", "50", {}},       // unchanged: nothing committed
        {"-20", "0", {0}},
        {"70", "70", {70}},
    };
    for (const auto& c : cases) {
        RecordingLogic<SettingInt> r(50);
        auto* numeric = make(r.logic, intModel(0, 100, 1));
        QLineEdit* field = numeric->upDown()->field();
        // Puts the whole text in at once, without key presses.
        field->setText(QString::fromLatin1(c.typed));
        loseFocus(field);
        EXPECT_EQ(field->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(*r.commits, c.commits) << c.typed;
        // Clears the window for the next case, while the record this input reports to still
        // exists.
        delete numeric;
    }
}

// A command asks the focused input to commit: it does what leaving the field does, and the
// focus stays in the field. A field without the focus is left alone.
TEST_F(SettingNumericTest, TheFocusedFieldCommitsWhatItShowsAndKeepsTheFocus) {
    struct Case { const char* typed; const char* shown; std::vector<SettingInt> commits; };
    const Case cases[] = {
        {"70", "70", {70}},
        {"150", "100", {100}},
        {"-", "50", {}},
        {"50", "50", {}},
    };
    for (const auto& c : cases) {
        RecordingLogic<SettingInt> focusedRecord(50);
        RecordingLogic<SettingInt> otherRecord(50);
        auto* focused = make(focusedRecord.logic, intModel(0, 100, 1));
        auto* other = make(otherRecord.logic, intModel(0, 100, 1));
        QApplication::setActiveWindow(&window);
        QLineEdit* field = focused->upDown()->field();
        // Leaves text waiting in the second field, so a commit that reached beyond the focused
        // input would show up in otherRecord.
        other->upDown()->field()->setText(QStringLiteral("20"));
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        // The first key then replaces the 50 already there; otherwise typing 70 would add to it.
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        // Takes no argument: the input to commit is found from the current focus.
        SettingInputElement::commitFocused();
        EXPECT_EQ(field->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(*focusedRecord.commits, c.commits) << c.typed;
        EXPECT_TRUE(field->hasFocus()) << c.typed;
        EXPECT_TRUE(otherRecord.commits->empty()) << c.typed;
        // Leaving the field afterwards commits nothing more.
        field->clearFocus();
        EXPECT_EQ(*focusedRecord.commits, c.commits) << c.typed;
        delete focused;
        delete other;
    }
}

// Return commits what was typed with the focus kept, as leaving the field would: the value
// outside the limits is shown as the value committed. The key goes on to the window, so a
// dialog's default button that answers it reads the committed value.
TEST_F(SettingNumericTest, ReturnCommitsTheTypedValueAndTheDialogAnswersAfterIt) {
    struct Case { const char* typed; Qt::Key key; const char* shown; std::vector<SettingInt> commits; };
    const Case cases[] = {
        {"70", Qt::Key_Return, "70", {70}},
        {"150", Qt::Key_Return, "100", {100}},
        {"-20", Qt::Key_Enter, "0", {0}},
        {"-", Qt::Key_Return, "50", {}},
    };
    for (const auto& c : cases) {
        QDialog dialog;
        RecordingLogic<SettingInt> r(50);
        auto* numeric = new SettingNumeric(r.logic, intModel(0, 100, 1), &dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->move(0, 60);
        // QDialog clicks its default button when Return or Enter reaches it. A field that kept the
        // key to itself would leave the dialog open.
        ok->setDefault(true);
        // Taken when OK answers, before the dialog closes: a dialog that hides takes the keyboard
        // from the field, and the field commits on losing it anyway.
        std::vector<SettingInt> atAccept;
        QString shownAtAccept;
        bool fieldHadKeyboard = false;
        // Connected before accept because Qt calls slots in the order of connection; the other way
        // round, the values would be read after the dialog had closed.
        QObject::connect(ok, &QPushButton::clicked, [&] {
            atAccept = *r.commits;
            shownAtAccept = numeric->upDown()->field()->text();
            fieldHadKeyboard = numeric->upDown()->field()->hasFocus();
        });
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QLineEdit* field = numeric->upDown()->field();
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, c.key);
        EXPECT_EQ(field->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(*r.commits, c.commits) << c.typed;
        // Shows that the key went on to the dialog after the field had used it.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_TRUE(fieldHadKeyboard) << c.typed;
        EXPECT_EQ(atAccept, c.commits) << c.typed;
        EXPECT_EQ(shownAtAccept.toStdString(), c.shown) << c.typed;
    }
}

TEST_F(SettingNumericTest, LeavingARealFieldWritesTheFractionDigits) {
    SettingNumericDoubleModel::Fields f;
    f.min = -10;
    f.max = 10;
    f.step = 0.5;
    f.fractionDigits = 2;
    f.offset = 1;  // shown = value + 1
    RecordingLogic<double> r(2.0);
    auto* numeric = new SettingNumeric(r.logic, std::make_shared<const SettingNumericDoubleModel>(f), &window);
    QLineEdit* field = numeric->upDown()->field();
    EXPECT_EQ(field->text(), "3.00");
    field->setText("5");
    loseFocus(field);
    EXPECT_EQ(field->text(), "5.00");
    // The offset is taken off again on commit: 5 shown less 1 gives 4.0. Likewise the 0 typed
    // below is shown as 0.00 but committed as -1.0.
    EXPECT_EQ(*r.commits, std::vector<double>({4.0}));
    field->setText("0");
    loseFocus(field);
    EXPECT_EQ(field->text(), "0.00");
    EXPECT_EQ(r.commits->back(), -1.0);
}

TEST_F(SettingNumericTest, FocusChangesReachASimpleLogic) {
    std::vector<bool> focus;
    SimpleInputLogic<SettingInt>::Options options;
    options.onFocusChanged = [&](bool f) { focus.push_back(f); };
    auto logic = std::make_shared<SimpleInputLogic<SettingInt>>(5, nullptr, options);
    auto* numeric = make(logic, intModel(0, 10, 1));
    // Sent directly like the event in loseFocus(), so the result does not depend on which window
    // is active.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(numeric->upDown()->field(), &in);
    loseFocus(numeric->upDown()->field());
    // Compares the whole list, so a second report for the same event would fail too.
    EXPECT_EQ(focus, std::vector<bool>({true, false}));
}

TEST_F(SettingNumericTest, ClickStepsOnceCommittedAndNeverPassesALimit) {
    struct Case { SettingInt start; bool up; SettingInt shown; };
    // With a step of 10, 95 would go to 105 and stops at 100, and 5 would go to -5 and stops at 0.
    for (const Case c : {Case{50, true, 60}, Case{100, true, 100}, Case{95, true, 100}, Case{5, false, 0},
                         Case{0, false, 0}}) {
        RecordingLogic<SettingInt> r(c.start);
        auto* numeric = make(r.logic, intModel(0, 100, 10));
        QPushButton* button = c.up ? numeric->upDown()->upButton() : numeric->upDown()->downButton();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(numeric->upDown()->field()->text().toLongLong(), c.shown);
        // A click commits once even at the limit, where 100 stays 100. Leaving the field is
        // different: it commits nothing for an unchanged value.
        EXPECT_EQ(*r.commits, std::vector<SettingInt>({c.shown}));
        delete numeric;
    }
}

TEST_F(SettingNumericTest, LongPressRepeatsUpToTheLimitAndReleaseCommits) {
    // From 95 the first step of 10 already meets the limit, so the repeats that follow must all
    // hold at 100.
    RecordingLogic<SettingInt> r(95);
    auto* numeric = make(r.logic, intModel(0, 100, 10));
    SettingNumericUpDown* upDown = numeric->upDown();
    QTest::mousePress(upDown->upButton(), Qt::LeftButton);
    // Repeating starts some time after the press, so the event loop has to run until it does.
    ASSERT_TRUE(inputs::test::runUntil([&] { return upDown->isRepeating(); }));
    // The condition is never met, so the loop runs for the whole time given.
    inputs::test::runUntil([] { return false; }, 200);  // several repeats
    EXPECT_EQ(upDown->field()->text(), "100");
    EXPECT_TRUE(r.commits->empty());  // commitOnRepeat is false
    QTest::mouseRelease(upDown->upButton(), Qt::LeftButton);
    EXPECT_FALSE(upDown->isRepeating());
    EXPECT_EQ(upDown->field()->text(), "100");
    // However many repeats there were, the release makes a single commit.
    EXPECT_EQ(*r.commits, std::vector<SettingInt>({100}));
}

TEST_F(SettingNumericTest, LongPressWithCommitOnRepeatCommitsEveryStep) {
    RecordingLogic<SettingInt> r(0);
    // The high maximum leaves room for many steps, so the count does not run into the limit.
    auto* numeric = make(r.logic, intModel(0, 1000, 1, /*commitOnRepeat=*/true));
    SettingNumericUpDown* upDown = numeric->upDown();
    QTest::mousePress(upDown->upButton(), Qt::LeftButton);
    ASSERT_TRUE(inputs::test::runUntil([&] { return r.commits->size() >= 3; }));
    QTest::mouseRelease(upDown->upButton(), Qt::LeftButton);
    // Read after the release, so whatever the release commits is included.
    const auto& c = *r.commits;
    // From 0 in steps of 1 the commits must run 1, 2, 3 and so on; a skipped or repeated value
    // breaks the sequence at that index.
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i], static_cast<SettingInt>(i + 1));
}

TEST_F(SettingNumericTest, ArrowKeysStepOnRepeatAndCommitOnRelease) {
    RecordingLogic<SettingInt> r(10);
    auto* numeric = make(r.logic, intModel(0, 100, 1));
    QLineEdit* field = numeric->upDown()->field();
    key(field, QEvent::KeyPress, Qt::Key_Up, false);
    // The first press changes nothing yet, since it is not known whether the key will be held.
    EXPECT_EQ(field->text(), "10");
    key(field, QEvent::KeyPress, Qt::Key_Up, true);
    key(field, QEvent::KeyRelease, Qt::Key_Up, true);
    key(field, QEvent::KeyPress, Qt::Key_Up, true);
    // Two repeated presses took 10 to 12. The release between them is marked as a repeat, so it
    // neither steps nor commits.
    EXPECT_EQ(field->text(), "12");
    EXPECT_TRUE(r.commits->empty());
    key(field, QEvent::KeyRelease, Qt::Key_Up, false);
    // The real release adds a last step, from 12 to 13, and commits the result.
    EXPECT_EQ(field->text(), "13");
    EXPECT_EQ(*r.commits, std::vector<SettingInt>({13}));
    // A short press steps once, on release.
    key(field, QEvent::KeyPress, Qt::Key_Down, false);
    key(field, QEvent::KeyRelease, Qt::Key_Down, false);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(r.commits->back(), 12);
}

TEST_F(SettingNumericTest, ArrowKeyOnTextThatIsNoNumberRestoresTheValue) {
    RecordingLogic<SettingInt> r(42);
    auto* numeric = make(r.logic, intModel(0, 100, 1));
    QLineEdit* field = numeric->upDown()->field();
    field->setText("-");
    key(field, QEvent::KeyPress, Qt::Key_Up, false);
    // The press alone puts 42 back. It does not step on from it, and nothing is committed.
    EXPECT_EQ(field->text(), "42");
    EXPECT_TRUE(r.commits->empty());
}

TEST_F(SettingNumericTest, AValueOutsideTheLimitsIsShownClampedAndCommittedAfterTheFrame) {
    RecordingLogic<SettingInt> r(120);
    auto* numeric = make(r.logic, intModel(0, 100, 1));
    EXPECT_EQ(numeric->upDown()->field()->text(), "100");
    // The field already shows 100, but the logic is not written to while the input is being built;
    // the commit waits for the event loop, which spin() runs.
    EXPECT_TRUE(r.commits->empty());
    inputs::test::spin();
    EXPECT_EQ(*r.commits, std::vector<SettingInt>({100}));
    EXPECT_EQ(r.logic->currentValue(), 100);
}

TEST_F(SettingNumericTest, HoldsTwelveDigitValues) {
    // Far above 2147483647, the most a 32-bit integer holds, so a narrower type along the way from
    // logic to text and back would spoil the number.
    RecordingLogic<SettingInt> r(999999999990);
    auto* numeric = make(r.logic, intModel(0, 999999999999, 1));
    QTest::mouseClick(numeric->upDown()->upButton(), Qt::LeftButton);
    EXPECT_EQ(numeric->upDown()->field()->text(), "999999999991");
    EXPECT_EQ(r.commits->back(), 999999999991);
}

TEST_F(SettingNumericTest, DisabledLogicDisablesFieldAndButtons) {
    auto logic = std::make_shared<SimpleInputLogic<SettingInt>>(5, nullptr, SimpleInputLogic<SettingInt>::Options{false, {}});
    auto* numeric = make(logic, intModel(0, 10, 1));
    EXPECT_FALSE(numeric->upDown()->field()->isEnabled());
    EXPECT_FALSE(numeric->upDown()->upButton()->isEnabled());
    // Changing the observable is enough: the field and buttons follow without a rebuild being
    // asked for.
    logic->enabled()->set(true);
    EXPECT_TRUE(numeric->upDown()->field()->isEnabled());
    EXPECT_TRUE(numeric->upDown()->downButton()->isEnabled());
}

TEST_F(SettingNumericTest, AutofocusTakesTheFocusUnlessAnotherInputHasIt) {
    for (bool otherFocused : {false, true}) {
        QWidget host;
        auto* other = new QLineEdit(&host);
        // Done before the window is shown, so the other field is already the window's focus widget
        // when autofocus is decided.
        if (otherFocused) other->setFocus();
        SettingNumericIntModel::Fields f;
        f.max = 10;
        f.step = 1;
        f.autofocus = true;
        RecordingLogic<SettingInt> r(1);
        auto* numeric = new SettingNumeric(r.logic, std::make_shared<const SettingNumericIntModel>(f), &host);
        host.show();
        inputs::test::spin();
        // Asks the window for its own focus widget, which is known even when the window is not the
        // active one.
        EXPECT_EQ(host.focusWidget() == numeric->upDown()->field(), !otherFocused);
    }
}

}  // namespace
