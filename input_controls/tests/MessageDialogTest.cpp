/*
 * Opens message dialogs, ends them by button, key or code, and checks the answer that the awaiting
 * caller gets. A show call returns a QCoro task at once, waitForModal hands over the open dialog,
 * the test ends that dialog, and QCoro::waitFor runs the event loop until the answer is there. The
 * dialog has to be ended before waitFor, which would otherwise keep waiting. Buttons are addressed
 * by index, so their order is part of what is checked. The text language is shared by the whole
 * program, and the test that changes it sets English again at its end.
 */
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "Dialog/MessageAlertDialog.h"
#include "Dialog/MessageDialog.h"
#include "i18n/AppLocaleUtils.h"
#include "i18n/LocaleSettings.h"
#include "support/DialogTestHelpers.h"

using namespace inputs;
using inputs::test::waitForModal;

namespace {

class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 600);
        window.show();
    }

    // The cast is unchecked, so the dialog must be one that MessageDialog has opened; the same
    // holds for press.
    static QStringList buttonTexts(QDialog* dialog) {
        QStringList texts;
        for (QPushButton* b : static_cast<MessageAlertDialog*>(dialog)->buttons()) texts << b->text();
        return texts;
    }
    // Finds the title by its object name, so that name has to stay the same in the dialog.
    static QString titleOf(QDialog* dialog) {
        return dialog->findChild<QLabel*>(QStringLiteral("messageTitle"))->text();
    }
    // The index follows the order of buttons(), the same order as the texts in the tables; for a
    // yes/no question 0 is Yes and 1 is No.
    static void press(QDialog* dialog, int index) {
        static_cast<MessageAlertDialog*>(dialog)->buttons().at(index)->click();
    }

    QWidget window;
};

template <class T>
QCoro::Task<> ignoreAnswer(QCoro::Task<T> task) {
    // Dropping the answer gives tasks of different result types the one type that ShownCase::show
    // returns. The task is moved into this coroutine's frame, so it stays alive while it is
    // awaited.
    co_await std::move(task);
}

struct ShownCase {
    const char* name;
    // Starts the operation and returns its task without waiting, so the test can look at the
    // dialog while it is open.
    std::function<QCoro::Task<>(MessageDialog&)> show;
    QString title;
    QStringList buttons;
    int focused;  // the button that has the keyboard when the dialog opens
};

TEST_F(MessageDialogTest, EachOperationShowsItsTitleAndButtons) {
    // Titles start with a space, which belongs to the expected text. The two-button questions open
    // with the keyboard on the second button, No or Cancel, while the save question opens on Save.
    const std::vector<ShownCase> cases = {
        {"notification", [](MessageDialog& m) { return m.showNotification(QStringList{"n"}); }, " Notification", {"OK"}, 0},
        {"error", [](MessageDialog& m) { return m.showError(QStringList{"e"}); }, " Error", {"Close"}, 0},
        {"warning", [](MessageDialog& m) { return ignoreAnswer(m.showWarning(QStringList{"w"})); }, " Warning", {"OK"}, 0},
        {"confirm", [](MessageDialog& m) { return ignoreAnswer(m.showConfirm(QStringList{"c"})); }, " Confirm",
         {"Yes", "No"}, 1},
        {"confirm ok/cancel",
         [](MessageDialog& m) { return ignoreAnswer(m.showConfirm(QStringList{"c"}, {}, AnswerStyle::oKCancel)); },
         " Confirm", {"OK", "Cancel"}, 1},
        {"save", [](MessageDialog& m) { return ignoreAnswer(m.showSaveConfirm(QStringList{"s"})); }, " Confirm",
         {"Save", "Close", "Cancel"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialog messages(&window);
        auto task = c.show(messages);
        QDialog* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(titleOf(dialog), c.title);
        EXPECT_EQ(buttonTexts(dialog), c.buttons);
        // focusWidget names the child that has the focus or would get it with the window active,
        // so the check does not depend on the window system activating the dialog.
        EXPECT_EQ(dialog->focusWidget(), static_cast<MessageAlertDialog*>(dialog)->buttons().at(c.focused));
        // Spaces and slashes become underscores, since a slash would act as a path separator in a
        // file name: "confirm ok/cancel" gives message_confirm_ok_cancel.
        inputs::test::grabIfAsked(dialog, QStringLiteral("message_") + QString::fromLatin1(c.name).replace(' ', '_').replace('/', '_'));
        // Button 0 exists in each row, so it can end any of these dialogs; the answers themselves
        // are checked in the next test.
        press(dialog, 0);
        QCoro::waitFor(task);
    }
}

TEST_F(MessageDialogTest, ButtonsGiveTheirAnswers) {
    struct Case { AnswerStyle style; int index; bool answer; };
    // The first button answers true and the second false in both two-button styles. The style with
    // OK alone has only index 0.
    const std::vector<Case> cases = {{AnswerStyle::yesNo, 0, true}, {AnswerStyle::yesNo, 1, false},
                                     {AnswerStyle::oKCancel, 0, true}, {AnswerStyle::oKCancel, 1, false},
                                     {AnswerStyle::oK, 0, true}};
    for (const auto& c : cases) {
        MessageDialog messages(&window);
        auto task = messages.showConfirm(QStringList{"question"}, {}, c.style);
        QDialog* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        press(dialog, c.index);
        EXPECT_EQ(QCoro::waitFor(task), c.answer) << int(c.style) << " button " << c.index;
    }
    // Listed in button order, so the loop index serves both as the button to press and as the
    // place of its answer: 0 save, 1 close, 2 cancel.
    const std::vector<QuitDialogAnswer> quit = {QuitDialogAnswer::save, QuitDialogAnswer::close,
                                                QuitDialogAnswer::cancel};
    for (int i = 0; i < 3; ++i) {
        MessageDialog messages(&window);
        auto task = messages.showSaveConfirm(QStringList{"unsaved"});
        QDialog* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        press(dialog, i);
        EXPECT_EQ(QCoro::waitFor(task), quit[i]);
    }
}

// A question that discards, overwrites or ends something must not do it on a bare
// Return: the key goes to whatever has the keyboard when the dialog opens.
TEST_F(MessageDialogTest, ABareReturnGivesTheAnswerThatChangesNothing) {
    struct Case {
        const char* name;
        AnswerStyle style;
        bool answer;
    };
    // Return presses the button that has the focus. That is the second one in the first two rows,
    // hence false; OK alone has no other button, hence true.
    const std::vector<Case> cases = {{"yes/no", AnswerStyle::yesNo, false},
                                     {"ok/cancel", AnswerStyle::oKCancel, false},
                                     {"ok alone", AnswerStyle::oK, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDialog messages(&window);
        auto task = messages.showConfirm(QStringList{"Do you want to discard the edit?"}, {}, c.style);
        QDialog* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->focusWidget(), nullptr);
        // The key goes to the focused child directly, as the window system would deliver it, and
        // not to the dialog.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QCoro::waitFor(task), c.answer);
    }
    // Save keeps the work; it stays the answer of a bare Return when the program quits.
    MessageDialog messages(&window);
    auto task = messages.showSaveConfirm(QStringList{"unsaved"});
    QDialog* dialog = waitForModal();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QCoro::waitFor(task), QuitDialogAnswer::save);
}

TEST_F(MessageDialogTest, ClosedByOtherCodeAnswersAsTheLastButton) {
    MessageDialog messages(&window);
    {
        auto task = messages.showConfirm(QStringList{"q"});
        // The ways to close differ on purpose in these blocks: reject, close and done. Each block
        // waits for its answer, so no dialog is left over for the next waitForModal.
        waitForModal()->reject();
        EXPECT_FALSE(QCoro::waitFor(task));
    }
    {
        auto task = messages.showConfirm(QStringList{"q"}, {}, AnswerStyle::oKCancel);
        waitForModal()->close();
        EXPECT_FALSE(QCoro::waitFor(task));
    }
    {
        auto task = messages.showSaveConfirm(QStringList{"q"});
        // Even an Accepted result gives cancel, so the answer depends on whether a button was
        // pressed and not on the dialog's result code.
        waitForModal()->done(QDialog::Accepted);
        EXPECT_EQ(QCoro::waitFor(task), QuitDialogAnswer::cancel);
    }
    {
        auto task = messages.showWarning(QStringList{"w"});
        waitForModal()->reject();
        // A warning has OK as its only and therefore last button, so closing it answers true.
        EXPECT_TRUE(QCoro::waitFor(task));
    }
}

TEST_F(MessageDialogTest, DialogDestroyedWithItsParentStillAnswers) {
    auto* inner = new QWidget(&window);
    auto* owner = new QDialog(&window);
    auto* field = new QWidget(owner);
    owner->show();
    MessageDialog messages(field);
    auto task = messages.showConfirm(QStringList{"q"});
    QDialog* dialog = waitForModal();
    ASSERT_NE(dialog, nullptr);
    // The context is a plain widget inside `owner`, yet the dialog's parent is the window around
    // it. That is why deleting `owner` destroys the dialog too.
    EXPECT_EQ(dialog->parentWidget(), owner);
    delete owner;
    // The dialog died without a button press, and the waiting caller still gets the answer of No
    // instead of waiting on.
    EXPECT_FALSE(QCoro::waitFor(task));
    delete inner;
}

TEST_F(MessageDialogTest, GoneContextAnswersWithoutADialog) {
    auto* page = new QWidget(&window);
    MessageDialog messages(page);
    // `messages` has to notice that its context is gone. The calls below then answer as the last
    // button would, cancel and OK, and no dialog opens.
    delete page;
    EXPECT_EQ(QCoro::waitFor(messages.showSaveConfirm(QStringList{"x"})), QuitDialogAnswer::cancel);
    EXPECT_TRUE(QCoro::waitFor(messages.showWarning(QStringList{"x"})));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MessageDialogTest, ButtonKeysByIndex) {
    struct Case { MessageDialog::ButtonKeys keys; QStringList names; };
    // Keys are matched to buttons by position, here Yes and then No. The third key "c" finds no
    // button and is ignored; a missing key or nullopt leaves the object name empty, as in
    // {nullopt, "noKey"} giving "" and "noKey".
    const std::vector<Case> cases = {
        {{QString("yesKey")}, {"yesKey", ""}},
        {{QString("a"), QString("b"), QString("c")}, {"a", "b"}},
        {{std::nullopt, QString("noKey")}, {"", "noKey"}},
        {{}, {"", ""}},
    };
    for (const auto& c : cases) {
        MessageDialog messages(&window);
        auto task = messages.showConfirm(QStringList{"q"}, c.keys);
        QDialog* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        QStringList names;
        for (QPushButton* b : static_cast<MessageAlertDialog*>(dialog)->buttons()) names << b->objectName();
        EXPECT_EQ(names, c.names);
        press(dialog, 0);
        QCoro::waitFor(task);
    }
}

TEST_F(MessageDialogTest, DialogKeyNamesTheDialog) {
    MessageDialog messages(&window);
    auto task = messages.showError(QStringList{"boom"}, QStringLiteral("ErrorKey"));
    QDialog* dialog = waitForModal();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "ErrorKey");
    // The dialog is a child of the window, so code that knows only the window can find it by its
    // key.
    EXPECT_EQ(window.findChild<QDialog*>("ErrorKey"), dialog);
    press(dialog, 0);
    QCoro::waitFor(task);
}

TEST_F(MessageDialogTest, LinesAreOneTextEachAndMayHoldBreaks) {
    struct Case { QStringList lines; QStringList shown; };
    // Each list entry gets one label, and a line break inside an entry does not split it:
    // "two\nlines" is still one label.
    const std::vector<Case> cases = {
        {{}, {}},
        {{"first", "second"}, {"first", "second"}},
        {{"two\nlines"}, {"two\nlines"}},
        {{"The connection to the sensor was lost while the areas were being written.",
          "Check the cable and connect again."},
         {"The connection to the sensor was lost while the areas were being written.",
          "Check the cable and connect again."}},
    };
    int picture = 0;
    for (const auto& c : cases) {
        MessageDialog messages(&window);
        auto task = messages.showNotification(c.lines);
        QDialog* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        QStringList shown;
        for (QLabel* label : dialog->findChildren<QLabel*>("messageLine")) shown << label->text();
        EXPECT_EQ(shown, c.shown);
        // Without lines the dialog has no scroll area at all, not an empty one.
        EXPECT_EQ(dialog->findChild<QWidget*>("messageScroll") != nullptr, !c.lines.isEmpty());
        inputs::test::grabIfAsked(dialog, QStringLiteral("message_lines_%1").arg(picture++));
        press(dialog, 0);
        QCoro::waitFor(task);
    }
}

TEST_F(MessageDialogTest, ASecondDialogOpensAboveTheFirstAndClosesFirst) {
    MessageDialog messages(&window);
    auto first = messages.showConfirm(QStringList{"first"});
    QDialog* lower = waitForModal();
    auto second = messages.showWarning(QStringList{"second"});
    // The lower dialog is already modal, so waiting for just any modal dialog could return that
    // one; this waits until the active one changes.
    inputs::test::runUntil([&] { return QApplication::activeModalWidget() != lower; });
    auto* upper = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(upper, lower);
    press(upper, 0);
    // The second task is finished while the first is still open, which shows that the two calls
    // wait independently and that closing the upper dialog leaves the lower one alone.
    EXPECT_TRUE(QCoro::waitFor(second));
    EXPECT_TRUE(lower->isVisible());
    press(lower, 0);
    EXPECT_TRUE(QCoro::waitFor(first));
}

TEST_F(MessageDialogTest, LongMessagesScrollAndKeepTheButtonsVisible) {
    QStringList lines;
    for (int i = 0; i < 200; ++i) lines << QStringLiteral("line %1").arg(i);
    MessageDialog messages(&window);
    auto task = messages.showNotification(lines);
    QDialog* dialog = waitForModal();
    ASSERT_NE(dialog, nullptr);
    // Lets pending layout work run, so that the sizes read below are final.
    inputs::test::spin();
    QPushButton* ok = static_cast<MessageAlertDialog*>(dialog)->buttons().first();
    inputs::test::grabIfAsked(dialog, QStringLiteral("message_long"));
    // geometry() is relative to the button's parent, so this comparison relies on the dialog
    // itself being that parent.
    EXPECT_TRUE(dialog->rect().contains(ok->geometry()));
    EXPECT_LE(dialog->height(), dialog->screen()->availableGeometry().height());
    press(dialog, 0);
    QCoro::waitFor(task);
}

TEST_F(MessageDialogTest, JapaneseTextsKeepTheLiteralOk) {
    // Set before the dialogs are made, because their titles and button texts are read from the
    // current language.
    LocaleSettings::setLocale(AppLocale::ja);
    {
        MessageDialog messages(&window);
        auto task = messages.showSaveConfirm(QStringList{"未保存の変更があります。"});
        QDialog* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(titleOf(dialog), QString::fromUtf8(" 確認"));
        EXPECT_EQ(buttonTexts(dialog), QStringList({QString::fromUtf8("保存"), QString::fromUtf8("閉じる"),
                                                    QString::fromUtf8("キャンセル")}));
        inputs::test::grabIfAsked(dialog, "message_save_ja");
        press(dialog, 2);
        EXPECT_EQ(QCoro::waitFor(task), QuitDialogAnswer::cancel);
    }
    {
        MessageDialog messages(&window);
        auto task = messages.showConfirm(QStringList{"x"}, {}, AnswerStyle::oKCancel);
        QDialog* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        // OK is the same in both languages; only the other button is translated.
        EXPECT_EQ(buttonTexts(dialog), QStringList({"OK", QString::fromUtf8("キャンセル")}));
        press(dialog, 0);
        EXPECT_TRUE(QCoro::waitFor(task));
    }
    // The setting outlives this test, and the other tests compare English texts.
    LocaleSettings::setLocale(AppLocale::en);
}

TEST(LibraryTextsTest, EveryLanguageButJapaneseReadsEnglish) {
    struct Case { QLocale locale; AppLocale expected; };
    // The language decides and the country does not: Japanese in the United States still gives ja,
    // while German falls back to English.
    const std::vector<Case> cases = {{QLocale(QLocale::German, QLocale::Germany), AppLocale::en},
                                     {QLocale(QLocale::Japanese, QLocale::Japan), AppLocale::ja},
                                     {QLocale(QLocale::Japanese, QLocale::UnitedStates), AppLocale::ja},
                                     {QLocale(QLocale::English, QLocale::UnitedKingdom), AppLocale::en}};
    for (const auto& c : cases) EXPECT_EQ(Translations::localeFor(c.locale), c.expected) << c.locale.name().toStdString();
    EXPECT_EQ(AppLocaleUtils::baseLocale(), AppLocale::en);
    EXPECT_EQ(AppLocaleUtils::supportedLocales(), QList<AppLocale>({AppLocale::en, AppLocale::ja}));
    // forLocale reads the texts of a named language, so these lines do not depend on the current
    // one.
    EXPECT_EQ(Translations::forLocale(AppLocale::en).message().button().ok(), "OK");
    EXPECT_EQ(Translations::forLocale(AppLocale::ja).message().button().ok(), "OK");
    EXPECT_EQ(Translations::forLocale(AppLocale::ja).element().saveDestination().label(), QString::fromUtf8("保存先"));
}

}  // namespace
